#include "UOpcoesConferir.h"

#include <charconv>
#include <string_view>

namespace {
// The most threads one may ask for: beyond this, a typo.
constexpr int maximoTarefas = 1024;

bool comeca(std::string_view texto, std::string_view inicio) {
  return texto.substr(0, inicio.size()) == inicio;
}

// A report named like the inputs would replace a note, or be read as one by the next run.
bool nomeDeEntrada(std::string_view nome) {
  std::string fim(nome.substr(nome.size() >= 4 ? nome.size() - 4 : 0));
  for (char& c : fim)
    c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return fim == ".xml" || fim == ".zip";
}
} // namespace

TLeituraOpcoes leOpcoesConferir(const std::vector<std::string>& argumentos) {
  TLeituraOpcoes leitura;
  TOpcoesConferir& opcoes = leitura.opcoes;
  const auto falha = [&](std::string erro) {
    leitura.erro = std::move(erro);
    return leitura;
  };
  bool soCaminhos = false;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& argumento = argumentos[i];
    if (soCaminhos || argumento.empty() || argumento[0] != '-') {
      if (argumento.empty())
        return falha("um caminho vazio foi dado");
      opcoes.caminhos.push_back(argumento);
      continue;
    }
    // The value of an option: "--opcao=valor", or the next argument.
    const auto valor = [&](std::string_view nome, std::string& destino) -> bool {
      if (argumento.size() > nome.size() && argumento[nome.size()] == '=') {
        destino = argumento.substr(nome.size() + 1);
      } else if (i + 1 < argumentos.size()) {
        destino = argumentos[++i];
      } else {
        return false;
      }
      return true;
    };
    const auto eh = [&](std::string_view nome) {
      return argumento == nome || (comeca(argumento, nome) && argumento.size() > nome.size() &&
                                   argumento[nome.size()] == '=' && comeca(nome, "--"));
    };
    if (argumento == "--") {
      soCaminhos = true;
    } else if (argumento == "-h" || argumento == "--help" || argumento == "--ajuda") {
      opcoes.ajuda = true;
    } else if (argumento == "--versao" || argumento == "--version") {
      opcoes.versao = true;
    } else if (argumento == "--json") {
      opcoes.json = true;
    } else if (argumento == "--campos") {
      opcoes.campos = true;
    } else if (eh("--relatorio") || eh("--apuracao")) {
      const bool relatorio = eh("--relatorio");
      const std::string_view nome = relatorio ? "--relatorio" : "--apuracao";
      std::optional<std::string>& destino = relatorio ? opcoes.relatorio : opcoes.apuracao;
      std::string arquivo;
      if (!valor(nome, arquivo) || arquivo.empty())
        return falha("a opção " + std::string(nome) + " pede o nome do arquivo");
      if (destino)
        return falha("a opção " + std::string(nome) + " foi dada duas vezes");
      if (nomeDeEntrada(arquivo))
        return falha("o arquivo de " + std::string(nome) + " não pode ser .xml nem .zip, como as notas: \"" + arquivo +
                     "\"");
      destino = arquivo;
    } else if (comeca(argumento, "-j") || eh("--tarefas")) {
      std::string numero;
      if (comeca(argumento, "-j") && argumento.size() > 2)
        numero = argumento.substr(2);
      else if (!valor(comeca(argumento, "-j") ? "-j" : "--tarefas", numero))
        return falha("a opção " + argumento.substr(0, argumento.find('=')) + " pede o número de tarefas");
      int n = 0;
      const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), n);
      if (erro != std::errc() || fim != numero.data() + numero.size() || n < 1 || n > maximoTarefas)
        return falha("número de tarefas inválido: \"" + numero + "\" (de 1 a " + std::to_string(maximoTarefas) + ")");
      opcoes.tarefas = n;
    } else {
      return falha("opção desconhecida: " + argumento);
    }
  }
  if (opcoes.ajuda || opcoes.versao)
    return leitura;
  if (opcoes.caminhos.empty())
    return falha("nenhum arquivo, pasta ou .zip a conferir");
  if (opcoes.relatorio && opcoes.apuracao && *opcoes.relatorio == *opcoes.apuracao)
    return falha("--relatorio e --apuracao pedem o mesmo arquivo");
  if (opcoes.campos && opcoes.json)
    return falha("--campos não combina com --json (os campos vão na listagem de texto)");
  return leitura;
}

std::string textoAjuda() {
  return R"(Uso: conferirDifal [opções] CAMINHO...

Confere as NF-e emitidas (modelo 55, leiaute 4.00) nos campos do DIFAL: o grupo
ICMSUFDest de cada item e os totais, contra as regras de validação da NF-e
(rejeições 694 a 699, 793, 798 a 800), a fórmula da lei (815 e 816) e as
alíquotas em vigor na data de emissão; e soma o DIFAL devido a cada UF de
destino. Nada é lido da rede nem gravado além dos relatórios pedidos.

CAMINHO é um arquivo .xml, uma pasta (com as subpastas: os arquivos .xml e .zip)
ou um arquivo .zip com os .xml dentro. Um evento de cancelamento entre as
entradas marca a sua nota como cancelada: ela é listada e fica fora da apuração.

Na saída padrão: uma linha por entrada que tem o que dizer (ilegível,
cancelada, evento, nota com achados, e cada achado numa linha), depois o resumo
e a apuração por UF de destino e mês de emissão: o vICMSUFDest, o vFCPUFDest e
o vICMSUFRemet como as notas trazem e como a lei dá. Um achado é uma rejeição
(uma regra em vigor rejeitaria a nota), uma divergência (o valor não é o da
fórmula da lei, mas nenhuma regra em vigor o rejeita) ou um aviso (vale olhar,
pode estar certo).

Opções:
  --relatorio ARQUIVO.csv  grava uma planilha com uma linha por achado e uma
                           por entrada ilegível
  --apuracao ARQUIVO.csv   grava a apuração por UF de destino e mês
  --json                   na saída padrão, só os achados, as entradas
                           ilegíveis e as notas canceladas, em JSON Lines (um
                           objeto por linha, números como texto com ponto); o
                           resumo vai para a saída de erros
  --campos                 depois dos achados de uma nota, os campos de cada
                           item com achado como a lei os dá, no formato do
                           "Copiar campos" da calculadora
  -j N, --tarefas N        usa N núcleos (o padrão é usar todos)
  -h, --help               mostra esta ajuda e termina
  --versao                 mostra a versão e termina

As planilhas abrem com dois cliques numa planilha em português: UTF-8 com BOM,
";" entre os campos, vírgula decimal. Cada relatório é gravado num arquivo
temporário na pasta dele e só no fim toma o nome pedido: uma execução
interrompida não deixa relatório pela metade, e um arquivo que já existe só é
substituído então.

As alíquotas por data vêm da tabela TabVigenciaUFDest.db, na pasta do programa;
sem ela a conferência roda sem comparar as alíquotas, e avisa.

O progresso aparece na saída de erros quando ela é um terminal e a conferência
passa de um segundo.

Status de saída:
  0    nenhuma nota com rejeição ou divergência
  1    alguma nota com rejeição ou divergência
  2    erro de uso, nenhuma entrada pôde ser lida, ou um relatório não pôde ser
       gravado
  130  interrompida (Ctrl+C): nenhum relatório é gravado
)";
}
