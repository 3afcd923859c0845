# Renders the first level offscreen at frame 120 and compares it with the committed
# reference (tests/fixtures/play/screenshot/level01_frame120.png; see the README
# beside it). On a difference the actual image and the difference image stay in WORK.
# Re-record after an intended change of the look: CROWD_BLESS=1 ctest -R play.screenshot
# (or cmake -DCROWD_BLESS=1 ... -P screenshot.cmake).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(actual ${WORK}/level01_frame120.png)

# The main scene needs the camera rig, the quality manager and the visuals
# (presentation_objects.json). Until the scene has them, run on a copy of the assets
# with those objects appended.
file(READ ${ASSETS}/scenes/Main.json scene)
if(NOT scene MATCHES "cCameraManager")
  message(STATUS "Main.json has no camera rig yet: adding ${OBJECTS} to a copy of the assets")
  file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
  file(READ ${OBJECTS} objects)
  string(JSON count LENGTH "${scene}" objects)
  string(JSON extra LENGTH "${objects}")
  math(EXPR last "${extra} - 1")
  foreach(i RANGE ${last})
    string(JSON object GET "${objects}" ${i})
    string(JSON scene SET "${scene}" objects ${count} "${object}")
    math(EXPR count "${count} + 1")
  endforeach()
  file(WRITE ${WORK}/assets/scenes/Main.json "${scene}")
  set(ASSETS ${WORK}/assets)
endif()
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${EXE} --headless --screenshot ${actual} --at-frame 120 --seed 7
                        --assets ${ASSETS} --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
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
set(ENV{CROWD_COMPARE_DIFF} ${WORK}/level01_frame120.diff.png)
execute_process(COMMAND ${COMPARE} --gtest_filter=ScreenshotCompare.ActualMatchesReference
  RESULT_VARIABLE crc OUTPUT_VARIABLE cout ERROR_VARIABLE cerr)
if(NOT crc EQUAL 0)
  message(FATAL_ERROR "the screenshot differs from the reference; actual ${actual}, difference "
                      "${WORK}/level01_frame120.diff.png\n${cout}\n${cerr}")
endif()
