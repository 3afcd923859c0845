# Renders the game offscreen at a frame and compares it with the committed
# reference (tests/fixtures/play/screenshot/level01_frame120.png; see the README
# beside it). On a difference the actual image and the difference image stay in WORK.
# Re-record after an intended change of the look: CROWD_BLESS=1 ctest -R play.screenshot
# (or cmake -DCROWD_BLESS=1 ... -P screenshot.cmake).
# AT_FRAME (default 120) and EXTRA (more options, e.g. --bot) choose the moment.
# A folder of this run's own: two runs at once share nothing.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT AT_FRAME)
  set(AT_FRAME 120)
endif()
get_filename_component(shot ${REFERENCE} NAME_WE)
set(actual ${WORK}/${shot}.png)

set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${EXE} --headless --screenshot ${actual} --at-frame ${AT_FRAME} --seed 7 ${EXTRA}
                        --assets ${ASSETS} --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "crowdgame --screenshot exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${actual})
  message(FATAL_ERROR "crowdgame exited 0 but wrote no ${actual}\n${err}")
endif()
string(REGEX MATCH "SUMMARY [^\n]*" summary "${out}")
string(REGEX REPLACE "^SUMMARY " "" json "${summary}")
string(JSON renderer ERROR_VARIABLE jerr GET "${json}" renderer)
if(jerr OR NOT renderer STREQUAL "gl")
  message(FATAL_ERROR "a screenshot run must draw with GL, the summary says: ${summary}")
endif()
if(CROWD_BLESS OR "$ENV{CROWD_BLESS}" STREQUAL "1")
  file(COPY_FILE ${actual} ${REFERENCE})
  message(STATUS "recorded ${REFERENCE}")
  return()
endif()
set(ENV{CROWD_COMPARE_ACTUAL} ${actual})
set(ENV{CROWD_COMPARE_REFERENCE} ${REFERENCE})
set(ENV{CROWD_COMPARE_DIFF} ${WORK}/${shot}.diff.png)
execute_process(COMMAND ${COMPARE} --gtest_filter=ScreenshotCompare.ActualMatchesReference
  RESULT_VARIABLE crc OUTPUT_VARIABLE cout ERROR_VARIABLE cerr)
if(NOT crc EQUAL 0)
  message(FATAL_ERROR "the screenshot differs from the reference; actual ${actual}, difference "
                      "${WORK}/${shot}.diff.png\n${cout}\n${cerr}")
endif()
file(REMOVE_RECURSE ${WORK})
