// The table engine's error: its code and its message lines (description first, then context such as the file).
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

class EDBEngineError : public std::runtime_error {
public:
  EDBEngineError(int codigo, const QStringList& linhas);
  int codigo() const { return codigo_; }
  const QStringList& linhas() const { return linhas_; }
  // The distinct non-empty lines, one per line; "Database engine error $XXXX" when there are none.
  QString mensagem() const;

private:
  int codigo_;
  QStringList linhas_;
};

// The engine could not be started (library missing, cipher not available, ...).
inline constexpr int codigoErroInicializacao = 0x2108;

// The engine's own error codes.
inline constexpr int codigoTabelaInexistente = 0x2A01;
inline constexpr int codigoSenhaInvalida = 0x2A02;
inline constexpr int codigoInstrucaoNaoSuportada = 0x2A03;
inline constexpr int codigoCampoInexistente = 0x2A04;
inline constexpr int codigoParametroInexistente = 0x2A05;
inline constexpr int codigoConsultaFechada = 0x2A06;
inline constexpr int codigoValorNaoNumerico = 0x2A07;
inline constexpr int codigoNomeAmbiguo = 0x2A08;
inline constexpr int codigoParametroSemValor = 0x2A09;
inline constexpr int codigoPastaInvalida = 0x2A0A;
inline constexpr int codigoAliquotaInvalida = 0x2A0B; // a rate that no real table holds
// An error reported by SQLCipher itself: this base plus its primary result code.
inline constexpr int codigoBaseSqlCipher = 0x2B00;

// "$2108": the code in at least four upper-case hex digits.
QString codigoHexadecimal(int codigo);
