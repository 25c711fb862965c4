// The calculation request of the main window: validate, read, lock, show the total, look the rates up, calculate,
// show. The core reads and calculates; the window asks, tells and shows.
#include <QLineEdit>
#include <QScopeGuard>
#include <utility>

#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "TSaidaCampos.h"
#include "UConsultaAliquotas.h"
#include "UFrmMain.h"
#include "UPedidoCalculo.h"
#include "ui_UFrmMain.h"

namespace {

std::string paraUtf8(const QString& texto) {
  return texto.toStdString();
}

QString deUtf8(const std::string& texto) {
  return QString::fromStdString(texto);
}

QString mensagemNaoEncontrada(TResultadoConsulta resultado) {
  return resultado == TResultadoConsulta::fcpNaoEncontrado
             ? QStringLiteral("Não foi localizada a alíquota de FCP da UF do Destinatário!")
             : QStringLiteral("Não foi localizada a alíquota Interna da UF do Destinatário!");
}

} // namespace

TPedidoDigitado TfrmMain::pedidoDigitado() const {
  return {paraUtf8(ui->cbxUFRem->currentText()), paraUtf8(ui->cbxUFDest->currentText()),
          paraUtf8(ui->edtvlFrete->text()), paraUtf8(ui->edtValorProdutos->text())};
}

void TfrmMain::mostraRecusa(TRecusaPedido recusa) {
  // each refusal's message, and the control it sends the focus to
  const auto [mensagem, controle] = [this, recusa]() -> std::pair<QString, QWidget*> {
    switch (recusa) {
    case TRecusaPedido::semUFRemetente:
      return {QStringLiteral("Informe a UF do REMETENTE!"), ui->cbxUFRem};
    case TRecusaPedido::semUFDestinatario:
      return {QStringLiteral("Informe a UF do DESTINATÁRIO!"), ui->cbxUFDest};
    case TRecusaPedido::semFrete:
      return {QStringLiteral("Informe o valor do Frete!"), ui->edtvlFrete};
    case TRecusaPedido::semProdutos:
      return {QStringLiteral("Informe o valor dos produtos!"), ui->edtValorProdutos};
    case TRecusaPedido::mesmaUF:
      return {QStringLiteral("Este cálculo é destinado para operações INTERESTADUAIS, portanto a UF do REMENTE deve "
                             "ser diferente da UF do DESTINATÁRIO."),
              ui->cbxUFRem};
    case TRecusaPedido::nenhuma:
      break;
    }
    return {QString(), nullptr};
  }();
  if (!controle)
    return;
  mostraMensagem(mensagem);
  saidas_->daFoco(*controle);
}

void TfrmMain::recusaValor(const EValorInvalido& erro) {
  QLineEdit& campo = erro.campo == TCampoValor::frete ? *ui->edtvlFrete : *ui->edtValorProdutos;
  mostraMensagem(QStringLiteral("O valor informado \"") + campo.text() +
                 QStringLiteral("\" é inválido.\r\rInforme um valor válido!"));
  campo.clear();
  saidas_->daFoco(campo);
}

// From here on the inputs stay as they are for the rest of the run.
void TfrmMain::bloqueiaEntradas() {
  for (QWidget* entrada : {static_cast<QWidget*>(ui->cbxUFRem), static_cast<QWidget*>(ui->cbxUFDest),
                           static_cast<QWidget*>(ui->edtvlFrete), static_cast<QWidget*>(ui->edtValorProdutos),
                           static_cast<QWidget*>(ui->edtVlTotalNFe)})
    entrada->setEnabled(false);
}

void TfrmMain::mostraResultados() {
  ui->edtVBC->setText(deUtf8(calculo_.textoVBC));
  ui->edtFCPUFDest->setText(deUtf8(calculo_.textoFCPUFDest));
  ui->edtAliqInternaUFDest->setText(deUtf8(calculo_.textoAliqInternaUFDest));
  ui->cbxAliqInterEst->setCurrentIndex(calculo_.itemAliqInterEst);
  ui->cbxPercPartilhaUFDest->setCurrentIndex(calculo_.itemPercPartilhaUFDest);
  ui->edtValorICMSFCPUFDest->setText(deUtf8(calculo_.textoValorICMSFCPUFDest));
  ui->edtValorICMSPartilhaUFDest->setText(deUtf8(calculo_.textoValorICMSPartilhaUFDest));
  ui->edtValorICMSPartilhaUFRemetente->setText(deUtf8(calculo_.textoValorICMSPartilhaUFRemetente));

  // A focused button that is disabled hands the focus on to "&Sair", which takes Enter itself: the window keeps it,
  // so that Enter does nothing from now on and Esc still leaves.
  if (ui->btnCalcular->hasFocus())
    saidas_->daFoco(*this);
  ui->btnCalcular->setEnabled(false);
  ui->edtVlTotalNFe->show();
  ui->lblVlTotalNfe->show();
}

void TfrmMain::btnCalcularClick() {
  // A leave of a value field that this request causes comes back here: it asks for nothing.
  if (calculando_)
    return;
  calculando_ = true;
  const auto fim = qScopeGuard([this] { calculando_ = false; });

  const TPedidoDigitado pedido = pedidoDigitado();
  if (const TRecusaPedido recusa = recusaPedido(pedido); recusa != TRecusaPedido::nenhuma)
    return mostraRecusa(recusa);

  const char separador = configuracoesRegionais().separadorDecimal;
  TEntradasPedido entradas;
  try {
    entradas = leEntradasPedido(pedido, separador);
  } catch (const EValorInvalido& erro) {
    return recusaValor(erro);
  }

  bloqueiaEntradas();
  calculo_.entradas = entradas;
  ui->edtVlTotalNFe->setText(deUtf8(entradas.textoVlTotalNFe));

  const TAliquotasUFDest aliquotas = consultaAliquotasUFDest(this, pastaDados, ui->cbxUFDest->currentText());
  if (aliquotas.resultado != TResultadoConsulta::encontrado)
    return mostraMensagem(mensagemNaoEncontrada(aliquotas.resultado));

  calculo_ = calculaResultados(entradas, aliquotas.aliquotaFCP, aliquotas.aliquotaInterna,
                               textoAno(agoraLocal().date().year()), separador);
  mostraResultados();
}
