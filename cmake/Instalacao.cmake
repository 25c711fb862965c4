# Installing, and every release file, made one way: CPack packs what the install rules put in place.
#   Linux:   the Debian package (cmake/InstalacaoDebian.cmake, files in pacote/debian/; scripts/empacota.sh)
#   Windows: the portable zip and the MSI (cmake/InstalacaoWindows.cmake, files in pacote/windows/; the target
#            pacoteWindows, run by scripts/compila-windows.sh)
if(NOT TARGET apuradorDifal OR NOT (WIN32 OR CMAKE_SYSTEM_NAME STREQUAL "Linux"))
  return()
endif()

set(APURADOR_FABRICANTE VORDAN)
# Generated files of the packages.
set(pastaPacote ${CMAKE_BINARY_DIR}/pacote)

set(CPACK_PACKAGE_VENDOR ${APURADOR_FABRICANTE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ICMS rate difference (DIFAL) sharing between two states")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  include(cmake/InstalacaoWindows.cmake)
else()
  include(cmake/InstalacaoDebian.cmake)
endif()

# A package whose tables open with the placeholder password protects nothing: say so where it cannot be missed.
if(APURADOR_SENHA_TABELAS STREQUAL APURADOR_SENHA_PROVISORIA)
  file(WRITE ${pastaPacote}/senha-provisoria "")
  set(CPACK_APURADOR_SENHA_PROVISORIA ON)
else()
  file(REMOVE ${pastaPacote}/senha-provisoria)
  set(CPACK_APURADOR_SENHA_PROVISORIA OFF)
endif()
if(WIN32)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackWindows.cmake)
elseif(CPACK_APURADOR_SENHA_PROVISORIA)
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/AvisoSenhaProvisoria.cmake)
endif()
include(CPack)
