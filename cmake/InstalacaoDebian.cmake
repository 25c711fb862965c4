# How the program installs on Linux and the Debian package CPack builds from that (scripts/empacota.sh); its files
# are in pacote/debian/. The tables stay beside the executable, as the program looks for them there:
# /usr/lib/apuradorDifal holds them, the detailed calculator and the checker of issued notes; /usr/bin/apuradorDifal,
# /usr/bin/calculadoraDifal and /usr/bin/conferirDifal link to them and each program resolves its folder through the
# link. Included by cmake/Instalacao.cmake.
set(pastaDebian ${PROJECT_SOURCE_DIR}/pacote/debian)

set(APURADOR_MANTENEDOR "VORDAN <contato@vordan.example>" CACHE STRING "Maintainer of the Debian package")

# The desktop's id for the program: the maker's domain, taken from its home page, reversed.
string(REGEX REPLACE "^[A-Za-z]+://" "" dominio "${APURADOR_URL_PAGINA_INICIAL}")
string(REGEX REPLACE "[/:?#].*$" "" dominio "${dominio}")
string(REGEX REPLACE "^www\\." "" dominio "${dominio}")
string(TOLOWER "${dominio}" dominio)
string(REPLACE "-" "_" dominio "${dominio}")
if(NOT dominio MATCHES "^[a-z0-9_]+(\\.[a-z0-9_]+)+$")
  message(FATAL_ERROR "APURADOR_URL_PAGINA_INICIAL gives no domain for the desktop id: ${APURADOR_URL_PAGINA_INICIAL}")
endif()
string(REPLACE "." ";" partes "${dominio}")
list(REVERSE partes)
list(JOIN partes "." dominio)
# AppStream asks for a lower-case id.
set(APURADOR_ID_APP "${dominio}.apuradordifal")

string(REGEX REPLACE "/+$" "" pagina "${APURADOR_URL_PAGINA_INICIAL}")
set(APURADOR_URL_CAPTURA "${pagina}/apuradorDifal/janela-principal.png"
    CACHE STRING "Address where the maker publishes docs/janela-principal.png (the package's screenshot)")

# The release history is pacote/debian/changelog: its first entry gives the version's date and must name this version.
file(STRINGS ${pastaDebian}/changelog historico)
list(GET historico 0 primeira)
if(NOT primeira MATCHES "^apuradordifal \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "pacote/debian/changelog does not begin with version ${PROJECT_VERSION}: ${primeira}")
endif()
foreach(linha IN LISTS historico)
  if(linha MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(dia ${CMAKE_MATCH_1})
    set(mes ${CMAKE_MATCH_2})
    set(ano ${CMAKE_MATCH_3})
    break()
  endif()
endforeach()
set(meses Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND meses "${mes}" indiceMes)
if(NOT DEFINED dia OR indiceMes LESS 0)
  message(FATAL_ERROR "pacote/debian/changelog: the first entry has no date line")
endif()
math(EXPR mes "${indiceMes} + 1" OUTPUT_FORMAT DECIMAL)
if(mes LESS 10)
  set(mes "0${mes}")
endif()
if(dia LESS 10)
  set(dia "0${dia}")
endif()
set(APURADOR_DATA_VERSAO "${ano}-${mes}-${dia}")

# The screenshot's size, from the PNG header (width and height are the big-endian words at bytes 16 and 20).
file(READ ${PROJECT_SOURCE_DIR}/docs/janela-principal.png cabecalho OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${cabecalho}" 0 8 largura)
string(SUBSTRING "${cabecalho}" 8 8 altura)
math(EXPR APURADOR_LARGURA_CAPTURA "0x${largura}" OUTPUT_FORMAT DECIMAL)
math(EXPR APURADOR_ALTURA_CAPTURA "0x${altura}" OUTPUT_FORMAT DECIMAL)

configure_file(${pastaDebian}/apuradorDifal.desktop.in ${pastaPacote}/${APURADOR_ID_APP}.desktop @ONLY)
# The calculator's own menu entry, under an id of its own beside the program's.
set(APURADOR_ID_CALCULADORA "${APURADOR_ID_APP}.calculadora")
configure_file(${pastaDebian}/calculadoraDifal.desktop.in ${pastaPacote}/${APURADOR_ID_CALCULADORA}.desktop @ONLY)
configure_file(${pastaDebian}/apuradorDifal.metainfo.xml.in ${pastaPacote}/${APURADOR_ID_APP}.metainfo.xml
               @ONLY)
configure_file(${pastaDebian}/apuradorDifal.1.in ${pastaPacote}/apuradorDifal.1 @ONLY)
configure_file(${pastaDebian}/conferirDifal.1.in ${pastaPacote}/conferirDifal.1 @ONLY)
configure_file(${pastaDebian}/copyright.in ${pastaPacote}/copyright @ONLY)

# Debian wants the man page and the changelog compressed, without a time stamp, at the highest level.
find_program(GZIP_APURADOR gzip REQUIRED)
add_custom_command(
  OUTPUT ${pastaPacote}/apuradorDifal.1.gz ${pastaPacote}/changelog.gz ${pastaPacote}/conferirDifal.1.gz
  COMMAND ${GZIP_APURADOR} -9nc ${pastaPacote}/apuradorDifal.1 > ${pastaPacote}/apuradorDifal.1.gz
  COMMAND ${GZIP_APURADOR} -9nc ${pastaPacote}/conferirDifal.1 > ${pastaPacote}/conferirDifal.1.gz
  COMMAND ${GZIP_APURADOR} -9nc ${pastaDebian}/changelog > ${pastaPacote}/changelog.gz
  DEPENDS ${pastaPacote}/apuradorDifal.1 ${pastaPacote}/conferirDifal.1 ${pastaDebian}/changelog
  VERBATIM)
add_custom_target(arquivosPacote ALL DEPENDS ${pastaPacote}/apuradorDifal.1.gz ${pastaPacote}/changelog.gz)

# The links /usr/bin/apuradorDifal and /usr/bin/calculadoraDifal, relative as Debian asks for links inside /usr; the
# calculator's man page is the program's, which has a section for it.
file(CREATE_LINK ../lib/apuradorDifal/apuradorDifal ${pastaPacote}/apuradorDifal SYMBOLIC)
file(CREATE_LINK ../lib/apuradorDifal/calculadoraDifal ${pastaPacote}/calculadoraDifal SYMBOLIC)
file(CREATE_LINK ../lib/apuradorDifal/conferirDifal ${pastaPacote}/conferirDifal SYMBOLIC)
file(CREATE_LINK apuradorDifal.1.gz ${pastaPacote}/calculadoraDifal.1.gz SYMBOLIC)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(leitura OWNER_READ GROUP_READ WORLD_READ)
set(pastaPrograma lib/apuradorDifal)
set(pastaDoc share/doc/apuradordifal)

install(TARGETS apuradorDifal calculadoraDifal conferirDifal RUNTIME DESTINATION ${pastaPrograma}
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The compiler's version notes are of no use in the package (Debian's own packages drop them too).
if(CMAKE_OBJCOPY)
  foreach(programa apuradorDifal calculadoraDifal conferirDifal)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pastaPrograma}/${programa}\")")
  endforeach()
endif()
# Read-only for everyone: the program never writes them.
install(FILES ${APURADOR_ARQUIVOS_TABELAS} DESTINATION ${pastaPrograma} PERMISSIONS ${leitura})
install(FILES ${pastaPacote}/apuradorDifal ${pastaPacote}/calculadoraDifal ${pastaPacote}/conferirDifal
        DESTINATION bin)
install(FILES ${pastaPacote}/${APURADOR_ID_APP}.desktop ${pastaPacote}/${APURADOR_ID_CALCULADORA}.desktop
        DESTINATION share/applications PERMISSIONS ${leitura} OWNER_WRITE)
install(FILES ${pastaPacote}/${APURADOR_ID_APP}.metainfo.xml DESTINATION share/metainfo
        PERMISSIONS ${leitura} OWNER_WRITE)
foreach(tamanho 16 32 48 64 128)
  install(FILES ${PROJECT_SOURCE_DIR}/ui/imagens/icone${tamanho}.png
          DESTINATION share/icons/hicolor/${tamanho}x${tamanho}/apps RENAME ${APURADOR_ID_APP}.png
          PERMISSIONS ${leitura} OWNER_WRITE)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/ui/imagens/icone.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${APURADOR_ID_APP}.svg PERMISSIONS ${leitura} OWNER_WRITE)
