# The store, advert and share screens played through taps of the real executable.
#   MODE=store_unlock  from the title into the looks store; its watch-video button is refused
#                      by the advertising bridge and shows the no-advert pop-up; the free
#                      entry's card unlocks and equips it; back to the title and play. The
#                      next run from the same folder starts with the entry equipped, and a
#                      screenshot of it shows the leader wearing it.
#   MODE=result_share  a level won, the results page's share button pressed once: one
#                      PNG of the frame (the page naming the level just played) and its
#                      text, naming the game, reach the share sheet; the share's files and
#                      the analytics file given as links to a file outside the data folder
#                      leave that file as it was.
#   MODE=screenshot_page  the same share opens the screenshot screen with the picture;
#                      its close button brings the results page back.
#   MODE=store_cta     the looks button's badge: shown at the first title (the starting
#                      coins afford the free hat), hidden once the looks page was seen,
#                      shown again when coins bought in the shop afford another locked
#                      look (the 100-coin cap), hidden again after the looks page (each
#                      step a run of its own in the same folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_game out_rc out_err)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 36000 --assets ${ASSETS} --data-dir ${WORK}/data ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_err} "${stderr}" PARENT_SCOPE)
  string(REGEX MATCH "SUMMARY [^\n]*" line "${stdout}")
  set(summary "${line}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at LESS 0)
    message(FATAL_ERROR "expected \"${what}\" in:\n${text}")
  endif()
endfunction()

# Runs a script that shares from the results page, drawn offscreen so the share holds
# the page as the player sees it, and checks that exactly one share went out. The run
# ends with the script, before the frame of its own screenshot: exit code 1 says so.
macro(share_once script out_err)
  run_game(rc ${out_err} --bot-script ${SCRIPTS}/${script} --screenshot ${WORK}/unused.png --at-frame 100000)
  if(NOT (rc EQUAL 0 OR rc EQUAL 1) OR ${out_err} MATCHES "bot script:")
    message(FATAL_ERROR "the script failed with ${rc}\n${${out_err}}")
  endif()
  string(REGEX MATCHALL "Share sheet: image" shares "${${out_err}}")
  list(LENGTH shares n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one share, saw ${n}\n${${out_err}}")
  endif()
endmacro()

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
  # The share's files and the analytics file as links to a file outside the data
  # folder: the share replaces its links with its own files, the analytics file is
  # refused, and the file outside stays as it was.
  file(WRITE ${WORK}/outside.txt "keep me")
  file(MAKE_DIRECTORY ${WORK}/data)
  foreach(name share.png share.txt analytics.jsonl)
    file(CREATE_LINK ${WORK}/outside.txt ${WORK}/data/${name} SYMBOLIC)
  endforeach()
  share_once(result_share.json err)
  file(READ ${WORK}/outside.txt outside)
  if(NOT outside STREQUAL "keep me" OR IS_SYMLINK ${WORK}/data/share.png OR IS_SYMLINK ${WORK}/data/share.txt)
    message(FATAL_ERROR "a write went through a link: outside.txt holds \"${outside}\"")
  endif()
  string(REGEX MATCHALL "Analytics: cannot write" refusals "${err}")
  list(LENGTH refusals n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "the linked analytics file should be refused with one error line, saw ${n}\n${err}")
  endif()
  file(READ ${WORK}/data/share.png head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "share.png is not a PNG (${head})")
  endif()
  file(READ ${WORK}/data/share.txt text)
  # One name for the game everywhere (loading, title, credits, the share).
  expect_in("${text}" "title: I'm playing Crowd Island!")
  expect_in("${text}" "subject: Crowd Island")
  file(SIZE ${WORK}/data/share.png size)
  if(size LESS 10000)
    message(FATAL_ERROR "share.png holds no picture of the page (${size} bytes)")
  endif()
elseif(MODE STREQUAL "screenshot_page")
  share_once(screenshot_page.json err)
  if(NOT summary MATCHES "\"pages\":\\[[^]]*RESULTS_SCREEN" OR summary MATCHES "SCREENSHOT_SCREEN")
    message(FATAL_ERROR "the screenshot screen should be closed over the results page:\n${summary}")
  endif()
elseif(MODE STREQUAL "store_cta")
  include(${CMAKE_CURRENT_LIST_DIR}/summary_checks.cmake)
  # The simulated store answers quickly and every purchase succeeds.
  file(MAKE_DIRECTORY ${WORK}/data)
  file(READ ${ASSETS}/services/purchase_service.json settings)
  string(JSON settings SET "${settings}" callback_delay_s "0.1")
  string(JSON settings SET "${settings}" sheet false)
  file(WRITE ${WORK}/data/purchase_service.json "${settings}")
  # Each run ends on the title page, where the badge is seen or not.
  foreach(step "store_cta_none;ON" "store_cta_seen;OFF" "store_cta_buy;ON" "store_cta_seen;OFF")
    list(GET step 0 script)
    list(GET step 1 badge)
    run_bot_script(${SCRIPTS}/${script}.json rc json err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${script} failed with ${rc}\n${err}")
    endif()
    expect("${json}" app_state TITLE_SCREEN)
    expect("${json}" store_cta ${badge})
    if(script STREQUAL "store_cta_buy")
      # 5 starting coins and 95 bought: the 100-coin cap is affordable now.
      expect("${json}" cash 100)
    endif()
  endforeach()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
