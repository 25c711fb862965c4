// A calendar that drops below a date field and hands back the day picked: a convenience beside the field, which
// stays the one place where the date is typed and read.
#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;

class TCalendarioData : public QWidget {
  Q_OBJECT
public:
  explicit TCalendarioData(QWidget* dono);

  // Shows the calendar under campo on data (today's date when data is invalid), with the keyboard in it.
  void abre(const QWidget* campo, const QDate& data);

signals:
  void escolhida(const QDate& data);

private:
  QCalendarWidget* calendario_;
};
