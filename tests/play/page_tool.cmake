# `crowdgame --tool DisableAllNonEssencialRaycastTargetsSmart` over a copy of the
# assets: the settings page's dim and panel stop taking touches, its controls keep
# theirs (a tap still picks a language), a second run changes nothing, and an
# unknown tool is refused.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
set(tool DisableAllNonEssencialRaycastTargetsSmart)
execute_process(COMMAND ${EXE} --tool ${tool} --assets ${WORK}/assets
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT out MATCHES "${tool}: templates/ui/pages/SettingsPage.json")
  message(FATAL_ERROR "the tool failed (${rc}) or left the settings page alone\n${out}\n${err}")
endif()

file(READ ${WORK}/assets/templates/ui/pages/SettingsPage.json page)
# Content/Dim's image, Content/Panel's rounded rectangle: touches off.
string(JSON dim GET "${page}" children 0 children 0 components 0 raycastTarget)
string(JSON panel GET "${page}" children 0 children 2 components 0 raycastTarget)
if(NOT dim STREQUAL "OFF" OR NOT panel STREQUAL "OFF")
  message(FATAL_ERROR "the dim (${dim}) and the panel (${panel}) should no longer take touches")
endif()
file(READ ${ASSETS}/templates/ui/pages/SettingsPage.json original)
string(REGEX MATCH "\"targetGraphic\": \"Content/Panel/Graphics/Slider[^\"]*\"" before "${original}")
string(REGEX MATCH "\"targetGraphic\": \"Content/Panel/Graphics/Slider[^\"]*\"" after "${page}")
if(NOT before STREQUAL after)
  message(FATAL_ERROR "the slider has a touch target of its own: its tint target stays (${before} -> ${after})")
endif()

execute_process(COMMAND ${EXE} --tool ${tool} --assets ${WORK}/assets
  RESULT_VARIABLE rc OUTPUT_VARIABLE again ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT again STREQUAL "")
  message(FATAL_ERROR "a second run should change nothing (${rc})\n${again}\n${err}")
endif()

file(WRITE ${WORK}/pick.json [=[[
  {"expect_state": "PLAYING"}, {"tap": "GAMEPLAY_PAUSE"}, {"tap": "PAUSE_QUIT"}, {"expect_state": "TITLE_SCREEN"},
  {"tap": "SETTINGS_SCREEN_ENTER"}, {"expect_page": "SETTINGS_SCREEN"}, {"wait": 0.5},
  {"tap_object": "DE"}, {"expect_text": ["Title", "Einstellungen"]}, {"tap": "SETTINGS_SCREEN_LEAVE"},
  {"expect_page": "TITLE_SCREEN"}
]]=])
execute_process(COMMAND ${EXE} --headless --seed 3 --frames 20000 --assets ${WORK}/assets --data-dir ${WORK}/data
                        --bot-script ${WORK}/pick.json --log-level warning
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "after the tool the settings page's controls should still take taps (${rc})\n${err}")
endif()

execute_process(COMMAND ${EXE} --tool NoSuchTool --assets ${WORK}/assets
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown tool NoSuchTool")
  message(FATAL_ERROR "an unknown tool should be refused with exit code 2 (${rc})\n${err}")
endif()
