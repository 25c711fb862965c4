// The calculator's flow at every change: the note-level fields and the items read (each reason beside its field or
// on its cell), the whole note calculated once by the core for the chosen method (and por fora beside it, to show
// how far apart they are), then only what changed shown: the spreads, the marks, the selected item and the totals.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "ConfiguracoesRegionais.h"
#include "TLinhasResultado.h"
#include "TTabelaItens.h"
#include "UCamposGrupo.h"
#include "UEstados.h"
#include "UFrmCalculadora.h"
#include "URateioNota.h"
#include "UTextoQt.h"
#include "UValorDecimal.h"
#include "ui_UFrmCalculadora.h"

using namespace nota;

namespace {
const QString msgEscolhaUFs = QStringLiteral("Escolha a UF do remetente e a do destinatário.");
const QString msgOperacaoInterna = QStringLiteral("Operação interna: não há DIFAL.");
const QString msgAntesDaPartilha = QStringLiteral("A partilha do DIFAL começou em 01/01/2016.");
const QString msgSemDifal = QStringLiteral("A alíquota interna não é maior que a interestadual: não há DIFAL.");
const QString msgCorrija = QStringLiteral("Corrija os campos marcados para ver o cálculo.");

std::optional<TCentavos>& acrescimo(TAcrescimosNota& acrescimos, int indice) {
  switch (indice) {
  case 0:
    return acrescimos.frete;
  case 1:
    return acrescimos.seguro;
  case 2:
    return acrescimos.outras;
  default:
    return acrescimos.desconto;
  }
}

TCentavos parte(const TItemCalculado& item, int indice) {
  switch (indice) {
  case 0:
    return item.frete;
  case 1:
    return item.seguro;
  case 2:
    return item.outras;
  default:
    return item.desconto;
  }
}
} // namespace

// A note that is often empty takes no room while it is.
void TfrmCalculadora::defineTexto(QLabel* rotulo, const QString& texto) {
  if (rotulo->text() != texto)
    rotulo->setText(texto);
  rotulo->setVisible(!texto.isEmpty());
}

void TfrmCalculadora::marca(QLineEdit* campo, QLabel* nota, const QString& motivo, bool invalido) {
  defineTexto(nota, motivo);
  if (campo->property("invalido").toBool() == invalido)
    return;
  QPalette paleta = nota->palette();
  paleta.setColor(QPalette::WindowText, invalido ? corDeErro : palette().color(QPalette::WindowText));
  nota->setPalette(paleta);
  marcaBorda(campo, invalido);
}

void TfrmCalculadora::marcaBorda(QLineEdit* campo, bool invalido) {
  if (campo->property("invalido").toBool() == invalido)
    return;
  campo->setProperty("invalido", invalido);
  // A red frame the style draws around the field, whatever the style.
  campo->setStyleSheet(invalido ? QStringLiteral("QLineEdit { border: 2px solid #c00000; }") : QString());
}

// The note-level amounts: an empty one is not typed (the items' own figures stand); nullopt when one does not read.
std::optional<TAcrescimosNota> TfrmCalculadora::leAcrescimos(char separador) {
  TAcrescimosNota acrescimos;
  bool lidos = true;
  for (int i = 0; i < camposNota_.size(); ++i) {
    const TCampoNota& campo = camposNota_[i];
    const std::string texto = campo.edt->text().trimmed().toStdString();
    if (texto.empty()) {
      marca(campo.edt, campo.lblErro, QString(), false);
      continue;
    }
    const TLeituraValor lido = leValorMonetario(texto, separador);
    marca(campo.edt, campo.lblErro, lido.valor ? QString() : qs(lido.erro), !lido.valor);
    acrescimo(acrescimos, i) = lido.valor;
    lidos = lidos && lido.valor.has_value();
  }
  if (!lidos)
    return std::nullopt;
  return acrescimos;
}

void TfrmCalculadora::formataAoSair(QLineEdit* campo) {
  const char separador = configuracoesRegionais().separadorDecimal;
  const std::string texto = campo->text().trimmed().toStdString();
  if (texto.empty())
    return;
  if (campo == ui->edtEmissao) {
    if (data_)
      campo->setText(QStringLiteral("%1/%2/%3")
                         .arg(data_->dia, 2, 10, QLatin1Char('0'))
                         .arg(data_->mes, 2, 10, QLatin1Char('0'))
                         .arg(data_->ano));
    return;
  }
  if (const TLeituraValor lido = leValorMonetario(texto, separador); lido.valor)
    campo->setText(QString::fromStdString(formataValorAgrupado(*lido.valor, separador)));
}

