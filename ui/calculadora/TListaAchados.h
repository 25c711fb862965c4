// The findings of a note opened in the calculator, one row each under the items table: rule, item, field, the
// figure found and the law's, the message and how serious it is. Choosing a row (double-click or Enter) asks the
// window to select that field of that item.
#pragma once

#include <QString>
#include <QTableWidget>
#include <vector>

#include "UAchado.h"

class TListaAchados : public QTableWidget {
  Q_OBJECT
public:
  enum TColuna {
    colRegra,
    colItem,
    colCampo,
    colEncontrado,
    colPelaLei,
    colMensagem,
    colSeveridade,
    quantidadeColunas
  };

  explicit TListaAchados(QWidget* parent = nullptr);

  // The findings in the checker's order; figures with the regional decimal separator.
  void mostra(const std::vector<nfe::TAchado>& achados, QChar separadorDecimal);
  void limpa();

signals:
  // nItem 0 for the note's totals or the note as a whole.
  void achadoEscolhido(int nItem, QString tag);

protected:
  void keyPressEvent(QKeyEvent* evento) override;

private:
  void escolhe(int linha);

  std::vector<nfe::TAchado> achados_;
};
