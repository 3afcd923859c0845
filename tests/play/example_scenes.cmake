# The example scenes, chosen with --scene, driven by the bot's touches.
#   The pooled list opens at its first rows and the bot finds and taps one on screen.
#   A scene name that is a path, or an unknown scene, is refused at start.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/list.json
  "[{\"wait\": 0.3}, {\"tap_object\": \"Row 3\"}]")
execute_process(COMMAND ${EXE} --headless --seed 7 --frames 3000 --assets ${ASSETS} --data-dir ${WORK}/data
                        --scene ExampleList --bot-script ${WORK}/list.json --log-level warning
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the list script failed with ${rc}\n${out}\n${err}")
endif()
if(err MATCHES "pool size was too small")
  message(FATAL_ERROR "the list had to grow its pool while scrolling:\n${err}")
endif()
foreach(bad "../scenes/Main" "NoSuchScene")
  execute_process(COMMAND ${EXE} --headless --frames 5 --assets ${ASSETS} --data-dir ${WORK}/data --scene ${bad}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(rc EQUAL 0)
    message(FATAL_ERROR "--scene ${bad} was accepted\n${out}\n${err}")
  endif()
endforeach()