void TfrmCalculadora::recalcula() {
  // Showing a spread or a mark changes the table, which tells of it: that is no change of the user's. A note being
  // loaded sets many fields, each of which would recalculate it: it is calculated once, when all are set.
  if (recalculando_ || carregandoNota_)
    return;
  recalculando_ = true;
  const struct TFimRecalculo {
    bool& recalculando;
    ~TFimRecalculo() { recalculando = false; }
  } fim{recalculando_};

  const char separador = configuracoesRegionais().separadorDecimal;
  // Everything is read, so that each field says what is wrong with it at once.
  const std::optional<TAcrescimosNota> acrescimos = leAcrescimos(separador);
  const std::optional<int> partilha = data_ ? percPartilhaDestDoAno(data_->ano) : std::nullopt;
  // beside the date, always in red: what keeps the date from being taken, or the share from existing
  defineTexto(ui->lblErroData, data_ ? (partilha ? QString() : msgAntesDaPartilha) : erroData_);
  marcaBorda(ui->edtEmissao, !data_);
  // A column given back to the items first, so that their own figures are the ones read.
  for (int i = 0; i < camposNota_.size(); ++i)
    if (camposNota_[i].edt->text().trimmed().isEmpty() && rateiosMostrados_[static_cast<std::size_t>(i)]) {
      rateiosMostrados_[static_cast<std::size_t>(i)].reset();
      tabela_->mostraRateio(camposNota_[i].coluna, std::nullopt);
    }
  const std::vector<TItemLido> lidos = tabela_->itens();
  const bool itensLidos = std::all_of(lidos.begin(), lidos.end(), [](const TItemLido& l) { return l.item; });

  const int rem = ui->cbxUFRem->currentIndex();
  const int dest = ui->cbxUFDest->currentIndex();
  mensagemNota_.clear();
  if (rem < 0 || dest < 0)
    mensagemNota_ = msgEscolhaUFs;
  else if (rem == dest)
    mensagemNota_ = msgOperacaoInterna;
  else if (data_ && !partilha)
    mensagemNota_ = msgAntesDaPartilha;
  else if (!data_ || !acrescimos || !itensLidos)
    mensagemNota_ = msgCorrija;
  if (!mensagemNota_.isEmpty()) {
    mostraRateios(lidos, nullptr);
    mostraMarcas({});
    limpaResultados();
    return;
  }

  TEntradaNota entrada;
  entrada.cUFRem = cUFs[static_cast<std::size_t>(rem)];
  entrada.cUFDest = cUFs[static_cast<std::size_t>(dest)];
  entrada.pICMSInterPart = *partilha;
  entrada.metodo = ui->rdbPorDentro->isChecked() ? TMetodoBase::porDentro : TMetodoBase::porFora;
  entrada.acrescimos = *acrescimos;
  entrada.itens.reserve(lidos.size());
  for (const TItemLido& lido : lidos)
    entrada.itens.push_back(*lido.item);
  nota_ = calculaNota(entrada);
  notaPorFora_.reset();
  if (entrada.metodo == TMetodoBase::porDentro) {
    entrada.metodo = TMetodoBase::porFora;
    notaPorFora_ = calculaNota(entrada);
  }
  mostraRateios(lidos, &*nota_);
  mostraRecusas(acrescimos->desconto.has_value());
  mostraItem();
  mostraTotais();
}

