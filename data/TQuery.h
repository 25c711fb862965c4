// A one-table SQL query of the table engine: bound parameters, a read-only copy of the rows.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

class TParam {
public:
  void setAsString(const QString& valor) { valor_ = valor; }
  const QVariant& valor() const { return valor_; }

private:
  QVariant valor_;
};

class TField {
public:
  explicit TField(QVariant valor) : valor_(std::move(valor)) {}
  double AsFloat() const; // NULL reads 0
  QString AsString() const;

private:
  QVariant valor_;
};

class TQuery : public QObject {
public:
  explicit TQuery(QObject* owner);
  ~TQuery() override;

  // The folder that holds the table files (not an alias).
  QString DatabaseName;

  // The statement: setting it declares its ":name" parameters and drops earlier bindings.
  void setSQL(const QString& texto);
  QString SQL() const;
  TParam& ParamByName(const QString& nome); // throws EDBEngineError for an undeclared name

  void Open(); // runs the statement; the result stands on its first row
  void Close();
  bool Active() const;
  int RecordCount() const;                       // -1 when not known
  TField FieldByName(const QString& nome) const; // the current row's field; throws EDBEngineError when missing

private:
  struct TEstado;
  std::unique_ptr<TEstado> estado_;
};
