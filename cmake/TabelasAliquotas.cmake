# The rate tables' file names, read from the header that names them for the program, so that the build (the table
# tool's outputs, the packages) and the program never disagree: the two tables the specified tool reads, then the
# dated rows. Sets APURADOR_TABELAS (the names, in the header's order) and APURADOR_ARQUIVOS_TABELAS (the files
# beside the executable).
file(STRINGS ${PROJECT_SOURCE_DIR}/data/UTabelasAliquotas.h linhas REGEX "^inline const QString arquivo[A-Za-z]+ = ")
set(APURADOR_TABELAS)
foreach(linha IN LISTS linhas)
  if(linha MATCHES "QStringLiteral\\(\"([A-Za-z0-9_]+\\.db)\"\\)")
    list(APPEND APURADOR_TABELAS ${CMAKE_MATCH_1})
  endif()
endforeach()
list(LENGTH APURADOR_TABELAS quantas)
if(NOT quantas EQUAL 3)
  message(FATAL_ERROR "data/UTabelasAliquotas.h: expected the three tables' file names (FCP, ICMS, dated rows), "
                      "found: ${APURADOR_TABELAS}")
endif()
list(TRANSFORM APURADOR_TABELAS PREPEND ${APURADOR_PASTA_PROGRAMA}/ OUTPUT_VARIABLE APURADOR_ARQUIVOS_TABELAS)
