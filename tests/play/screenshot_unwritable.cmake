# A screenshot that cannot be written is an error line and a non-zero exit.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A regular file where the screenshot's folder should be: no one can write
# below it, root included.
file(WRITE ${WORK}/not-a-folder "")
execute_process(COMMAND ${EXE} --headless --screenshot ${WORK}/not-a-folder/shot.png --at-frame 2 --assets ${ASSETS}
                        --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the run reported success for a screenshot it could not write\n${err}")
endif()
string(FIND "${err}" "[error] PNG not written to ${WORK}/not-a-folder/shot.png" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no error line names the screenshot:\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
