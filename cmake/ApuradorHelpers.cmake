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
  _apurador_usa_pch_testes(${T_NAME} ${T_LIBS})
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

# The precompiled headers of the tests. Parsing GoogleTest's or Qt's headers was most of a test file's compile time,
# paid again by every file: the tests of each kind (GoogleTest; Qt without the windows; Qt with them) now reuse one
# precompiled header per build tree, made by a small object library when the first test of the kind is registered.
# GCC takes a precompiled header only where the macros and the position-independence it was made with are the same:
# each library has exactly the usage requirements its tests share (the directory's, tests/, and the libraries'), and
# -Winvalid-pch under -Werror fails the build should they ever differ.
# QtTest itself stays out: Qt defines QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR per test and its headers read
# them; only the headers it builds on go in.
option(APURADOR_PCH "Precompile the headers the tests share (OFF checks that each test file includes what it uses)" ON)

set(APURADOR_PCH_GTEST <gtest/gtest.h> <optional> <string> <string_view> <tuple> <vector>)
set(APURADOR_PCH_QT_CORE
    <QAbstractItemModel> <QBitArray> <QByteArray> <QCborArray> <QCborMap> <QCoreApplication> <QDateTime> <QDebug>
    <QDir> <QFile> <QFileInfo> <QMetaEnum> <QMetaObject> <QMetaType> <QObject> <QPoint> <QProcess> <QRect> <QSize>
    <QString> <QStringList> <QTemporaryDir> <QThread> <QTimer>)
set(APURADOR_PCH_QT_WIDGETS ${APURADOR_PCH_QT_CORE}
    <QGuiApplication> <QScreen> <QVector2D> <QVector3D> <QVector4D> <QWindow>
    <QApplication> <QComboBox> <QLabel> <QLineEdit> <QMessageBox> <QPushButton> <QSizePolicy> <QWidget>)

# _apurador_alcanca(<result> <target> <libs...>): whether <target> is among <libs> or their usage requirements.
function(_apurador_alcanca resultado procurado)
  set(pendentes ${ARGN})
  set(vistos "")
  set(${resultado} FALSE PARENT_SCOPE)
  list(LENGTH pendentes restantes)
  while(restantes GREATER 0)
    list(POP_FRONT pendentes biblioteca)
    list(LENGTH pendentes restantes)
    if(biblioteca IN_LIST vistos OR NOT TARGET ${biblioteca})
      continue()
    endif()
    list(APPEND vistos ${biblioteca})
    get_target_property(original ${biblioteca} ALIASED_TARGET)
    if(original)
      set(biblioteca ${original})
    endif()
    if(biblioteca STREQUAL procurado)
      set(${resultado} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(usadas ${biblioteca} INTERFACE_LINK_LIBRARIES)
    if(NOT usadas)
      continue()
    endif()
    foreach(usada IN LISTS usadas)
      # $<LINK_ONLY:...> and the like carry no compile requirements.
      if(NOT usada MATCHES "^\\$<")
        list(APPEND pendentes ${usada})
      endif()
    endforeach()
    list(LENGTH pendentes restantes)
  endwhile()
endfunction()

# _apurador_usa_pch_testes(<test> <libs...>): <test> compiled with the precompiled header of its kind.
function(_apurador_usa_pch_testes teste)
  if(NOT APURADOR_PCH)
    return()
  endif()
  set(libs ${ARGN})
  set(opcoes "")
  if(GTest::gtest_main IN_LIST libs)
    # Some GoogleTest tests link Qt, which asks for -fPIC on Linux: all of them take it, so that one header serves.
    get_target_property(opcoesQt Qt6::Core INTERFACE_COMPILE_OPTIONS)
    if("-fPIC" IN_LIST opcoesQt)
      list(APPEND opcoes -fPIC)
    endif()
    set(tipo gtest)
    set(requisitos GTest::gtest)
    set(cabecalhos ${APURADOR_PCH_GTEST})
  else()
    _apurador_alcanca(comWidgets Qt6::Widgets ${libs})
    _apurador_alcanca(comQt Qt6::Core ${libs})
    if(comWidgets)
      set(tipo qtWidgets)
      set(requisitos Qt6::Widgets)
      set(cabecalhos ${APURADOR_PCH_QT_WIDGETS})
    elseif(comQt)
      set(tipo qtCore)
      set(requisitos Qt6::Core)
      set(cabecalhos ${APURADOR_PCH_QT_CORE})
    else()
      return()
    endif()
  endif()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The compiler cache cannot reuse a header stamped with the time it was made.
    list(APPEND opcoes -Xclang -fno-pch-timestamp)
  endif()
  set(pch pchTestes_${tipo})
  if(NOT TARGET ${pch})
    # CMake makes a precompiled header only for a target with a source file that uses it.
    set(fonte ${CMAKE_BINARY_DIR}/pchTestes.cpp)
    file(CONFIGURE OUTPUT ${fonte} CONTENT "// The source file of the tests' precompiled headers.\n")
    add_library(${pch} OBJECT EXCLUDE_FROM_ALL ${fonte})
    target_link_libraries(${pch} PRIVATE ${requisitos})
    target_compile_options(${pch} PRIVATE ${opcoes})
    target_precompile_headers(${pch} PRIVATE ${cabecalhos})
  endif()
  target_compile_options(${teste} PRIVATE ${opcoes})
  target_precompile_headers(${teste} REUSE_FROM ${pch})
  # A Qt test includes its own moc file: the one the build adds is empty, and loading the header there would cost more
  # than it saves.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${teste}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
