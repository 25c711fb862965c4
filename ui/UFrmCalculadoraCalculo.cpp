// The calculator's flow at every change: inputs read (each reason beside its field), the core run for the chosen
// method (and por fora beside it, to show how far apart they are), every value shown with its copy text.
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ConfiguracoesRegionais.h"
#include "UEstados.h"
#include "UFrmCalculadora.h"
#include "UValorDecimal.h"
#include "ui_UFrmCalculadora.h"

using nota::aliquotaInterestadualDetalhada;
using nota::calculaDetalhado;
using nota::formataPercentualExato;
using nota::formataValorAgrupado;
using nota::formataValorCopia;
using nota::lePercentual;
using nota::leValorMonetario;
using nota::mensagemRecusa;
using nota::percPartilhaDestDoAno;
using nota::TCentavos;
using nota::TEntradaDetalhada;
using nota::TLeituraPercentual;
using nota::TLeituraValor;
using nota::TMetodoBase;
using nota::TPercentual;
using nota::TRecusaDetalhada;
using nota::TResultadoDetalhado;
using nota::umPorCento;
using nota::variacaoPercentual;

namespace {
const QString msgEscolhaUFs = QStringLiteral("Escolha a UF do remetente e a do destinatário.");
const QString msgOperacaoInterna = QStringLiteral("Operação interna: não há DIFAL.");
const QString msgAntesDaPartilha = QStringLiteral("A partilha do DIFAL começou em 01/01/2016.");
const QString msgSemDifal = QStringLiteral("A alíquota interna não é maior que a interestadual: não há DIFAL.");
const QString msgCorrija = QStringLiteral("Corrija os campos marcados para ver o cálculo.");
const QString msgInformeProdutos = QStringLiteral("Informe o valor dos produtos.");
const QString msgInformeAliquota = QStringLiteral("Informe a alíquota.");

QString qs(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}
} // namespace

void TfrmCalculadora::marca(QLineEdit* campo, QLabel* nota, const QString& motivo, bool invalido) {
  nota->setText(motivo);
  if (campo->property("invalido").toBool() == invalido)
    return;
  QPalette paleta = nota->palette();
  paleta.setColor(QPalette::WindowText, invalido ? corDeErro : palette().color(QPalette::WindowText));
  nota->setPalette(paleta);
  campo->setProperty("invalido", invalido);
  // A red frame the style draws around the field, whatever the style.
  campo->setStyleSheet(invalido ? QStringLiteral("QLineEdit { border: 2px solid #c00000; }") : QString());
}

std::optional<std::int64_t> TfrmCalculadora::leCampo(const TCampo& campo, bool obrigatorio, char separador) {
  const std::string texto = campo.edt->text().trimmed().toStdString();
  if (texto.empty()) {
    // An empty field is not wrong, only not yet filled: said beside it, not marked.
    marca(campo.edt, campo.lblErro,
          obrigatorio ? (campo.percentual ? msgInformeAliquota : msgInformeProdutos) : QString(), false);
    if (obrigatorio)
      return std::nullopt;
    return 0;
  }
  std::optional<std::int64_t> valor;
  std::string erro;
  if (campo.percentual) {
    TLeituraPercentual lido = lePercentual(texto, separador);
    valor = lido.valor;
    erro = std::move(lido.erro);
  } else {
    TLeituraValor lido = leValorMonetario(texto, separador);
    valor = lido.valor;
    erro = std::move(lido.erro);
  }
  marca(campo.edt, campo.lblErro, valor ? QString() : QString::fromStdString(erro), !valor);
  return valor;
}

void TfrmCalculadora::formataAoSair(QLineEdit* campo) {
  const char separador = configuracoesRegionais().separadorDecimal;
  for (const TCampo& c : campos_) {
    if (c.edt != campo)
      continue;
    const std::string texto = campo->text().trimmed().toStdString();
    if (texto.empty())
      return;
    if (c.percentual) {
      if (const TLeituraPercentual lido = lePercentual(texto, separador); lido.valor)
        campo->setText(QString::fromStdString(formataPercentualExato(*lido.valor, separador)));
    } else if (const TLeituraValor lido = leValorMonetario(texto, separador); lido.valor) {
      campo->setText(QString::fromStdString(formataValorAgrupado(*lido.valor, separador)));
    }
  }
}

