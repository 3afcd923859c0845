# The developer bar over an offscreen screenshot: a --bot-script run taps real buttons
# with the History window open; the run must draw with GL and write the PNG. The
# taps reach the history through the router's press observer (unit-tested); look at
# WORK/debug_bar.png to see them listed.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
set(shot ${WORK}/debug_bar.png)
execute_process(COMMAND ${EXE} --headless --screenshot ${shot} --at-frame 300 --seed 7 --bot
                        --bot-script ${SCRIPTS}/devtools_taps.json --debug-bar History
                        --assets ${ASSETS} --data-dir ${WORK}/data
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "crowdgame --debug-bar exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no ${shot} written\n${err}")
endif()
if(NOT out MATCHES "\"renderer\":\"gl\"")
  message(FATAL_ERROR "the run did not draw with GL\n${out}")
endif()
execute_process(COMMAND ${EXE} --headless --frames 1 --debug-bar Nope --assets ${ASSETS} --data-dir ${WORK}/data
  RESULT_VARIABLE bad ERROR_VARIABLE badErr TIMEOUT 60)
if(bad EQUAL 0)
  message(FATAL_ERROR "--debug-bar with an unknown window was accepted")
endif()
