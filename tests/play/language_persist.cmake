# The chosen language survives a restart. Two runs on one data folder, reaching
# the settings page by taps: the first picks Deutsch (the page's title turns
# German at once; Enter on the language row keeps it, as the row is a group that
# always has one language on), the second finds the title German without picking anything;
# a saved language with no term table starts in English with a warning.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_script script out_rc out_err)
  execute_process(COMMAND ${EXE} --headless --seed 3 --frames 20000 --assets ${ASSETS} --data-dir ${WORK}/data
                          --bot-script ${script} --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_err} "${stderr}" PARENT_SCOPE)
endfunction()

set(to_settings [=[
  {"expect_state": "PLAYING"}, {"tap": "GAMEPLAY_PAUSE"}, {"tap": "PAUSE_QUIT"}, {"expect_state": "TITLE_SCREEN"},
  {"tap": "SETTINGS_SCREEN_ENTER"}, {"expect_page": "SETTINGS_SCREEN"}, {"wait": 0.5}]=])

file(WRITE ${WORK}/pick.json "[${to_settings},
  {\"expect_text\": [\"Title\", \"Settings\"]}, {\"tap_object\": \"DE\"}, {\"expect_text\": [\"Title\", \"Einstellungen\"]},
  {\"submit\": true}, {\"wait\": 0.2}, {\"expect_text\": [\"Title\", \"Einstellungen\"]}]")
run_script(${WORK}/pick.json rc err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "picking Deutsch failed with ${rc}\n${err}")
endif()
file(READ ${WORK}/data/prefs.json prefs)
string(JSON saved ERROR_VARIABLE missing GET "${prefs}" prefs_key_language)
if(missing OR NOT saved STREQUAL "de")
  message(FATAL_ERROR "the language preference is '${saved}', expected de\n${prefs}")
endif()

file(WRITE ${WORK}/again.json "[${to_settings}, {\"expect_text\": [\"Title\", \"Einstellungen\"]}]")
run_script(${WORK}/again.json rc err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "after the restart the settings title was not German (${rc})\n${err}")
endif()

# A language this build has no table for (a preference from another build).
string(JSON prefs SET "${prefs}" prefs_key_language "\"xx\"")
file(WRITE ${WORK}/data/prefs.json "${prefs}")
file(REMOVE ${WORK}/data/prefs.json.bak)
file(WRITE ${WORK}/english.json "[${to_settings}, {\"expect_text\": [\"Title\", \"Settings\"]}]")
run_script(${WORK}/english.json rc err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "saved language \"xx\"")
  message(FATAL_ERROR "an unknown saved language should start in English with a warning (${rc})\n${err}")
endif()
