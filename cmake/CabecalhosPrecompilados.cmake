# Precompiled headers. Parsing Qt's or GoogleTest's headers was most of a file's compile time (three quarters of a
# test file's, four fifths of a Qt library file's at -O2), paid again by every file. Each kind of file now reuses one
# precompiled header per build tree, made once by a small object library (pch_<kind>):
#   the Qt libraries and programs (qtCore, qtWidgets), at the tree's flags;
#   the tests, whose own code is built apart at -O0 (testeGtest, testeGtestQt, testeQtCore, testeQtWidgets).
# GCC takes a precompiled header only where the macros and the position-independence it was made with are the same:
# each object library has exactly the usage requirements its users share (its folder's flags, Qt's or GoogleTest's
# targets), a user's further macros are ones the headers never read, and -Winvalid-pch under -Werror fails the build
# should they ever differ. The headers are only Qt's, GoogleTest's and the standard library's, never the project's.
# QtTest stays out: Qt defines QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR per test and its headers read them;
# the headers it builds on go in.
# ccache caches them with the sloppiness the presets' launcher sets (pch_defines,time_macros).
option(APURADOR_PCH "Precompiled headers (OFF checks that every file includes what it uses)" ON)

set(APURADOR_PCH_QT_CORE
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale> <QObject>
    <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>)
set(APURADOR_PCH_QT_WIDGETS ${APURADOR_PCH_QT_CORE}
    <QColor> <QEvent> <QFont> <QFontMetricsF> <QGuiApplication> <QIcon> <QKeyEvent> <QPainter> <QPixmap> <QScreen>
    <QTimer> <QWindow> <QApplication> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QMessageBox> <QPushButton> <QWidget>)
# What <QTest> builds on, beside the above.
set(_qtest_core <QAbstractItemModel> <QBitArray> <QCborArray> <QCborMap> <QDebug> <QMetaEnum> <QMetaObject> <QMetaType>
    <QPoint> <QProcess> <QRect> <QSize> <QTemporaryDir> <QThread> <QTimer>)
set(_qtest_widgets <QSizePolicy> <QVector2D> <QVector3D> <QVector4D>)
set(APURADOR_PCH_TESTE_QT_CORE ${APURADOR_PCH_QT_CORE} ${_qtest_core})
set(APURADOR_PCH_TESTE_QT_WIDGETS ${APURADOR_PCH_QT_WIDGETS} ${_qtest_core} ${_qtest_widgets})
list(REMOVE_DUPLICATES APURADOR_PCH_TESTE_QT_WIDGETS)
set(APURADOR_PCH_TESTE_GTEST <gtest/gtest.h> <optional> <string> <string_view> <tuple> <vector>)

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

# _apurador_usa_pch(<target> <kind> <requirements> <headers...>): <target> compiled with the precompiled header
# pch_<kind>, made the first time (in the calling folder, with its flags, and the targets <requirements> linked).
function(_apurador_usa_pch alvo tipo requisitos)
  set(opcoes "")
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # The compiler cache cannot reuse a header stamped with the time it was made.
    list(APPEND opcoes -Xclang -fno-pch-timestamp)
  endif()
  set(pch pch_${tipo})
  if(NOT TARGET ${pch})
    # CMake makes a precompiled header only for a target with a source file that uses it.
    set(fonte ${CMAKE_BINARY_DIR}/pch.cpp)
    file(CONFIGURE OUTPUT ${fonte} CONTENT "// The source file of the object libraries of the precompiled headers.\n")
    add_library(${pch} OBJECT EXCLUDE_FROM_ALL ${fonte})
    target_link_libraries(${pch} PRIVATE ${requisitos})
    target_compile_options(${pch} PRIVATE ${opcoes})
    target_precompile_headers(${pch} PRIVATE ${ARGN})
  endif()
  target_compile_options(${alvo} PRIVATE ${opcoes})
  target_precompile_headers(${alvo} REUSE_FROM ${pch})
endfunction()

# apurador_usa_pch_teste(<target>): a test, or a test's helper program, compiled with the precompiled header of its
# kind, after its libraries are linked (apurador_add_test calls it).
function(apurador_usa_pch_teste teste)
  if(NOT APURADOR_PCH)
    return()
  endif()
  get_target_property(libs ${teste} LINK_LIBRARIES)
  _apurador_alcanca(comWidgets Qt6::Widgets ${libs})
  _apurador_alcanca(comQt Qt6::Core ${libs})
  if(GTest::gtest_main IN_LIST libs)
    # Qt's usage requirements (-fPIC on Linux, the Windows API's macros) change what GoogleTest's headers compile to:
    # the GoogleTest tests that link Qt have a header of their own.
    if(comQt)
      _apurador_usa_pch(${teste} testeGtestQt "GTest::gtest;Qt6::Core" ${APURADOR_PCH_TESTE_GTEST})
    else()
      _apurador_usa_pch(${teste} testeGtest GTest::gtest ${APURADOR_PCH_TESTE_GTEST})
    endif()
    return()
  endif()
  if(comWidgets)
    _apurador_usa_pch(${teste} testeQtWidgets Qt6::Widgets ${APURADOR_PCH_TESTE_QT_WIDGETS})
  elseif(comQt)
    _apurador_usa_pch(${teste} testeQtCore Qt6::Core ${APURADOR_PCH_TESTE_QT_CORE})
  else()
    return()
  endif()
  # A Qt test includes its own moc file: the one the build adds is empty, and loading the header there would cost more
  # than it saves.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${teste}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# apurador_usa_pch_qt(<folder>): every Qt library and program of <folder> (and of the folders below it) compiled with
# the precompiled Qt header of its kind. Called from the top folder, whose flags the header is made with.
# Not at -O3 (the Windows tree's Release): there GCC's inlining follows the order the declarations were read in, which
# the header changes, so the programs would come out different (and GCC 12 then reports a false string overflow);
# at -O2 the package's programs come out the same with it.
function(apurador_usa_pch_qt pasta)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" tipoBuild)
  if(NOT APURADOR_PCH OR "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${tipoBuild}}" MATCHES "-O3")
    return()
  endif()
  get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(alvo IN LISTS alvos)
    get_target_property(tipo ${alvo} TYPE)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(libs ${alvo} LINK_LIBRARIES)
    if(NOT libs)
      continue()
    endif()
    _apurador_alcanca(comWidgets Qt6::Widgets ${libs})
    _apurador_alcanca(comQt Qt6::Core ${libs})
    if(comWidgets)
      _apurador_usa_pch(${alvo} qtWidgets Qt6::Widgets ${APURADOR_PCH_QT_WIDGETS})
    elseif(comQt)
      _apurador_usa_pch(${alvo} qtCore Qt6::Core ${APURADOR_PCH_QT_CORE})
    endif()
  endforeach()
  get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
  foreach(subpasta IN LISTS subpastas)
    apurador_usa_pch_qt(${subpasta})
  endforeach()
endfunction()
