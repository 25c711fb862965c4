/*
 * Turns one input's result into the flat row the window's list shows: the path is cut into folder,
 * name and zip entry, the outcome picks the row's state and its tooltip text, and a checked note's
 * sums are copied over. TFabricaLinhas keeps the last folder and a small set of short texts
 * between calls, so rows that follow one another from the same folder share one QString buffer.
 * That kept state saves memory and searching; it does not change what a row says.
 */
#include "ULinhaNota.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "UConferencia.h"
#include "UTextoQt.h"

namespace {

// Findings named in a row's tooltip; the rest are counted. The whole list is in the findings report.
constexpr int achadosNoDetalhe = 5;
// Texts longer than this, or past this many, are not shared: they are not states.
constexpr qsizetype maiorTextoCompartilhado = 4;
constexpr qsizetype maisTextosCompartilhados = 256;

// The generic form has '/' between folders on Windows too, and linha relies on it to find the last
// folder and to compare with the folders chosen.
QString textoCaminho(const std::filesystem::path& caminho) {
  try {
    return QString::fromStdU16String(caminho.generic_u16string());
  } catch (const std::exception&) {
    return QString::fromUtf8(caminho.generic_string().c_str()); // a name that is not text: shown with replacements
  }
}

TSituacaoNota situacaoDaNota(const nfe::TConferenciaNota& conferencia) {
  // The gravest finding decides: a note with both a rejection and a divergence is shown as
  // rejeicao. Findings that are neither make it an aviso.
  if (conferencia.temRejeicao())
    return TSituacaoNota::rejeicao;
  if (conferencia.temDivergencia())
    return TSituacaoNota::divergencia;
  return conferencia.achados.empty() ? TSituacaoNota::semAchados : TSituacaoNota::aviso;
}

QString textoAchado(const nfe::TAchado& achado) {
  // Item 0 stands for the note as a whole. A finding on the third item starts with "item 3", one
  // on the sums with "total".
  QString texto = achado.nItem == 0 ? QStringLiteral("total") : QStringLiteral("item %1").arg(achado.nItem);
  if (!achado.campo.empty())
    texto += QStringLiteral(" · ") + qs(achado.campo);
  // A string_view need not end in a zero, so its size goes along with the pointer.
  const std::string_view severidade = nfe::textoSeveridade(achado.severidade);
  texto += QStringLiteral(" · ") + QString::fromUtf8(severidade.data(), static_cast<qsizetype>(severidade.size())) +
           u' ' + qs(achado.regra) + QStringLiteral(": ") + qs(achado.mensagem);
  return texto;
}

QString detalheAchados(const std::vector<nfe::TAchado>& achados) {
  QStringList linhas;
  for (const nfe::TAchado& achado : achados) {
    // With 7 findings, five are named and the sixth pass writes "… e mais 2 achados." and stops.
    // With exactly 5 the loop ends before this test can hold, so no count is added.
    if (linhas.size() == achadosNoDetalhe) {
      const auto outros = static_cast<int>(achados.size()) - achadosNoDetalhe;
      linhas << (outros == 1 ? QStringLiteral("… e mais 1 achado.")
                             : QStringLiteral("… e mais %1 achados.").arg(outros));
      break;
    }
    linhas << textoAchado(achado);
  }
  return linhas.join(u'\n');
}

} // namespace

QString textoSituacao(TSituacaoNota situacao) {
  switch (situacao) {
  case TSituacaoNota::semAchados:
    return QStringLiteral("Sem achados");
  case TSituacaoNota::aviso:
    return QStringLiteral("Aviso");
  case TSituacaoNota::divergencia:
    return QStringLiteral("Divergência");
  case TSituacaoNota::rejeicao:
    return QStringLiteral("Rejeição");
  case TSituacaoNota::cancelada:
    return QStringLiteral("Cancelada");
  case TSituacaoNota::ilegivel:
    return QStringLiteral("Ilegível");
  case TSituacaoNota::evento:
    return QStringLiteral("Evento");
  }
  // Reached only by a value outside the enumeration. With no default above, a compiler can warn
  // when a new state has no text.
  return {};
}

QString TLinhaNota::descricao() const {
  // With pasta "C:/notas/2026/" and inicioMostrado 9, "2026/" is left before the name. When
  // inicioMostrado is the folder's whole length, only the name is shown.
  QString texto = pasta.mid(inicioMostrado) + nome;
  if (!entradaZip.isEmpty())
    texto += QStringLiteral(" › ") + entradaZip;
  return texto;
}

