# CPack's External generator runs this with the files staged in CPACK_TEMPORARY_DIRECTORY: the MSI is made there by
# cmake/GeraMsi.cmake, then signed when the maker gave a certificate.
set(msi ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DCONFIGURACAO=${CPACK_APURADOR_CONFIGURACAO_MSI} -DORIGEM=${CPACK_TEMPORARY_DIRECTORY}
          -DVERSAO=${CPACK_PACKAGE_VERSION} -DSAIDA=${msi} -P ${CPACK_APURADOR_GERA_MSI}
  RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "o MSI não foi feito")
endif()
if(NOT "$ENV{APURADOR_CERTIFICADO}" STREQUAL "")
  execute_process(COMMAND bash ${CPACK_APURADOR_ASSINA} "apuradorDifal ${CPACK_PACKAGE_VERSION}"
                          ${CPACK_APURADOR_PAGINA_INICIAL} ${msi}
                  RESULT_VARIABLE resultado)
  if(NOT resultado EQUAL 0)
    message(FATAL_ERROR "a assinatura do MSI falhou")
  endif()
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
