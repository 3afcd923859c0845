# Both directions: C++ writes, .NET checks; .NET writes, C++ checks.
# A folder of this run's own, so two runs at once do not share files.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PEER} key OUTPUT_VARIABLE key OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "peer key failed: ${rc}")
endif()
foreach(step
    "${PEER};write;${WORK}"
    "${MONO};${CS};write;${WORK};${key}"
    "${MONO};${CS_OTHER};write;${WORK};${key}"
    "${MONO};${CS};check;${WORK};${key}"
    "${PEER};check;${WORK}")
  execute_process(COMMAND ${step} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "interop step failed (${rc}): ${step}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
