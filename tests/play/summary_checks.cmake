# Checks on the JSON summary of a headless run, shared by the end-to-end scripts.

function(expect json key want)
  string(JSON got GET "${json}" ${key})
  if(NOT "${got}" STREQUAL "${want}")
    message(FATAL_ERROR "${key} is ${got}, expected ${want}\n${json}")
  endif()
endfunction()

# Runs the game headless on a bot script in ${WORK}/data; gives its exit code, its summary
# (empty when it printed none) and what it wrote to stderr.
function(run_bot_script script out_rc out_json out_err)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 36000 --assets ${ASSETS} --data-dir ${WORK}/data
                          --bot-script ${script} --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  string(REGEX MATCH "SUMMARY [^\n]*" line "${stdout}")
  string(REGEX REPLACE "^SUMMARY " "" json "${line}")
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_json} "${json}" PARENT_SCOPE)
  set(${out_err} "${stderr}" PARENT_SCOPE)
endfunction()
