# The developer pages through real taps: title -> settings -> Developer -> the
# console and the history pages, each drawn offscreen (look at WORK/console.png: the
# run's log lines; WORK/history.png: the bot's taps), and a headless walk through
# the menu's category panel, the advert page and the history's filter buttons,
# and the console's oldest row, a line logged before the loading scene.
include(${CMAKE_CURRENT_LIST_DIR}/summary_checks.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
foreach(page console history)
  set(shot ${WORK}/${page}.png)
  execute_process(COMMAND ${EXE} --headless --screenshot ${shot} --at-frame 700 --seed 7
                          --bot-script ${SCRIPTS}/devtools_${page}_page.json
                          --assets ${ASSETS} --data-dir ${WORK}/data_${page}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${shot})
    message(FATAL_ERROR "the ${page} page run exited with ${rc} (or wrote no ${shot})\n${out}\n${err}")
  endif()
  if(page STREQUAL "console")
    set(id DEBUG_CONSOLE_SCREEN)
  else()
    set(id DEBUG_USER_HISTORY_SCREEN)
  endif()
  if(NOT out MATCHES "\"pages\":\\[[^]]*\"${id}\"" OR NOT out MATCHES "\"renderer\":\"gl\"")
    message(FATAL_ERROR "the ${page} page was not drawn open at the screenshot\n${out}")
  endif()
endforeach()

set(WORK ${WORK}/walk)
run_bot_script(${SCRIPTS}/devtools_menu_walk.json rc json err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the developer menu walk exited with ${rc}\n${err}")
endif()
if(NOT json MATCHES "\"DEBUG_USER_HISTORY_SCREEN\"" OR json MATCHES "FRAMERATE_OVERLAY_SCREEN")
  message(FATAL_ERROR "at the end the history page should be open and the frame-rate strip closed\n${json}")
endif()
if(err MATCHES "Button not set" OR err MATCHES "doesn't exist in the scene")
  message(FATAL_ERROR "a developer page's button has no id or opens a missing page\n${err}")
endif()

# The console holds the lines logged before the main scene brought it: its oldest
# row is the app's first line, written before the loading scene.
set(WORK ${WORK}/../early)
run_bot_script(${SCRIPTS}/devtools_console_early.json rc json err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the console's first row is not the app's first log line (${rc})\n${err}")
endif()

# The advert page's rows are the game's named locations, and its last reason of
# each side is the front's report of the last request: the title's idle
# interstitial (blocked: too few runs yet) and the looks page's video (no SDK).
set(WORK ${WORK}/../adverts)
run_bot_script(${SCRIPTS}/devtools_advert_reports.json rc json err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the advert page does not show the named locations or the last requests (${rc})\n${err}")
endif()
