# Makes the MSI with wixl, in script mode: cmake -DCONFIGURACAO=<build>/pacote/msi.cmake -DORIGEM=<folder>
#   -DVERSAO=<x.y.z> -DSAIDA=<file.msi> -P GeraMsi.cmake
# ORIGEM holds the three programs and the three tables as they ship.
# CONFIGURACAO is written by the build (cmake/InstalacaoWindows.cmake): wixl, the sources, the maker, the UpgradeCode.
# Called by CPack (cmake/CPackMsi.cmake) and by the installer's test, which builds older versions with it.
foreach(variavel CONFIGURACAO ORIGEM VERSAO SAIDA)
  if(NOT DEFINED ${variavel})
    message(FATAL_ERROR "GeraMsi.cmake: ${variavel} not given")
  endif()
endforeach()
include(${CONFIGURACAO})

# One ProductCode per version, derived from the UpgradeCode: a second build of a version is the same product, so
# Windows never lists it twice.
string(UUID codigoProduto NAMESPACE ${MSI_CODIGO_ATUALIZACAO} NAME "apuradorDifal ${VERSAO}" TYPE SHA1 UPPER)

# A component without Win64="yes" would be written to the 32-bit registry and folders: none may lack it.
file(READ ${MSI_FONTES}/apuradorDifal.wxs wxs)
string(REGEX MATCHALL "<Component [^>]*>" componentes "${wxs}")
foreach(componente IN LISTS componentes)
  if(NOT componente MATCHES "Win64=\"yes\"")
    message(FATAL_ERROR "apuradorDifal.wxs: a component without Win64=\"yes\": ${componente}")
  endif()
endforeach()

# wixl finds sources relative to the .wxs and refuses absolute paths: the .wxs, the icon and the script are copied
# into a work folder, and the programs named relative to it.
get_filename_component(SAIDA ${SAIDA} ABSOLUTE)
get_filename_component(ORIGEM ${ORIGEM} ABSOLUTE)
set(obra ${SAIDA}.obra)
file(REMOVE_RECURSE ${obra})
file(MAKE_DIRECTORY ${obra})
file(COPY ${MSI_FONTES}/apuradorDifal.wxs ${MSI_FONTES}/programaAberto.js ${MSI_ICONE} DESTINATION ${obra})
file(RELATIVE_PATH origemRelativa ${obra} ${ORIGEM})

set(definicoes
  -D Versao=${VERSAO} -D CodigoProduto=${codigoProduto} -D CodigoAtualizacao=${MSI_CODIGO_ATUALIZACAO}
  -D Fabricante=${MSI_FABRICANTE} -D PaginaInicial=${MSI_PAGINA_INICIAL} -D Origem=${origemRelativa})
list(GET MSI_TABELAS 0 tabelaFCP)
list(GET MSI_TABELAS 1 tabelaICMS)
list(GET MSI_TABELAS 2 tabelaVigencia)
list(APPEND definicoes -D TabelaFCP=${tabelaFCP} -D TabelaICMS=${tabelaICMS} -D TabelaVigencia=${tabelaVigencia})
foreach(arquivo apuradorDifal.exe calculadoraDifal.exe conferirDifal.exe ${MSI_TABELAS})
  if(NOT EXISTS ${ORIGEM}/${arquivo})
    message(FATAL_ERROR "GeraMsi.cmake: ${ORIGEM}/${arquivo} is missing")
  endif()
endforeach()

# An attribute wixl does not know is only a warning: made fatal, so that it cannot be silently ignored.
file(REMOVE ${SAIDA})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env G_DEBUG=fatal-warnings ${MSI_WIXL} --arch x64 ${definicoes} -o ${SAIDA}
          apuradorDifal.wxs
  WORKING_DIRECTORY ${obra}
  RESULT_VARIABLE resultado
  OUTPUT_VARIABLE saida
  ERROR_VARIABLE saida)
# wixl says "unimplemented" for each table it leaves empty, which is not a fault.
string(REGEX REPLACE "[^\n]*builder.vala:[0-9]+: unimplemented\n?" "" saida "${saida}")
if(NOT resultado EQUAL 0 OR NOT EXISTS ${SAIDA})
  message(FATAL_ERROR "wixl falhou (${resultado}):\n${saida}")
endif()
if(NOT saida STREQUAL "")
  message(STATUS "wixl: ${saida}")
endif()
file(REMOVE_RECURSE ${obra})
