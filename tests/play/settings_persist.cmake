# The settings survive a restart of the program. Three runs on one data folder,
# each reaching the settings page only by taps (pause, quit to the title, the
# title's settings button):
#   1. a fresh install restores purchases (the store answers, the result shows and
#      the restore page goes away by itself), switches music, sound and vibration
#      off and the battery saver on, and drags the graphics slider to Low; leaving
#      applies it;
#   2. after a restart the three "off" markers are on screen (tapping each
#      switches it on again), the preferences hold the battery saver and quality;
#   3. after another restart music is on again: its "off" marker is not on screen.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_script script out_rc out_err)
  execute_process(COMMAND ${EXE} --headless --seed 3 --frames 20000 --assets ${ASSETS} --data-dir ${WORK}/data
                          --bot-script ${script} --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_err} "${stderr}" PARENT_SCOPE)
endfunction()

function(pref key expected)
  file(READ ${WORK}/data/prefs.json prefs)
  string(JSON value ERROR_VARIABLE missing GET "${prefs}" ${key})
  if(missing OR NOT value EQUAL expected)
    message(FATAL_ERROR "preference ${key} is '${value}', expected ${expected}\n${prefs}")
  endif()
endfunction()

run_script(${SCRIPTS}/settings_switch_off.json rc err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "switching off failed with ${rc}\n${err}")
endif()
pref(prefs_key_battery_saver 1)
pref(prefs_key_quality_level 0)

run_script(${SCRIPTS}/settings_after_restart.json rc err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "after the restart the switches were not off (${rc})\n${err}")
endif()
pref(prefs_key_battery_saver 1)
pref(prefs_key_quality_level 0)

file(WRITE ${WORK}/music_on.json [=[[
  {"tap": "GAMEPLAY_PAUSE"}, {"tap": "PAUSE_QUIT"}, {"expect_state": "TITLE_SCREEN"},
  {"tap": "SETTINGS_SCREEN_ENTER"}, {"expect_page": "SETTINGS_SCREEN"}, {"wait": 0.5},
  {"tap_object": "MusicOff"}
]]=])
run_script(${WORK}/music_on.json rc err)
if(NOT rc EQUAL 4 OR NOT err MATCHES "MusicOff")
  message(FATAL_ERROR "after the second restart music should be on (no MusicOff marker): ${rc}\n${err}")
endif()
