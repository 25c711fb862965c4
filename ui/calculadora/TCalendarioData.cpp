#include "TCalendarioData.h"

#include <QCalendarWidget>
#include <QScreen>
#include <QVBoxLayout>

#include "Relogio.h"

TCalendarioData::TCalendarioData(QWidget* dono) : QWidget(dono, Qt::Popup), calendario_(new QCalendarWidget(this)) {
  setObjectName(QStringLiteral("popCalendario"));
  calendario_->setObjectName(QStringLiteral("calEmissao"));
  // the years the date field takes
  calendario_->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
  calendario_->setGridVisible(true);
  calendario_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(calendario_);
  // a click on a day, or Enter on the day under the keyboard; Esc closes the popup without a choice
  connect(calendario_, &QCalendarWidget::activated, this, [this](const QDate& data) {
    close();
    emit escolhida(data);
  });
  connect(calendario_, &QCalendarWidget::clicked, this, [this](const QDate& data) {
    close();
    emit escolhida(data);
  });
}

void TCalendarioData::abre(const QWidget* campo, const QDate& data) {
  calendario_->setSelectedDate(data.isValid() ? data : agoraLocal().date());
  adjustSize();
  // below the field, moved up and in where the screen ends
  QPoint canto = campo->mapToGlobal(QPoint(0, campo->height()));
  if (const QScreen* tela = campo->screen()) {
    const QRect area = tela->availableGeometry();
    if (canto.y() + height() > area.bottom())
      canto.setY(campo->mapToGlobal(QPoint(0, 0)).y() - height());
    canto.setX(qBound(area.left(), canto.x(), qMax(area.left(), area.right() - width())));
    canto.setY(qMax(area.top(), canto.y()));
  }
  move(canto);
  show();
  calendario_->setFocus(Qt::PopupFocusReason);
}
