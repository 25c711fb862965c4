# Run by CPack once it has staged the files, before it packs them: with a code-signing certificate given, the
# programs are signed there, so that the zip and the MSI carry signed programs.
if("$ENV{APURADOR_CERTIFICADO}" STREQUAL "")
  return()
endif()
file(GLOB programas ${CPACK_TEMPORARY_DIRECTORY}/*.exe)
if(NOT programas)
  message(FATAL_ERROR "CPackAssina.cmake: no program staged in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
execute_process(COMMAND bash ${CPACK_APURADOR_ASSINA} apuradorDifal ${CPACK_APURADOR_PAGINA_INICIAL} ${programas}
                RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "a assinatura dos programas falhou")
endif()
