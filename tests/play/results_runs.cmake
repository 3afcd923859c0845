# The results page played through by taps only, in fresh data folders.
#   MODE=win         a won level shows the results page; the cash shown and kept rises by
#                    the reward; NEXT starts the next level; a later run starts with that cash
#   MODE=extra_time  a level run out of time offers extra time; it is free in the first
#                    level, so the tap continues the same attempt in extra time; the
#                    display shows the refilled time at once, and it waits for a move
#   MODE=idle        a level left alone: the timer waits for the first move, and the
#                    characters that wander into the idle leader are not taken in, so
#                    nothing is won, joined or paid
#   MODE=three_levels  three levels in a row (the second lost once, then won): the display
#                    and the results page name the level just played with the time it
#                    ended with (0:00 when it ran out). The won times are those of the
#                    seeded run: a change of play changes them (the failing step names
#                    the time it saw)
#   MODE=no_cash     after a win, an upgrade bought on the upgrade page (opened from the
#                    title) leaves too little cash for the next level's extra time: the
#                    tap changes nothing and RETRY, shown a second later, restarts
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/summary_checks.cmake)

function(run_script script out_json)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 36000 --assets ${ASSETS} --data-dir ${WORK}/data
                          --bot-script ${script} --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed with ${rc}\n${stderr}")
  endif()
  string(REGEX MATCH "SUMMARY [^\n]*" line "${stdout}")
  string(REGEX REPLACE "^SUMMARY " "" json "${line}")
  set(${out_json} "${json}" PARENT_SCOPE)
endfunction()

function(progression_has json want out)
  string(JSON n LENGTH "${json}" progression)
  set(found FALSE)
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON p GET "${json}" progression ${i})
      if(p STREQUAL "${want}")
        set(found TRUE)
      endif()
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "win")
  run_script(${SCRIPTS}/results_win.json json)
  expect("${json}" levels_won 1)
  expect("${json}" cash 25)  # the 5 starting coins and the first level's reward
  expect("${json}" run_state GAMEPLAY)
  file(WRITE ${WORK}/again.json [=[[{"expect_state": "PLAYING"}, {"wait": 0.5}]]=])
  run_script(${WORK}/again.json again)
  expect("${again}" cash 25)  # kept in the save
  progression_has("${again}" "Start:Level_02" next)
  if(NOT next)
    message(FATAL_ERROR "the next run did not start at the second level\n${again}")
  endif()
elseif(MODE STREQUAL "extra_time")
  run_script(${SCRIPTS}/results_extra_time.json json)
  expect("${json}" levels_lost 1)
  expect("${json}" run_state GAMEPLAY)
  progression_has("${json}" "Start:Level_01_ExtraTime" bought)
  if(NOT bought)
    message(FATAL_ERROR "the extra time did not continue the level\n${json}")
  endif()
elseif(MODE STREQUAL "idle")
  run_script(${SCRIPTS}/idle_level.json json)
  expect("${json}" run_state GAMEPLAY)
  expect("${json}" levels_won 0)
  expect("${json}" cash 5)  # the starting coins only: nothing was won
  expect("${json}" crowd 1)  # the leader alone: the first level gives no starting members
elseif(MODE STREQUAL "three_levels")
  run_script(${SCRIPTS}/results_three_levels.json json)
  expect("${json}" levels_won 3)
  expect("${json}" levels_lost 1)
  expect("${json}" level 3)
elseif(MODE STREQUAL "no_cash")
  run_script(${SCRIPTS}/results_no_cash.json json)
  expect("${json}" levels_won 1)
  expect("${json}" levels_lost 1)
  expect("${json}" cash 0)  # 5 to start, 20 won, 25 paid for the Time upgrade, nothing for the refused extra time
  expect("${json}" run_state GAMEPLAY)
  progression_has("${json}" "Start:Level_02_ExtraTime" bought)
  if(bought)
    message(FATAL_ERROR "extra time was granted without the cash for it\n${json}")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
