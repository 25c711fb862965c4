// The window's row of buttons, wrapped onto more rows where the window is too narrow for it (a large font on a small
// screen) instead of squeezing the buttons' texts: the last widget keeps to the right end of its row, and a widget
// whose width the layout may ignore (the copy notice) asks for no room in the window's width but takes what is left
// in its row, going down a row while it is shown where it does not fit.
#pragma once

#include <QLayout>
#include <QList>

class TFluxoBotoes : public QLayout {
public:
  explicit TFluxoBotoes(QWidget* pai = nullptr);
  ~TFluxoBotoes() override;
  TFluxoBotoes(const TFluxoBotoes&) = delete;
  TFluxoBotoes& operator=(const TFluxoBotoes&) = delete;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int indice) const override;
  QLayoutItem* takeAt(int indice) override;
  int count() const override { return static_cast<int>(itens_.size()); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int largura) const override;
  void setGeometry(const QRect& area) override;

private:
  // Lays the items out in area (only measures when aplica is false); returns the height taken.
  int dispoe(const QRect& area, bool aplica) const;
  bool elastico(const QLayoutItem* item) const;
  int espaco() const;

  QList<QLayoutItem*> itens_;
};
