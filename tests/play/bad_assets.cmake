# Runs the game on a broken assets folder (past its loading screen): it must exit with code 3 (not crash)
# and say what is wrong (EXPECT, a plain substring).
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${EXE} --headless --frames 60 --assets ${ASSETS} --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "expected exit code 3, got ${rc}\n${err}")
endif()
string(FIND "${err}" "${EXPECT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the error does not say '${EXPECT}':\n${err}")
endif()
