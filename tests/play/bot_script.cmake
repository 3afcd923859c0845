# The bot as a player who only taps and steers, driven by scripts.
#   MODE=pause_quit_title  pause and continue, a level, pause and quit to the title
#                          (through the one-second transition, with time stopped),
#                          play again from the title, two more levels: level 3 is reached,
#                          the level behind the title is started once, by the play press
#   MODE=every_step_kind   tap_object, tap_at, wait and drag steps reach the game as taps do
#   MODE=failing_step      a step whose button is not on screen ends the run with
#                          exit code 4 and one line naming the step and what was seen
#   MODE=bad_script        a malformed script, a file that is no script (too deep,
#                          a folder, missing, a FIFO) and a data folder that is a
#                          file are each refused before the game starts
# A folder of this run's own: two runs at once share nothing.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})


include(${CMAKE_CURRENT_LIST_DIR}/summary_checks.cmake)

if(MODE STREQUAL "pause_quit_title")
  run_bot_script(${SCRIPTS}/pause_quit_title.json rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the script failed with ${rc}\n${err}")
  endif()
  expect("${json}" levels_won 3)
  expect("${json}" level 3)
  expect("${json}" app_state PLAYING)
  expect("${json}" run_state LEVEL_COMPLETE)
  # Level 2 was started, abandoned through the pause page, prepared behind the
  # title without a start report, and started again by the play press.
  string(JSON n LENGTH "${json}" progression)
  set(starts2 0)
  math(EXPR last "${n} - 1")
  foreach(i RANGE ${last})
    string(JSON p GET "${json}" progression ${i})
    if(p STREQUAL "Start:Level_02")
      math(EXPR starts2 "${starts2} + 1")
    endif()
  endforeach()
  if(NOT starts2 EQUAL 2)
    message(FATAL_ERROR "level 2 was started ${starts2} times, expected 2 (before the quit, after the play press)\n${json}")
  endif()
  string(JSON scale GET "${json}" time_scale)
  if(NOT scale EQUAL 1)
    message(FATAL_ERROR "time did not run again after play: ${scale}")
  endif()
elseif(MODE STREQUAL "every_step_kind")
  # The pause button by its object name, the continue button by its place on a
  # 1080x1920 screen, a drag on open ground, then a level: only a resumed game
  # can be won.
  run_bot_script(${SCRIPTS}/every_step_kind.json rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the script failed with ${rc}\n${err}")
  endif()
  expect("${json}" levels_won 1)
  expect("${json}" run_state LEVEL_COMPLETE)
  # A tap as the last step still reaches the game before the run ends.
  file(WRITE ${WORK}/last.json [=[[{"tap": "GAMEPLAY_PAUSE"}]]=])
  run_bot_script(${WORK}/last.json rc json err)
  string(JSON pages GET "${json}" pages)
  string(JSON scale GET "${json}" time_scale)
  if(NOT rc EQUAL 0 OR NOT pages MATCHES "PAUSE_SCREEN" OR NOT scale EQUAL 0)
    message(FATAL_ERROR "the last tap did not pause the game (exit ${rc}): ${json}\n${err}")
  endif()
elseif(MODE STREQUAL "failing_step")
  file(WRITE ${WORK}/fail.json [=[[{"expect_state": "PLAYING"}, {"tap": "TITLE_SCREEN_PLAY"}, {"wait": 1}]]=])
  run_bot_script(${WORK}/fail.json rc json err)
  if(NOT rc EQUAL 4)
    message(FATAL_ERROR "expected exit code 4, got ${rc}\n${err}")
  endif()
  # (the line itself holds semicolons, so the lines are counted by their start)
  string(REGEX MATCHALL "bot script: " starts "${err}")
  list(LENGTH starts count)
  string(REGEX MATCH "bot script: [^\n]*" lines "${err}")
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one failure line, got ${count}:\n${err}")
  endif()
  foreach(part "step 2" "TITLE_SCREEN_PLAY" "HUD_SCREEN" "PLAYING")
    string(FIND "${lines}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the failure line does not name '${part}': ${lines}")
    endif()
  endforeach()
  file(WRITE ${WORK}/page.json [=[[{"expect_page": "TITLE_SCREEN"}]]=])
  run_bot_script(${WORK}/page.json rc json err)
  if(NOT rc EQUAL 4 OR NOT err MATCHES "step 1 .*TITLE_SCREEN is not visible; visible pages: [A-Z_, ]*HUD_SCREEN")
    message(FATAL_ERROR "a failed page expectation: exit ${rc}\n${err}")
  endif()
elseif(MODE STREQUAL "bad_script")
  foreach(bad [=[{"tap": "PAUSE_QUIT"}]=] [=[[{"tap": "NO_SUCH_BUTTON"}]]=] [=[[{"drag": [1, 2, 3]}]]=]
              [=[[{"fly": true}]]=] [=[[{"expect_state": "FLYING"}]]=] [=[[{"tap_objects": []}]]=]
              [=[[{"expect_text": ["TypedText"]}]]=] [=[[{"back": 1}]]=] "not json")
    file(WRITE ${WORK}/bad.json "${bad}")
    run_bot_script(${WORK}/bad.json rc json err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "--bot-script")
      message(FATAL_ERROR "the script ${bad} gave exit code ${rc}, expected 2 with an error naming --bot-script\n${err}")
    endif()
  endforeach()
  # Files that are no script at all, and a data folder that is a file: exit code 2
  # and one error line naming the cause (never a crash, a hang or a run).
  string(REPEAT "[" 100000 deep)
  file(WRITE ${WORK}/deep.json "${deep}")
  execute_process(COMMAND mkfifo ${WORK}/fifo.json)
  file(WRITE ${WORK}/a-file "")
  set(case_deep --bot-script ${WORK}/deep.json)
  set(case_folder --bot-script ${WORK})
  set(case_missing --bot-script ${WORK}/missing.json)
  set(case_fifo --bot-script ${WORK}/fifo.json)
  set(case_data_file --data-dir ${WORK}/a-file)
  set(want_deep "--bot-script [^\n]*deep.json: not valid JSON: arrays and objects nest deeper than 128")
  set(want_folder "--bot-script [^\n]*: cannot read it: not a regular file")
  set(want_missing "--bot-script [^\n]*missing.json: not found")
  set(want_fifo "--bot-script [^\n]*fifo.json: cannot read it: not a regular file")
  set(want_data_file "--data-dir [^\n]*a-file: not a folder")
  foreach(case deep folder missing fifo data_file)
    execute_process(COMMAND ${EXE} --headless --frames 600 --assets ${ASSETS} --data-dir ${WORK}/data ${case_${case}}
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    string(REGEX MATCHALL "\\[error\\]" errors "${err}")
    list(LENGTH errors n)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "${want_${case}}" OR NOT n EQUAL 1)
      message(FATAL_ERROR "${case}: exit code ${rc} and ${n} error lines, expected 2 and one line matching "
                          "\"${want_${case}}\"\n${err}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
file(REMOVE_RECURSE ${WORK})
