# Runs the build machine's table tool for a cross build, the password on its standard input (never on a command
# line, where other users of the machine could read it).
execute_process(
  COMMAND ${FERRAMENTA} ${CSV} ${PASTA} --senha-da-entrada
  INPUT_FILE ${SENHA}
  RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "geraTabelasAliquotas falhou (${resultado})")
endif()
