# A screenshot that cannot be written is an error line and a non-zero exit, and
# nothing is left under its name: below a regular file (no one can write there,
# root included), onto a device (/dev/full; not replaced even where the folder is
# writable) and onto a folder.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/a-folder.png)
file(WRITE ${WORK}/not-a-folder "")
foreach(target ${WORK}/not-a-folder/shot.png /dev/full ${WORK}/a-folder.png)
  execute_process(COMMAND ${EXE} --headless --screenshot ${target} --at-frame 2 --assets ${ASSETS}
                          --data-dir ${WORK}/data
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "the run reported success for a screenshot it could not write to ${target}\n${err}")
  endif()
  string(FIND "${err}" "[error] PNG not written to ${target}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no error line names the screenshot ${target}:\n${err}")
  endif()
  if(err MATCHES "Screenshot written" OR EXISTS ${target}.tmp)
    message(FATAL_ERROR "the screenshot ${target} was reported written or left a temporary file\n${err}")
  endif()
endforeach()
if(IS_DIRECTORY /dev/full OR NOT EXISTS /dev/full)
  message(FATAL_ERROR "/dev/full was replaced")
endif()
file(REMOVE_RECURSE ${WORK})
