# apurador_add_test(NAME <name> SOURCES <files...> LIBS <libs...> [LABEL <label>] [TIMEOUT <s>] [ENV <VAR=value...>])
# Every test runs offscreen, under pt_BR.UTF-8, with a private XDG_DATA_HOME below the build tree
# (tests still make their own QTemporaryDir; this only keeps a stray write out of the real home).
# Built for Windows, a test runs under Wine with the Windows platform plug-in (the only one a static Qt there has)
# on the display scripts/testa-windows.sh starts; its windows take the focus, so such tests run one at a time.
# The label is the library under test, by default the test's folder name: `ctest -L ui`.
function(apurador_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  # A sanitizer build runs several times slower: it stretches every limit alike.
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${APURADOR_FATOR_TIMEOUT}")
  if(NOT T_LABEL)
    get_filename_component(T_LABEL ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  apurador_usa_pch_teste(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(xdg ${CMAKE_BINARY_DIR}/test-xdg/${T_NAME})
  file(MAKE_DIRECTORY ${xdg})
  if(WIN32)
    if(NOT GTest::gtest_main IN_LIST T_LIBS)
      list(APPEND T_ENV APURADOR_SAIDA_QTEST=1) # a Qt test: see scripts/wine-executa.sh
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      LABELS ${T_LABEL}
      RESOURCE_LOCK telaWine
      ENVIRONMENT "LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8;${T_ENV}")
    return()
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS ${T_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8;XDG_DATA_HOME=${xdg};HOME=${xdg};${T_ENV}")
endfunction()

# apurador_add_layer_test(<library>)
# The layering, checked by the build: a file that includes a Widgets header, compiled with <library>'s usage
# requirements, must fail for want of that header. (A test, not a target of the build, since it must fail.)
function(apurador_add_layer_test biblioteca)
  if(CMAKE_CROSSCOMPILING)
    return() # the layering is the same in every build; the native one checks it
  endif()
  set(alvo incluiWidgets_${biblioteca})
  add_library(${alvo} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/suporte/IncluiWidgets.cpp)
  target_link_libraries(${alvo} PRIVATE ${biblioteca})
  set_target_properties(${alvo} PROPERTIES AUTOMOC OFF)
  add_test(NAME testeSemWidgets_${biblioteca} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${alvo})
  set_tests_properties(testeSemWidgets_${biblioteca} PROPERTIES
    LABELS ${biblioteca}
    TIMEOUT 120
    RESOURCE_LOCK arvoreDeBuild
    PASS_REGULAR_EXPRESSION "QMessageBox.*(No such file|not found)")
endfunction()

# apurador_add_e2e(<name> <script> [<argument>...])
# An end-to-end test of the real program: <script>, a bash script of the calling folder, run with the arguments,
# labelled e2e, one at a time on its display. The calling folder sets APURADOR_E2E_PREFIXO (the tests' name prefix),
# APURADOR_E2E_TELA (the resource lock of its display) and APURADOR_E2E_AMBIENTE (the scripts' environment) first.
function(apurador_add_e2e nome script)
  add_test(NAME ${APURADOR_E2E_PREFIXO}${nome} COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARGN})
  set_tests_properties(${APURADOR_E2E_PREFIXO}${nome} PROPERTIES
    TIMEOUT 120
    RESOURCE_LOCK ${APURADOR_E2E_TELA}
    LABELS e2e
    ENVIRONMENT "${APURADOR_E2E_AMBIENTE}")
endfunction()
