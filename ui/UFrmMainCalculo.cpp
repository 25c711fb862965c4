// The calculation request of the main window: validation in a fixed order, conversion, lookup, results.
#include <QLineEdit>
#include <QScopeGuard>

#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "UConsultaAliquotas.h"
#include "UEstados.h"
#include "UFrmMain.h"
#include "UPartilha.h"
#include "UPedidoCalculo.h"
#include "UTextoValor.h"
#include "ui_UFrmMain.h"

namespace {

// Rows 1 to 27 are states; the empty row and no row at all are not.
bool temUF(const QComboBox& lista) {
  const int linha = lista.currentIndex();
  return linha >= 1 && linha <= static_cast<int>(quantidadeUFs);
}

// Blanks alone count as not filled in, so such a field gets the request for a value and not the
// conversion error.
bool vazioAparado(const QLineEdit& campo) {
  return apara(campo.text().toStdString()).empty();
}

std::string paraUtf8(const QString& texto) {
  return texto.toStdString();
}

QString deUtf8(const std::string& texto) {
  return QString::fromStdString(texto);
}

// The focus moves only after the message call returns. Returning void lets btnCalcularClick refuse
// and leave in one statement.
void recusa(const QString& mensagem, QWidget& controle) {
  mostraMensagem(mensagem);
  controle.setFocus();
}

} // namespace

// Gives true when the field converts. On failure the exception comes before the assignment, so
// valor keeps what it had, and the caller must stop because the user has already been told.
bool TfrmMain::converteCampo(QLineEdit& campo, double& valor) {
  try {
    valor = converteCampoValor(paraUtf8(campo.text()), configuracoesRegionais().separadorDecimal);
    return true;
  } catch (const EConvertError&) {
    // The message quotes the field's text, so it has to be built before the field is cleared.
    mostraMensagem(QStringLiteral("O valor informado \"") + campo.text() +
                   QStringLiteral("\" é inválido.\r\rInforme um valor válido!"));
    campo.clear();
    campo.setFocus();
    return false;
  }
}

// Runs one request from validation to results, leaving its figures in the global calculation
// state. Each check returns at the first problem, so the user sees one message at a time, and
// nothing is disabled until both values have converted.
void TfrmMain::btnCalcularClick() {
  // A leave of a value field that this request causes comes back here: it asks for nothing.
  if (calculando_)
    return;
  calculando_ = true;
  // The guard lowers the flag on every return below, and on an exception too. A flag left raised
  // would make each later request end at the test above.
  const auto fim = qScopeGuard([this] { calculando_ = false; });

  if (!temUF(*ui->cbxUFRem))
    return recusa(QStringLiteral("Informe a UF do REMETENTE!"), *ui->cbxUFRem);
  if (!temUF(*ui->cbxUFDest))
    return recusa(QStringLiteral("Informe a UF do DESTINATÁRIO!"), *ui->cbxUFDest);
  if (vazioAparado(*ui->edtvlFrete))
    return recusa(QStringLiteral("Informe o valor do Frete!"), *ui->edtvlFrete);
  if (vazioAparado(*ui->edtValorProdutos))
    return recusa(QStringLiteral("Informe o valor dos produtos!"), *ui->edtValorProdutos);
  // Comparing rows is enough here, as both are known to be states by now. Placed earlier, two
  // empty lists would be reported as equal states.
  if (ui->cbxUFRem->currentIndex() == ui->cbxUFDest->currentIndex())
    return recusa(QStringLiteral("Este cálculo é destinado para operações INTERESTADUAIS, portanto a UF do REMENTE "
                                 "deve ser diferente da UF do DESTINATÁRIO."),
                  *ui->cbxUFRem);

  if (!converteCampo(*ui->edtvlFrete, valorFrete))
    return;
  if (!converteCampo(*ui->edtValorProdutos, valorProdutos))
    return;

  // From here on the inputs stay as they are for the rest of the run.
  for (QWidget* entrada : {static_cast<QWidget*>(ui->cbxUFRem), static_cast<QWidget*>(ui->cbxUFDest),
                           static_cast<QWidget*>(ui->edtvlFrete), static_cast<QWidget*>(ui->edtValorProdutos),
                           static_cast<QWidget*>(ui->edtVlTotalNFe)})
    entrada->setEnabled(false);

  const char separador = configuracoesRegionais().separadorDecimal;
  valorTotalNFe = calculaTotalNFe(valorFrete, valorProdutos);
  ui->edtVlTotalNFe->setText(deUtf8(formataMoeda(valorTotalNFe, separador)));

  cUFRem = ufToCuf(paraUtf8(ui->cbxUFRem->currentText()));
  cUFDest = ufToCuf(paraUtf8(ui->cbxUFDest->currentText()));
  aliqInterestadual = calculaAliqInterestadual(cUFRem, cUFDest);

  // The lookup comes before any result field but the total is written, so a missing rate leaves
  // the others as they were.
  const TAliquotasUFDest aliquotas = consultaAliquotasUFDest(this, pastaDados, ui->cbxUFDest->currentText());
  if (aliquotas.resultado != TResultadoConsulta::encontrado)
    return; // the lookup has told the user which rate is missing

  // The share follows the current year of the clock, given as four digits of text: 2016 becomes
  // "2016".
  const QString anoAtual = QStringLiteral("%1").arg(agoraLocal().date().year(), 4, 10, QLatin1Char('0'));
  const double percPartilhaDest = percPartilhaDoAno(paraUtf8(anoAtual));
  // The freight enters only the total. The tax split, like the base shown in edtVBC, takes the
  // products value alone.
  const TResultadoPartilha partilha = calculaPartilha(valorProdutos, aliquotas.aliquotaInterna, aliquotas.aliquotaFCP,
                                                      aliqInterestadual, percPartilhaDest);

  ui->edtVBC->setText(deUtf8(formataMoeda(valorProdutos, separador)));
  ui->edtFCPUFDest->setText(deUtf8(formataPercentual(aliquotas.aliquotaFCP, separador)));
  ui->edtAliqInternaUFDest->setText(deUtf8(formataPercentual(aliquotas.aliquotaInterna, separador)));
  // The two lists display their figures by selecting a row, so the helpers turn each percentage
  // into a row index.
  ui->cbxAliqInterEst->setCurrentIndex(itemAliqInterEst(aliqInterestadual));
  ui->cbxPercPartilhaUFDest->setCurrentIndex(itemPercPartilhaUFDest(percPartilhaDest));
  // Amounts are rounded to cents only here, after the split has been worked out on the values as
  // calculated.
  ui->edtValorICMSFCPUFDest->setText(deUtf8(formataMoeda(arredondaCentavos(partilha.valorFCP), separador)));
  ui->edtValorICMSPartilhaUFDest->setText(
      deUtf8(formataMoeda(arredondaCentavos(partilha.valorPartilhaDest), separador)));
  ui->edtValorICMSPartilhaUFRemetente->setText(
      deUtf8(formataMoeda(arredondaCentavos(partilha.valorPartilhaRem), separador)));

  // A completed calculation disables the button, joining the inputs disabled above. The total was
  // filled in earlier but is shown only at this point, once everything else has succeeded.
  ui->btnCalcular->setEnabled(false);
  ui->edtVlTotalNFe->show();
  ui->lblVlTotalNfe->show();
}
