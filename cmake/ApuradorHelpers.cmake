# apurador_add_test(NAME <name> SOURCES <files...> LIBS <libs...> [TIMEOUT <s>] [ENV <VAR=value...>])
# Every test runs offscreen, under pt_BR.UTF-8, with a private XDG_DATA_HOME below the build tree
# (tests still make their own QTemporaryDir; this only keeps a stray write out of the real home).
# Built for Windows, a test runs under Wine with the Windows platform plug-in (the only one a static Qt there has)
# on the display scripts/testa-windows.sh starts; its windows take the focus, so such tests run one at a time.
function(apurador_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 60)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(xdg ${CMAKE_BINARY_DIR}/test-xdg/${T_NAME})
  file(MAKE_DIRECTORY ${xdg})
  if(WIN32)
    set_tests_properties(${T_NAME} PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      RESOURCE_LOCK telaWine
      ENVIRONMENT "LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8;${T_ENV}")
    return()
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8;XDG_DATA_HOME=${xdg};HOME=${xdg};${T_ENV}")
endfunction()
