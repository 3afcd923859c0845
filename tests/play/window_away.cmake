# A real window (SDL's offscreen driver) that the player leaves and comes back to.
# The bot's "away" steps send the window system's focus events.
#   - in play: the application pause is raised, and the level is on its pause page when the player
#     is back; continue goes on playing
#   - on the title page: nothing opens, the play button still starts a level
#   - the window's size is kept for the next start without --size
#   - headless there is no window to leave: the step fails with exit code 4
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${EXE} --size 270x480 --seed 7 --frames 36000 --assets ${ASSETS} --data-dir ${WORK}/data
                        --bot-script ${SCRIPTS}/window_away.json
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the windowed run failed with ${rc}\n${err}")
endif()
string(REGEX MATCHALL "Window away: the game is paused" aways "${err}")
string(REGEX MATCHALL "Window back: the game resumes" backs "${err}")
list(LENGTH aways n_away)
list(LENGTH backs n_back)
if(NOT n_away EQUAL 2 OR NOT n_back EQUAL 2)
  message(FATAL_ERROR "expected two pauses and two resumes, saw ${n_away} and ${n_back}\n${err}")
endif()

# The window's size was kept; the next start without --size opens it at that size
# (a picture of its first frames shows it), not at the default fitted to the display.
file(READ ${WORK}/data/prefs.json prefs)
string(JSON kept_w GET "${prefs}" WindowWidth)
string(JSON kept_h GET "${prefs}" WindowHeight)
if(NOT kept_w EQUAL 270 OR NOT kept_h EQUAL 480)
  message(FATAL_ERROR "the preferences keep the window as ${kept_w}x${kept_h}, expected 270x480\n${prefs}")
endif()
execute_process(COMMAND ${EXE} --screenshot ${WORK}/restored.png --at-frame 3 --assets ${ASSETS} --data-dir ${WORK}/data
                        --log-level warning
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second windowed run failed with ${rc}\n${err}")
endif()
file(READ ${WORK}/restored.png ihdr OFFSET 16 LIMIT 8 HEX)
string(SUBSTRING "${ihdr}" 0 8 w_hex)
string(SUBSTRING "${ihdr}" 8 8 h_hex)
math(EXPR w "0x${w_hex}")
math(EXPR h "0x${h_hex}")
if(NOT w EQUAL 270 OR NOT h EQUAL 480)
  message(FATAL_ERROR "the window came back as ${w}x${h}, expected the kept 270x480")
endif()

execute_process(COMMAND ${EXE} --headless --frames 2000 --assets ${ASSETS} --data-dir ${WORK}/headless
                        --bot-script ${SCRIPTS}/window_away.json --log-level warning
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 4 OR NOT err MATCHES "away needs a window")
  message(FATAL_ERROR "a headless away step: exit ${rc}, expected 4 naming the missing window\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
