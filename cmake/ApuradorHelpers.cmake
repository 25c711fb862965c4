# apurador_add_test(NAME <name> SOURCES <files...> LIBS <libs...> [LABEL <label>] [TIMEOUT <s>] [ENV <VAR=value...>])
# Every test runs offscreen, under pt_BR.UTF-8, with a private XDG_DATA_HOME below the build tree
# (tests still make their own QTemporaryDir; this only keeps a stray write out of the real home).
# The label is the library under test, by default the test's folder name: `ctest -L ui`.
function(apurador_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  if(NOT T_LABEL)
    get_filename_component(T_LABEL ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(xdg ${CMAKE_BINARY_DIR}/test-xdg/${T_NAME})
  file(MAKE_DIRECTORY ${xdg})
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS ${T_LABEL}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8;XDG_DATA_HOME=${xdg};HOME=${xdg};${T_ENV}")
endfunction()
