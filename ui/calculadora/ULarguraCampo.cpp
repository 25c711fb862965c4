#include "ULarguraCampo.h"

#include <QLineEdit>

#include "UCalculoDetalhado.h"
#include "UValorDecimal.h"

using namespace nota;

QString maiorValorMostrado(char separadorDecimal) {
  return QString::fromStdString(formataValorAgrupado(maiorValorNFe, separadorDecimal));
}

void larguraParaMostrar(QLineEdit& campo, const QString& texto) {
  // QLineEdit's size hint is room for 17 'x' plus its inner margins (2 pixels a side), its text margins and the
  // style's frame: the same sum with the text's own advance, one pixel for the cursor.
  const QFontMetrics medidas = campo.fontMetrics();
  const int conteudoDaDica = medidas.horizontalAdvance(QLatin1Char('x')) * 17;
  const int moldura = campo.sizeHint().width() - conteudoDaDica;
  campo.setMinimumWidth(moldura + medidas.horizontalAdvance(texto) + 1);
}