TFabricaLinhas::TFabricaLinhas(std::vector<QString> pastasEscolhidas) : pastas_(std::move(pastasEscolhidas)) {
  // The final '/' keeps the prefix test in linha from matching half a name: "C:/notas/" is no
  // prefix of "C:/notas2/".
  for (QString& pasta : pastas_)
    if (!pasta.endsWith(u'/'))
      pasta += u'/';
}

// Returns the set's own copy of an equal text, so that rows hold one buffer between them. Past
// either limit the caller's text comes back as it is: the row reads the same and only the sharing
// is lost.
QString TFabricaLinhas::compartilhado(const QString& texto) {
  if (texto.size() > maiorTextoCompartilhado)
    return texto;
  if (const auto achado = textos_.constFind(texto); achado != textos_.cend())
    return *achado;
  if (textos_.size() < maisTextosCompartilhados)
    textos_.insert(texto);
  return texto;
}

TLinhaNota TFabricaLinhas::linha(const nfe::TResultadoEntrada& resultado) {
  TLinhaNota linha;
  const QString caminho = textoCaminho(resultado.entrada.arquivo);
  // Without a '/' lastIndexOf gives -1, so barra is 0: the folder is empty and the whole text is
  // the name.
  const qsizetype barra = caminho.lastIndexOf(u'/') + 1;
  linha.nome = caminho.mid(barra);
  // The folders chosen are searched again only when the folder differs from the last row's, and
  // the view compares without copying the text.
  if (QStringView(caminho).left(barra) != ultimaPasta_) {
    ultimaPasta_ = caminho.left(barra);
    // The default for a folder under none of those chosen: it starts at its end, so the row shows
    // the name alone. Otherwise the first match in the order of pastas_ wins.
    ultimoInicio_ = static_cast<int>(ultimaPasta_.size());
    for (const QString& escolhida : pastas_)
      if (ultimaPasta_.startsWith(escolhida)) {
        ultimoInicio_ = static_cast<int>(escolhida.size());
        break;
      }
  }
  // Copying the member, not a new cut of caminho, is what makes the rows share the folder's
  // buffer.
  linha.pasta = ultimaPasta_;
  linha.inicioMostrado = ultimoInicio_;
  linha.entradaZip = qs(resultado.entrada.entradaZip);

  const nfe::TDocumentoLido& documento = resultado.documento;
  // Used by the two outcomes that show a note, checked and cancelled. Events and unreadable inputs
  // skip it and keep the row's defaults, such as itens at -1.
  const auto poeNota = [&] {
    const nfe::TNota& nota = documento.nota;
    linha.numero = qs(nota.nNF);
    // Packed into one number, dates compare in order of time: 5 March 2026 becomes 20260305. A
    // date that is not valid leaves 0.
    if (nota.emissao.valida())
      linha.data = nota.emissao.ano * 10000 + nota.emissao.mes * 100 + nota.emissao.dia;
    linha.ufEmitente = compartilhado(qs(nota.ufEmitente));
    linha.ufDestino = compartilhado(qs(nota.ufDestino()));
    linha.itens = static_cast<int>(nota.itens.size());
  };
  switch (resultado.situacao) {
  case nfe::TSituacaoEntrada::nota: {
    const nfe::TConferenciaNota& conferencia = resultado.conferencia;
    poeNota();
    linha.situacao = situacaoDaNota(conferencia);
    linha.difalNota = conferencia.encontrado.vICMSUFDest;
    linha.difalLei = conferencia.esperado.vICMSUFDest;
    linha.fcpNota = conferencia.encontrado.vFCPUFDest;
    linha.fcpLei = conferencia.esperado.vFCPUFDest;
    linha.detalhe = detalheAchados(conferencia.achados);
    break;
  }
  case nfe::TSituacaoEntrada::cancelada:
    // A cancelled note still shows its number, date and states, but its four sums stay empty, so
    // the list leaves those cells blank.
    poeNota();
    linha.situacao = TSituacaoNota::cancelada;
    linha.detalhe = QStringLiteral("Cancelada por um evento entre as entradas: fica fora da apuração.");
    break;
  case nfe::TSituacaoEntrada::cancelamento:
    linha.situacao = TSituacaoNota::evento;
    linha.detalhe = QStringLiteral("Evento de cancelamento da NF-e ") + qs(documento.chaveCancelada) + u'.';
    break;
  case nfe::TSituacaoEntrada::outroEvento:
    linha.situacao = TSituacaoNota::evento;
    linha.detalhe = QStringLiteral("Evento, nada a conferir");
    if (!documento.motivo.empty())
      linha.detalhe += QStringLiteral(": ") + qs(documento.motivo);
    break;
  case nfe::TSituacaoEntrada::ilegivel:
    linha.situacao = TSituacaoNota::ilegivel;
    linha.detalhe = qs(resultado.motivoIlegivel());
    break;
  }
  return linha;
}
