# The Windows release files, both made by `cpack` in the build folder (the target pacoteWindows):
#   apuradorDifal-<version>-windows-x64.zip  the portable form: the programs, the two tables, LEIAME.txt
#   apuradorDifal-<version>-windows-x64.msi  per-machine install into Program Files (wixl through CPack's External
#                                            generator: cmake/CPackMsi.cmake, cmake/GeraMsi.cmake)
# With a code-signing certificate given (APURADOR_CERTIFICADO, see pacote/windows/assina.sh) the programs are signed
# before they are packed (cmake/CPackAssina.cmake), and the MSI once made. Included by cmake/Instalacao.cmake.
set(pastaWindows ${PROJECT_SOURCE_DIR}/pacote/windows)
find_program(APURADOR_WIXL wixl)
if(NOT APURADOR_WIXL)
  message(STATUS "wixl not found: the MSI cannot be made (Debian package wixl)")
endif()
# Never changes: it ties every version of the MSI together, for upgrades.
set(APURADOR_CODIGO_ATUALIZACAO 58524BA4-0D3A-4D84-86D0-3EA655D30CEB)

# The programs that ship: the tool, the detailed calculator and the checker of issued notes (a console program).
set(programas apuradorDifal calculadoraDifal conferirDifal)

# Installed flat, as the zip holds them and the MSI takes them: the programs look for the tables beside themselves.
install(TARGETS ${programas} RUNTIME DESTINATION .)
install(FILES ${APURADOR_ARQUIVOS_TABELAS} DESTINATION .)
# The zip's notes, in Windows' line ends; the MSI leaves them out (they tell how to unzip).
configure_file(${pastaWindows}/LEIAME.txt ${pastaPacote}/LEIAME.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${pastaPacote}/LEIAME.txt DESTINATION .)

# What cmake/GeraMsi.cmake needs besides the staged files and the version (the installer's test uses it too).
set(APURADOR_CONFIGURACAO_MSI ${pastaPacote}/msi.cmake)
file(CONFIGURE OUTPUT ${APURADOR_CONFIGURACAO_MSI} CONTENT [[
set(MSI_WIXL "@APURADOR_WIXL@")
set(MSI_FONTES "@pastaWindows@")
set(MSI_ICONE "@PROJECT_SOURCE_DIR@/ui/imagens/apuradorDifal.ico")
set(MSI_TABELAS "@APURADOR_TABELAS@")
set(MSI_FABRICANTE "@APURADOR_FABRICANTE@")
set(MSI_PAGINA_INICIAL "@APURADOR_URL_PAGINA_INICIAL@")
set(MSI_CODIGO_ATUALIZACAO "@APURADOR_CODIGO_ATUALIZACAO@")
]] @ONLY)

set(CPACK_PACKAGE_NAME apuradorDifal)
set(CPACK_PACKAGE_FILE_NAME apuradorDifal-${PROJECT_VERSION}-windows-x64)
# The release files, without their extension (.zip, .msi), for the installer's test.
set(APURADOR_PACOTE_WINDOWS ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_FILE_NAME})
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
if(APURADOR_WIXL)
  list(APPEND CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/CPackMsi.cmake)
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/CPackAssina.cmake)
# Read by the CPack scripts (CPack hands them every CPACK_ variable).
set(CPACK_APURADOR_CONFIGURACAO_MSI ${APURADOR_CONFIGURACAO_MSI})
set(CPACK_APURADOR_GERA_MSI ${PROJECT_SOURCE_DIR}/cmake/GeraMsi.cmake)
set(CPACK_APURADOR_ASSINA ${pastaWindows}/assina.sh)
set(CPACK_APURADOR_PAGINA_INICIAL ${APURADOR_URL_PAGINA_INICIAL})
set(CPACK_APURADOR_PROGRAMAS)
foreach(programa IN LISTS programas)
  list(APPEND CPACK_APURADOR_PROGRAMAS ${APURADOR_PASTA_PROGRAMA}/${programa}.exe)
endforeach()

add_custom_target(pacoteWindows
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Empacotando o zip e o MSI"
  USES_TERMINAL
  VERBATIM)
add_dependencies(pacoteWindows ${programas} tabelasAliquotas)