install(FILES ${pastaPacote}/apuradorDifal.1.gz DESTINATION share/man/man1 PERMISSIONS ${leitura} OWNER_WRITE)
install(FILES ${pastaPacote}/calculadoraDifal.1.gz DESTINATION share/man/man1)
install(FILES ${pastaPacote}/conferirDifal.1.gz DESTINATION share/man/man1 PERMISSIONS ${leitura} OWNER_WRITE)
install(FILES ${pastaPacote}/copyright ${pastaPacote}/changelog.gz DESTINATION ${pastaDoc}
        PERMISSIONS ${leitura} OWNER_WRITE)
install(FILES ${pastaDebian}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME apuradordifal PERMISSIONS ${leitura} OWNER_WRITE)

# The Debian package. Debian package names are lower case; the file keeps the program's name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME apuradordifal)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${APURADOR_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${APURADOR_MANTENEDOR}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arquitetura OUTPUT_STRIP_TRAILING_WHITESPACE)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${arquitetura})
set(CPACK_DEBIAN_FILE_NAME "apuradorDifal_${PROJECT_VERSION}_${arquitetura}.deb")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${APURADOR_URL_PAGINA_INICIAL}")
# The libraries come from the binary; the fonts the window's layout is measured in are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary first; the text follows, in English, then in Portuguese.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "For an interstate sale of goods to a final consumer who pays no ICMS, this
desktop tool shows how the ICMS rate difference (DIFAL) is shared between the
sender state and the destination state of Brazil: the base, the rates, the
poverty fund (FCP) amount, each state's share and the invoice total.
A second program, calculadoraDifal, gives every field of the NF-e's ICMSUFDest
group (freight, insurance, other costs, IPI and discount in the base, the 4%
rate of imported goods, the por fora or por dentro base), ready to copy.
A third, conferirDifal, checks those fields in issued NF-e files (XML files,
folders and zips) on the command line against the validation rules and the
rates of the issue date, and adds up the DIFAL owed to each destination state.

Partilha do diferencial de alíquotas do ICMS (DIFAL) entre duas UFs: numa
venda interestadual de mercadoria a consumidor final não contribuinte do ICMS,
a ferramenta mostra a base de cálculo, as alíquotas, o valor do FCP, a parte
de cada UF e o total da NF-e. Um segundo programa, calculadoraDifal, dá todos
os campos do grupo ICMSUFDest da NF-e (frete, seguro, outras despesas, IPI e
desconto na base, a alíquota de 4% dos importados, a base por fora ou por
dentro), prontos para copiar. Um terceiro, conferirDifal, confere na linha de
comando esses campos nas NF-e emitidas (arquivos XML, pastas e .zip) pelas
regras de validação e pelas alíquotas da data de emissão, e soma o DIFAL
devido a cada UF de destino.")