// What the core refused, said where the user would change it. A spread refused beside its note-level field; an
// item refused on its cell: the discount that is larger than the sale (on the note-level field when it came from
// there), the two rates that leave no base, else the products. The first refusal is the note's message.
void TfrmCalculadora::mostraRecusas(bool descontoDaNota) {
  for (int i = 0; i < camposNota_.size(); ++i)
    if (const TRecusaRateio recusa = nota_->recusasRateio[static_cast<std::size_t>(i)];
        recusa != TRecusaRateio::nenhuma) {
      const QString motivo = qs(mensagemRecusaRateio(recusa));
      marca(camposNota_[i].edt, camposNota_[i].lblErro, motivo, true);
      if (mensagemNota_.isEmpty())
        mensagemNota_ = motivo;
    }
  std::vector<TMarcaCalculo> marcas;
  QStringList semVendaPeloDesconto;
  const bool varios = nota_->itens.size() > 1;
  for (std::size_t i = 0; i < nota_->itens.size(); ++i) {
    const TItemCalculado& item = nota_->itens[i];
    const TRecusaDetalhada recusa = item.resultado.recusa;
    if (recusa == TRecusaDetalhada::nenhuma)
      continue;
    const int linha = static_cast<int>(i);
    const QString motivo = qs(mensagemRecusa(recusa));
    const QString doItem = varios ? QStringLiteral("Item %1: ").arg(linha + 1) + motivo : motivo;
    if (mensagemNota_.isEmpty())
      mensagemNota_ = doItem;
    if (recusa == TRecusaDetalhada::aliquotasPorDentro) {
      marcas.push_back({linha, colInterna, motivo});
      marcas.push_back({linha, colFCP, motivo});
    } else if (recusa == TRecusaDetalhada::baseNaoPositiva && item.desconto > 0) {
      if (descontoDaNota)
        semVendaPeloDesconto << QString::number(linha + 1);
      else
        marcas.push_back({linha, colDesconto, motivo});
    } else {
      marcas.push_back({linha, colProdutos, motivo});
    }
  }
  // the note's discount leaves those items without a sale: said once beside it, with the items it concerns (the
  // first few, and how many more)
  if (!semVendaPeloDesconto.isEmpty()) {
    const QString motivo = qs(mensagemRecusa(TRecusaDetalhada::baseNaoPositiva));
    constexpr qsizetype nomeados = 5;
    QString itens = semVendaPeloDesconto.last();
    if (semVendaPeloDesconto.size() > nomeados + 1)
      itens = semVendaPeloDesconto.mid(0, nomeados).join(QStringLiteral(", ")) +
              QStringLiteral(" e mais %1").arg(semVendaPeloDesconto.size() - nomeados);
    else if (semVendaPeloDesconto.size() > 1)
      itens = semVendaPeloDesconto.mid(0, semVendaPeloDesconto.size() - 1).join(QStringLiteral(", ")) +
              QStringLiteral(" e ") + itens;
    marca(ui->edtDesconto, ui->lblErroDesconto,
          !varios                            ? motivo
          : semVendaPeloDesconto.size() == 1 ? QStringLiteral("Item %1: ").arg(itens) + motivo
                                             : QStringLiteral("Itens %1: ").arg(itens) + motivo,
          true);
  }
  mostraMarcas(std::move(marcas));
}

// The note-level amounts typed: their columns show each item's part, read-only (blank while they cannot be spread);
// the others are typed per item. Before the note can be calculated (no states chosen yet) the parts are spread here
// the same way. The table is told only of a column whose parts changed.
void TfrmCalculadora::mostraRateios(const std::vector<TItemLido>& lidos, const TResultadoNota* nota) {
  std::optional<std::vector<TCentavos>> pesos;
  for (int i = 0; i < camposNota_.size(); ++i) {
    std::optional<std::vector<TCentavos>> partes;
    if (!camposNota_[i].edt->text().trimmed().isEmpty()) {
      partes.emplace();
      if (nota) {
        for (const TItemCalculado& item : nota->itens)
          partes->push_back(parte(item, i));
      } else if (const TLeituraValor total = leValorMonetario(camposNota_[i].edt->text().trimmed().toStdString(),
                                                              configuracoesRegionais().separadorDecimal);
                 total.valor) {
        if (!pesos) {
          pesos.emplace();
          for (const TItemLido& lido : lidos)
            if (lido.item)
              pesos->push_back(lido.item->produtos);
          if (pesos->size() != lidos.size())
            pesos->clear(); // an item that does not read: no spread yet
        }
        if (auto rateio = rateiaProporcional(*total.valor, *pesos))
          partes = std::move(*rateio);
      }
    }
    auto& mostradas = rateiosMostrados_[static_cast<std::size_t>(i)];
    if (partes != mostradas) {
      mostradas = partes;
      tabela_->mostraRateio(camposNota_[i].coluna, std::move(partes));
    }
  }
}

void TfrmCalculadora::mostraMarcas(std::vector<TMarcaCalculo> marcas) {
  acrescentaMarcasDaNota(marcas);
  if (marcas == marcasMostradas_)
    return;
  tabela_->limpaMarcasDoCalculo();
  for (const TMarcaCalculo& m : marcas)
    tabela_->marcaCelula(m.linha, m.coluna, m.motivo);
  marcasMostradas_ = std::move(marcas);
}

