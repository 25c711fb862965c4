// An issued NF-e opened in the detailed calculator: the header, each item's inputs and, field by field of its
// ICMSUFDest group, what the note carries beside what the law gives and what the checker's rules said of it. A window
// shows it as it is, without running a rule of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UAchado.h"
#include "UCalculoDetalhado.h"
#include "UNota.h"
#include "UNotaDetalhada.h"
#include "URegras.h"
#include "UVigencias.h"

namespace nfe {

// One field of an item's group (or of the note's DIFAL totals). Figures are cents for values and ten-thousandths of a
// point for rates, as nota::camposGrupo() gives them.
struct TCampoAberto {
  std::string tag;                     // "vBCUFDest"...
  bool presente = false;               // the note has the field
  std::optional<std::int64_t> naNota;  // what the note carries: nullopt when absent or out of its layout type
  std::string textoNaNota;             // as written ("" when absent)
  std::optional<std::int64_t> pelaLei; // what the law gives under the method the note's base matches
  std::optional<std::int64_t> pelaLeiOutroMetodo; // likewise under the other method
  std::vector<TAchado> achados;                   // what the rules said of this field, in their order

  // The note's figure is another than the law's (a field absent or out of format has findings of its own when it
  // matters).
  bool difere(bool outroMetodo = false) const;
  // Marked in the window: it differs, or a rule said something of it.
  bool marcado(bool outroMetodo = false) const { return difere(outroMetodo) || !achados.empty(); }
};

struct TItemAberto {
  int nItem = 0;
  std::string cProd;
  std::string xProd;
  std::optional<int> origem; // orig, 0 to 8; nullopt when absent or not a digit
  // The item's inputs as the note carries them (a field absent or out of format as 0), its own pICMSUFDest and
  // pFCPUFDest: the calculator's row.
  nota::TItemDetalhado entrada;
  bool temGrupo = false;
  TSituacaoGrupo situacao = TSituacaoGrupo::naoSeAplica;
  // The group's nine fields in nota::camposGrupo() order, when the note has the group or the law asks for one (then the
  // note's side is absent); empty otherwise.
  std::vector<TCampoAberto> campos;
  std::vector<TAchado> achados; // the item's findings on no field of the group (694, 695...)
  nota::TMetodoBase metodoDaNota =
      nota::TMetodoBase::porFora;                   // the method the note's base matches (por fora when neither)
  bool baseCasaComAlgumMetodo = false;              // the base matches one of the methods within a cent
  std::optional<nota::TResultadoDetalhado> pelaLei; // the law's figures under metodoDaNota
  std::optional<nota::TResultadoDetalhado> pelaLeiOutroMetodo; // under the other method, from the same inputs
  nota::TRecusaDetalhada recusaOutroMetodo = nota::TRecusaDetalhada::nenhuma; // why the other method gives nothing

  nota::TMetodoBase outroMetodo() const;
  // The law's figures under metodo (one of the two above).
  const std::optional<nota::TResultadoDetalhado>& resultadoPelaLei(nota::TMetodoBase metodo) const;
  // The field of that tag, nullptr when the item does not list it.
  const TCampoAberto* campo(std::string_view tag) const;
  // Any field marked or any finding of the item's own.
  bool temMarca() const;
};

struct TNotaAberta {
  bool lida = false;
  // Why not, when not lida: the reader's reason (Portuguese, one line), and where (0 when about the whole document).
  std::string motivo;
  int linha = 0;
  int coluna = 0;
  std::string descricao; // the file ("pasta/nota.xml", "notas.zip:2026/nota.xml"), "" for bytes given directly

  std::string nNF;
  std::string serie;
  std::string chave;
  std::string ufEmitente;
  std::string ufDestino; // entrega/UF when the note has it, else the recipient's
  std::string ufDestinatario;
  TData emissao;
  bool autorizada = false;
  std::vector<TItemAberto> itens;
  std::vector<TAchado> achados;       // every finding, in the checker's order (the reader's, the items', the totals)
  std::vector<TAchado> achadosDaNota; // those of the note as a whole that belong to no listed field
  // vFCPUFDest, vICMSUFDest and vICMSUFRemet of ICMSTot as the note carries them, and the sums of the items' figures as
  // the law gives them (an item whose figures the law cannot have counts with its own).
  std::vector<TCampoAberto> totais;
  bool temRejeicao = false;
  bool temDivergencia = false;

  const TItemAberto* item(int nItem) const;
};

// Reads a document's bytes (at most maiorDocumento) and checks it with the dated rates. Anything that is not an NF-e
// (an event, an unreadable file) gives lida false and the reason.
TNotaAberta abreNota(std::string_view bytes, const TTabelaVigencias& vigencias);

// The same from a file, or from the entry of that name inside a zip (entradaZip). A zip named without an entry opens
// its only .xml; with several, listaEntradasZip gives them to choose from. The file is only read.
TNotaAberta abreArquivoNota(const std::filesystem::path& caminho, const std::string& entradaZip,
                            const TTabelaVigencias& vigencias);

// What the window says of a note it could not open: "Não foi possível ler a nota: <motivo> (linha L, coluna C)."
std::string textoNotaNaoLida(const TNotaAberta& nota);

// "Copiar campos corretos": the item's fields as the law gives them under metodo, in the "Copiar campos" form; "" when
// the law gives nothing for the item.
std::string textoCopiaCamposCorretos(const TItemAberto& item, nota::TMetodoBase metodo);

} // namespace nfe
