# The example scenes, chosen with --scene, driven by the bot's touches.
#   The pooled list: two drags up bring row 25 (not placed at the start) on screen, and a
#   tap finds it. A scene name that is a path, or an unknown scene, is refused at start.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/list.json
  "[{\"wait\": 0.3}, {\"drag\": [540, 1500, 540, 400, 0.4]}, {\"wait\": 1.5},
    {\"drag\": [540, 1500, 540, 400, 0.4]}, {\"wait\": 1.5}, {\"tap_object\": \"Row 25\"}]")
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
