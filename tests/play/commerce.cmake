# The store, advert and share screens played through taps of the real executable.
#   MODE=store_unlock  from the title into the looks store; its watch-video button is refused
#                      by the advertising bridge and shows the no-advert pop-up; the free
#                      entry's card unlocks and equips it; back to the title and play. The
#                      next run from the same folder starts with the entry equipped, and a
#                      screenshot of it shows the leader wearing it.
#   MODE=result_share  a level won, the results page's share button pressed once: one
#                      PNG of the frame and its text reach the share sheet.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game out_rc out_err)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 36000 --assets ${ASSETS} --data-dir ${WORK}/data ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_err} "${stderr}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at LESS 0)
    message(FATAL_ERROR "expected \"${what}\" in:\n${text}")
  endif()
endfunction()

if(MODE STREQUAL "store_unlock")
  run_game(rc err --bot-script ${SCRIPTS}/store_unlock.json)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the script failed with ${rc}\n${err}")
  endif()
  expect_in("${err}" "Store Item unlocked: unlock_sun_hat")
  file(READ ${WORK}/data/analytics.jsonl events)
  expect_in("${events}" "\"Video:Requested:FreeGems\"")
  expect_in("${events}" "\"Video:Unavailable:FreeGems:")
  # The next run equips the saved entry at start and draws the leader in it.
  run_game(rc err --screenshot ${WORK}/leader.png --at-frame 90)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the screenshot run failed with ${rc}\n${err}")
  endif()
  expect_in("${err}" "Store Item unlocked: unlock_sun_hat")
  if(NOT EXISTS ${WORK}/leader.png)
    message(FATAL_ERROR "no screenshot written\n${err}")
  endif()
elseif(MODE STREQUAL "result_share")
  # Drawn offscreen, so the share holds the page as the player sees it. The run ends
  # with the script, before the frame of its own screenshot: exit code 1 says so.
  run_game(rc err --bot-script ${SCRIPTS}/result_share.json --screenshot ${WORK}/unused.png --at-frame 100000)
  if(NOT (rc EQUAL 0 OR rc EQUAL 1) OR err MATCHES "bot script:")
    message(FATAL_ERROR "the script failed with ${rc}\n${err}")
  endif()
  string(REGEX MATCHALL "Share sheet: image" shares "${err}")
  list(LENGTH shares n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one share, saw ${n}\n${err}")
  endif()
  file(READ ${WORK}/data/share.png head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "share.png is not a PNG (${head})")
  endif()
  file(READ ${WORK}/data/share.txt text)
  expect_in("${text}" "title: I'm playing")
  file(SIZE ${WORK}/data/share.png size)
  if(size LESS 10000)
    message(FATAL_ERROR "share.png holds no picture of the page (${size} bytes)")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
