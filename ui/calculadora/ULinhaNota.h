// What the checker's window keeps of one input: the few fields its row shows, never the note itself, so that a run of
// a hundred thousand notes holds rows and not notes.
#pragma once

#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace nfe {
struct TResultadoEntrada;
}

enum class TSituacaoNota { semAchados, aviso, divergencia, rejeicao, cancelada, ilegivel, evento };

// "Sem achados", "Aviso", "Divergência", "Rejeição", "Cancelada", "Ilegível", "Evento".
QString textoSituacao(TSituacaoNota situacao);

struct TLinhaNota {
  TSituacaoNota situacao = TSituacaoNota::ilegivel;
  QString pasta;          // the file's folder with a final '/', shared by the rows of one folder
  QString nome;           // the file's name
  int inicioMostrado = 0; // where the part of pasta shown starts: past the folder chosen, or at its end
  QString entradaZip;     // "" for a plain file
  QString numero;         // nNF
  std::int32_t data = 0;  // the date of issue as AAAAMMDD; 0 when the note has none
  QString ufEmitente;
  QString ufDestino; // entrega/UF when the note has it, else the recipient's
  int itens = -1;    // -1 where there is no note
  // The note's sums as it carries them and as the law gives them (a checked note only).
  std::optional<std::int64_t> difalNota, difalLei, fcpNota, fcpLei;
  QString detalhe; // the reason of an unreadable input, or what an event or a cancelled note is

  // The whole path, '/' between folders.
  QString arquivo() const { return pasta + nome; }
  // "sub/nota.xml" below the folder chosen, or "notas.zip › 2026/nota.xml" for a zip entry.
  QString descricao() const;
};

// Makes rows of results, sharing the texts that repeat (folders, states) between rows. The folders chosen give the
// part of each path that is shown.
class TFabricaLinhas {
public:
  explicit TFabricaLinhas(std::vector<QString> pastasEscolhidas);
  TLinhaNota linha(const nfe::TResultadoEntrada& resultado);

private:
  QString compartilhado(const QString& texto);

  std::vector<QString> pastas_; // each with a final '/'
  QSet<QString> textos_;        // the short texts seen (states), shared by every row that has them
  QString ultimaPasta_;
  int ultimoInicio_ = 0;
};
