# The example scenes, chosen with --scene, driven by the bot's touches.
#   The pooled list opens at its first rows; a drag scrolls it until row 20 is on
#   screen, where the bot finds and taps it.
#   The keyboard types two letters lifted in one frame, deletes with a tap and by
#   holding the back key, types digits and clears.
#   The level map opens centred on the current level, tells open levels from
#   locked ones, and scrolls down the road by a drag.
#   A scene name that is a path, or an unknown scene, is refused at start.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(case "ExampleList;example_list_drag" "Keyboard;example_keyboard" "LevelMap;example_level_map")
  list(GET case 0 scene)
  list(GET case 1 script)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 3000 --assets ${ASSETS} --data-dir ${WORK}/data
                          --scene ${scene} --bot-script ${SCRIPTS}/${script}.json --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${scene} script failed with ${rc}\n${out}\n${err}")
  endif()
  if(err MATCHES "pool size was too small")
    message(FATAL_ERROR "${scene} had to grow a pool while scrolling:\n${err}")
  endif()
endforeach()
foreach(bad "../scenes/Main" "NoSuchScene")
  execute_process(COMMAND ${EXE} --headless --frames 5 --assets ${ASSETS} --data-dir ${WORK}/data --scene ${bad}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(rc EQUAL 0)
    message(FATAL_ERROR "--scene ${bad} was accepted\n${out}\n${err}")
  endif()
endforeach()
