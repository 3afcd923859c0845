# A headless run without --screenshot draws with the null renderer: no GL context,
# no SDL video. DISPLAY and the video driver point nowhere, so any attempt to open
# one would fail loudly.
# A folder of this run's own: two runs at once share nothing.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{DISPLAY} "")
set(ENV{WAYLAND_DISPLAY} "")
set(ENV{SDL_VIDEODRIVER} "no-such-driver")
execute_process(COMMAND ${EXE} --headless --frames 30 --seed 7 --assets ${ASSETS} --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "crowdgame exited with ${rc}\n${out}\n${err}")
endif()
string(REGEX MATCH "SUMMARY [^\n]*" summary "${out}")
string(REGEX REPLACE "^SUMMARY " "" json "${summary}")
string(JSON renderer ERROR_VARIABLE jerr GET "${json}" renderer)
if(jerr OR NOT renderer STREQUAL "null")
  message(FATAL_ERROR "expected \"renderer\": \"null\" in the summary: ${summary}")
endif()
if(err MATCHES "render context")
  message(FATAL_ERROR "a headless run tried to make a render context:\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
