// Writes NF-e files for the checker: the project's fixture set, or a reproducible corpus of any size for the
// benchmarks, and zips a folder of them.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "UCorpusNFe.h"
#include "UGeradorNFe.h"
#include "UGravaZip.h"

namespace fs = std::filesystem;

namespace {

int usoIncorreto() {
  std::cerr << "Uso:\n"
               "  geraNFe casos PASTA\n"
               "      escreve os casos nomeados (um por regra, com e sem falha), os zips e casos.csv\n"
               "  geraNFe corpus PASTA N [--semente S] [--itens MIN-MAX] [--por-pasta P]\n"
               "                         [--uma-falha-em F] [--um-cancelamento-em C]\n"
               "      escreve N notas sorteadas a partir da semente S (padrão 1), de MIN a MAX itens (1-50),\n"
               "      P arquivos por subpasta (1000; 0 para uma pasta só); cerca de uma nota em F com falha (50)\n"
               "      e uma em C cancelada (200; 0 para nenhuma)\n"
               "  geraNFe zipa PASTA ARQUIVO.zip\n"
               "      junta num zip os arquivos de PASTA e de suas subpastas\n";
  return 2;
}

std::optional<std::int64_t> inteiro(std::string_view texto) {
  std::int64_t valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size() || valor < 0) {
    return std::nullopt;
  }
  return valor;
}

void gravaArquivo(const fs::path& caminho, const std::string& conteudo) {
  fs::create_directories(caminho.parent_path());
  std::ofstream saida(caminho, std::ios::binary | std::ios::trunc);
  saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  saida.close();
  if (!saida) {
    throw std::runtime_error("não foi possível escrever " + caminho.string());
  }
}

int casos(const fs::path& pasta) {
  std::map<std::string, std::vector<gerador::TDocumentoGerado>> zips;
  int arquivos = 0;
  for (gerador::TDocumentoGerado& d : gerador::documentosDosCasos()) {
    if (d.zip.empty()) {
      gravaArquivo(pasta / d.caminho, d.conteudo);
      ++arquivos;
    } else {
      zips[d.zip].push_back(std::move(d));
    }
  }
  for (const auto& [nome, documentos] : zips) {
    fs::create_directories(pasta);
    gerador::TGravaZip zip(pasta / nome);
    for (const gerador::TDocumentoGerado& d : documentos) {
      zip.acrescenta(d.caminho, d.conteudo);
    }
    zip.fecha();
    ++arquivos;
  }
  std::cout << arquivos << " arquivos em " << pasta.string() << '\n';
  return 0;
}

int corpus(const fs::path& pasta, std::int64_t notas, const std::vector<std::string_view>& opcoes) {
  gerador::TOpcoesCorpus o;
  o.notas = notas;
  for (std::size_t i = 0; i < opcoes.size(); i += 2) {
    if (i + 1 >= opcoes.size()) {
      return usoIncorreto();
    }
    const std::string_view nome = opcoes[i];
    const std::string_view valor = opcoes[i + 1];
    if (nome == "--itens") {
      const std::size_t traco = valor.find('-');
      const auto minimo = inteiro(valor.substr(0, traco));
      const auto maximo = traco == std::string_view::npos ? minimo : inteiro(valor.substr(traco + 1));
      if (!minimo || !maximo) {
        return usoIncorreto();
      }
      o.itensMinimo = static_cast<int>(*minimo);
      o.itensMaximo = static_cast<int>(*maximo);
      continue;
    }
    const auto numero = inteiro(valor);
    if (!numero) {
      return usoIncorreto();
    }
    if (nome == "--semente") {
      o.semente = static_cast<std::uint64_t>(*numero);
    } else if (nome == "--por-pasta") {
      o.porPasta = *numero;
    } else if (nome == "--uma-falha-em") {
      o.umaFalhaEm = *numero;
    } else if (nome == "--um-cancelamento-em") {
      o.umCancelamentoEm = *numero;
    } else {
      return usoIncorreto();
    }
  }
  std::int64_t arquivos = 0;
  std::uintmax_t bytes = 0;
  gerador::geraCorpus(o, [&](gerador::TDocumentoGerado&& d) {
    gravaArquivo(pasta / d.caminho, d.conteudo);
    ++arquivos;
    bytes += d.conteudo.size();
  });
  std::cout << notas << " notas, " << arquivos << " arquivos, " << bytes / (1024 * 1024) << " MB em " << pasta.string()
            << '\n';
  return 0;
}

int zipa(const fs::path& pasta, const fs::path& arquivo) {
  std::vector<fs::path> arquivos;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(pasta)) {
    if (e.is_regular_file()) {
      arquivos.push_back(e.path());
    }
  }
  std::sort(arquivos.begin(), arquivos.end());
  gerador::TGravaZip zip(arquivo);
  for (const fs::path& caminho : arquivos) {
    std::ifstream entrada(caminho, std::ios::binary);
    const std::string conteudo((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    zip.acrescenta(fs::relative(caminho, pasta).generic_string(), conteudo);
  }
  zip.fecha();
  std::cout << arquivos.size() << " arquivos em " << arquivo.string() << '\n';
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "casos") {
      return casos(args[1]);
    }
    if (args.size() >= 3 && args[0] == "corpus") {
      const auto notas = inteiro(args[2]);
      if (!notas) {
        return usoIncorreto();
      }
      return corpus(args[1], *notas, {args.begin() + 3, args.end()});
    }
    if (args.size() == 3 && args[0] == "zipa") {
      return zipa(args[1], args[2]);
    }
  } catch (const std::exception& erro) {
    std::cerr << "geraNFe: " << erro.what() << '\n';
    return 1;
  }
  return usoIncorreto();
}
