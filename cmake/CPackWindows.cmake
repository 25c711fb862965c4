# Read by CPack before each Windows package. CPack strips the programs as it stages them, once for the zip and once
# for the MSI, and the strip writes the moment it ran into each program's header: the same program would ship as two
# different files. Both carry the time the programs were built instead (the strip takes SOURCE_DATE_EPOCH; one given
# by the caller stays).
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(momento 0)
  foreach(programa IN LISTS CPACK_APURADOR_PROGRAMAS)
    file(TIMESTAMP ${programa} feito "%s" UTC)
    if(feito GREATER momento)
      set(momento ${feito})
    endif()
  endforeach()
  set(ENV{SOURCE_DATE_EPOCH} ${momento})
endif()
if(CPACK_APURADOR_SENHA_PROVISORIA)
  include(${CMAKE_CURRENT_LIST_DIR}/AvisoSenhaProvisoria.cmake)
endif()