// The selected item's group, with the message of the note or of that item.
void TfrmCalculadora::mostraItem() {
  const int linha = tabela_->linhaSelecionada();
  ui->grpResultados->setTitle(QStringLiteral("Grupo ICMSUFDest da NF-e e ICMS próprio do item %1").arg(linha + 1));
  resultado_.reset();
  std::optional<TResultadoDetalhado> porFora;
  const auto doItem = [linha](const std::optional<TResultadoNota>& nota) -> std::optional<TResultadoDetalhado> {
    if (!nota || linha < 0 || static_cast<std::size_t>(linha) >= nota->itens.size())
      return std::nullopt;
    const TResultadoDetalhado& r = nota->itens[static_cast<std::size_t>(linha)].resultado;
    if (r.recusa != TRecusaDetalhada::nenhuma)
      return std::nullopt;
    return r;
  };
  resultado_ = doItem(nota_);
  porFora = doItem(notaPorFora_);
  QString mensagem = mensagemNota_;
  if (mensagem.isEmpty() && resultado_ && resultado_->semDifal)
    mensagem = msgSemDifal;
  if (ui->lblMensagem->text() != mensagem)
    ui->lblMensagem->setText(mensagem);
  // an opened note's item shows the law's figures as the checker worked them out, under the method chosen
  if (const nfe::TItemAberto* item = itemAberto())
    resultado_ = item->resultadoPelaLei(metodoEscolhido());
  ui->btnCopiarCampos->setEnabled(resultado_.has_value());
  if (!resultado_) {
    linhasItem_->limpa();
    mostraNaNota();
    return;
  }

  const char separador = configuracoesRegionais().separadorDecimal;
  const TResultadoDetalhado& r = *resultado_;
  int i = 0;
  for (const TCampoGrupo& campo : camposGrupo()) {
    const std::int64_t valor = campo.valorDe(r);
    const QString mostrado =
        QString::fromStdString(campo.tipo == TTipoCampoGrupo::valor ? formataValorAgrupado(valor, separador)
                                                                    : formataPercentualExato(valor, separador));
    linhasItem_->mostra(i++, mostrado, QString::fromStdString(textoCampo(campo, r, separador)));
  }
  if (porFora) {
    const TCentavos diferenca = r.difal - porFora->difal;
    linhasItem_->mostra(diferencaValor_, QString::fromStdString(formataValorAgrupado(diferenca, separador)),
                        QString::fromStdString(formataValorCopia(diferenca, separador)));
    const QString variacao =
        QString::fromStdString(formataPercentualExato(variacaoPercentual(r.difal, porFora->difal), separador));
    linhasItem_->mostra(diferencaPercentual_, variacao, variacao);
  } else {
    linhasItem_->mostra(diferencaValor_, QString(), QString());
    linhasItem_->mostra(diferencaPercentual_, QString(), QString());
  }
  mostraNaNota();
}

// The note's totals (the sums of the items' rounded values) and, where rounding the whole note at once gives other
// figures, those beside them: the reason an issuer's rejection may quote another total.
void TfrmCalculadora::mostraTotais() {
  const bool temTotais = nota_ && nota_->totais;
  ui->btnCopiarTodosItens->setEnabled(temTotais);
  ui->btnCopiarInfCompl->setEnabled(temTotais);
  if (!temTotais) {
    linhasTotais_->limpa();
    defineTexto(ui->lblNotaInteira, QString());
    return;
  }
  const char separador = configuracoesRegionais().separadorDecimal;
  const TTotaisNota& t = *nota_->totais;
  const TCentavos somas[] = {t.vFCPUFDest, t.vICMSUFDest, t.vICMSUFRemet, t.vNF};
  for (int i = 0; i < linhasTotais_->quantidade(); ++i)
    linhasTotais_->mostra(i, QString::fromStdString(formataValorAgrupado(somas[i], separador)),
                          QString::fromStdString(formataValorCopia(somas[i], separador)));
  QString notaInteira;
  if (t.arredondamentoDifere()) {
    const std::pair<TCentavos, TCentavos> pares[] = {
        {t.vFCPUFDestNota, t.vFCPUFDest}, {t.vICMSUFDestNota, t.vICMSUFDest}, {t.vICMSUFRemetNota, t.vICMSUFRemet}};
    QStringList partes;
    for (int i = 0; i < 3; ++i)
      if (pares[i].first != pares[i].second)
        partes << QStringLiteral("%1 %2 (soma dos itens: %3)")
                      .arg(linhasTotais_->tag(i),
                           QString::fromStdString(formataValorAgrupado(pares[i].first, separador)),
                           QString::fromStdString(formataValorAgrupado(pares[i].second, separador)));
    notaInteira = QStringLiteral("Arredondando a nota inteira de uma vez (como numa rejeição 798 a 800): ") +
                  partes.join(QStringLiteral("; ")) + u'.';
  }
  defineTexto(ui->lblNotaInteira, notaInteira);
}

void TfrmCalculadora::limpaResultados() {
  nota_.reset();
  notaPorFora_.reset();
  mostraItem();
  mostraTotais();
}