void TfrmCalculadora::recalcula() {
  const char separador = configuracoesRegionais().separadorDecimal;
  // Every field is read, so that each says what is wrong with it at once.
  const std::optional<std::int64_t> produtos = leCampo(campos_[0], true, separador);
  const std::optional<std::int64_t> frete = leCampo(campos_[1], false, separador);
  const std::optional<std::int64_t> seguro = leCampo(campos_[2], false, separador);
  const std::optional<std::int64_t> outras = leCampo(campos_[3], false, separador);
  const std::optional<std::int64_t> ipi = leCampo(campos_[4], false, separador);
  const std::optional<std::int64_t> desconto = leCampo(campos_[5], false, separador);
  const std::optional<std::int64_t> interna = leCampo(campos_[6], true, separador);
  const std::optional<std::int64_t> fcp = leCampo(campos_[7], true, separador);
  const std::optional<int> partilha = percPartilhaDestDoAno(ui->dteEmissao->date().year());
  ui->lblErroData->setText(partilha ? QString() : msgAntesDaPartilha);

  const int rem = ui->cbxUFRem->currentIndex();
  const int dest = ui->cbxUFDest->currentIndex();
  QString mensagem;
  if (rem < 0 || dest < 0)
    mensagem = msgEscolhaUFs;
  else if (rem == dest)
    mensagem = msgOperacaoInterna;
  else if (!partilha)
    mensagem = msgAntesDaPartilha;
  else if (!(produtos && frete && seguro && outras && ipi && desconto && interna && fcp))
    mensagem = msgCorrija;
  if (!mensagem.isEmpty()) {
    ui->lblMensagem->setText(mensagem);
    limpaResultados();
    return;
  }

  TEntradaDetalhada entrada;
  entrada.produtos = *produtos;
  entrada.frete = *frete;
  entrada.seguro = *seguro;
  entrada.outras = *outras;
  entrada.ipi = *ipi;
  entrada.desconto = *desconto;
  entrada.pICMSUFDest = *interna;
  entrada.pFCPUFDest = *fcp;
  entrada.pICMSInter = aliquotaInterestadualDetalhada(
      ui->cbxOrigem->currentIndex(), cUFs[static_cast<std::size_t>(rem)], cUFs[static_cast<std::size_t>(dest)]);
  entrada.pICMSInterPart = *partilha;
  entrada.metodo = ui->rdbPorDentro->isChecked() ? TMetodoBase::porDentro : TMetodoBase::porFora;
  const TResultadoDetalhado resultado = calculaDetalhado(entrada);

  if (resultado.recusa != TRecusaDetalhada::nenhuma) {
    const QString motivo = qs(mensagemRecusa(resultado.recusa));
    ui->lblMensagem->setText(motivo);
    // The refusal is shown beside what the user would change.
    if (resultado.recusa == TRecusaDetalhada::aliquotasPorDentro) {
      marca(ui->edtAliqInterna, ui->lblErroAliqInterna, motivo, true);
      marca(ui->edtFCP, ui->lblErroFCP, motivo, true);
    } else {
      marca(ui->edtProdutos, ui->lblErroProdutos, motivo, true);
    }
    limpaResultados();
    return;
  }
  std::optional<TResultadoDetalhado> porFora;
  if (entrada.metodo == TMetodoBase::porDentro) {
    entrada.metodo = TMetodoBase::porFora;
    porFora = calculaDetalhado(entrada);
  }
  ui->lblMensagem->setText(resultado.semDifal ? msgSemDifal : QString());
  mostraResultados(resultado, porFora);
}

void TfrmCalculadora::mostraResultados(const TResultadoDetalhado& r,
                                       const std::optional<TResultadoDetalhado>& porFora) {
  const char separador = configuracoesRegionais().separadorDecimal;
  const auto valor = [separador](TCentavos v) {
    return std::pair{QString::fromStdString(formataValorAgrupado(v, separador)),
                     QString::fromStdString(formataValorCopia(v, separador))};
  };
  const auto percentual = [separador](TPercentual p) {
    const QString texto = QString::fromStdString(formataPercentualExato(p, separador));
    return std::pair{texto, texto};
  };
  const std::pair<QString, QString> mostrados[] = {
      valor(r.vBCUFDest),
      valor(r.vBCFCPUFDest),
      percentual(r.pFCPUFDest),
      percentual(r.pICMSUFDest),
      percentual(r.pICMSInter),
      percentual(static_cast<TPercentual>(r.pICMSInterPart) * umPorCento),
      valor(r.vFCPUFDest),
      valor(r.vICMSUFDest),
      valor(r.vICMSUFRemet),
      valor(r.difal),
      valor(r.vBC),
      percentual(r.pICMS),
      valor(r.vICMS),
      valor(r.vNF),
      porFora ? valor(r.difal - porFora->difal) : std::pair<QString, QString>{},
      porFora ? percentual(variacaoPercentual(r.difal, porFora->difal)) : std::pair<QString, QString>{},
  };
  for (qsizetype i = 0; i < linhas_.size(); ++i) {
    TLinhaResultado& linha = linhas_[i];
    linha.edt->setText(mostrados[i].first);
    linha.copia = mostrados[i].second;
    linha.btn->setEnabled(!linha.copia.isEmpty());
  }
  resultado_ = r;
  ui->btnCopiarCampos->setEnabled(true);
  ui->btnCopiarInfCompl->setEnabled(true);
}

void TfrmCalculadora::limpaResultados() {
  for (TLinhaResultado& linha : linhas_) {
    linha.edt->clear();
    linha.copia.clear();
    linha.btn->setEnabled(false);
  }
  resultado_.reset();
  ui->btnCopiarCampos->setEnabled(false);
  ui->btnCopiarInfCompl->setEnabled(false);
}
