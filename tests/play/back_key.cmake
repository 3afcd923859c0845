# The back key (the bot's "back" step, as Escape) on every kind of page, in fresh data folders.
# It answers only on the page the player is on, and each press closes one page:
#   MODE=play     during play it opens the pause page, there it continues; during the 3-2-1
#                 that follows it is ignored (the count would start play under a pause page)
#   MODE=title    on the title it does nothing: no pause, nothing opened behind it
#   MODE=popups   the upgrade pop-up over the title and the no-advert pop-up over the looks
#                 page close, and only they
#   MODE=pages    credits, the developer menu's category panel, the log console and the
#                 action history each close to the page below; then the developer menu, the
#                 settings page, to the title
#   MODE=results  a won results page starts the next level; a failed one does nothing until
#                 its retry button shows (it never buys the extra time), then retries
#   MODE=purchase while a purchase is in progress over the shop it does nothing: the shop's
#                 own close button, on the page below, stays put
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/summary_checks.cmake)

# A JSON list of the summary, as its items joined by commas.
function(list_of json key out)
  string(JSON n LENGTH "${json}" ${key})
  set(items "")
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON item GET "${json}" ${key} ${i})
      list(APPEND items "${item}")
    endforeach()
  endif()
  string(REPLACE ";" "," items "${items}")
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

function(expect_list json key want)
  list_of("${json}" ${key} got)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${key} are ${got}, expected ${want}\n${json}")
  endif()
endfunction()

if(MODE STREQUAL "purchase")
  # A store that answers slowly, so the in-progress page stays up for a while.
  file(MAKE_DIRECTORY ${WORK}/data)
  file(READ ${ASSETS}/services/purchase_service.json settings)
  string(JSON settings SET "${settings}" callback_delay_s "2.0")
  string(JSON settings SET "${settings}" sheet false)  # the sheet's own back key is tested with the store
  file(WRITE ${WORK}/data/purchase_service.json "${settings}")
endif()
run_bot_script(${SCRIPTS}/back_${MODE}.json rc json err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "back_${MODE}.json failed with ${rc}\n${err}")
endif()

if(MODE STREQUAL "play")
  expect_list("${json}" pages "JOYSTICK_SCREEN,HUD_SCREEN")
  expect("${json}" run_state GAMEPLAY)
  expect("${json}" time_scale 1.0)
elseif(MODE STREQUAL "title")
  expect_list("${json}" pages "TITLE_SCREEN")
  expect("${json}" app_state TITLE_SCREEN)
elseif(MODE STREQUAL "popups")
  expect_list("${json}" pages "CHARACTER_SELECT_SCREEN")
  expect("${json}" app_state CHARACTER_SELECT_DISPLAY)
elseif(MODE STREQUAL "pages")
  expect_list("${json}" pages "TITLE_SCREEN")
  expect("${json}" app_state TITLE_SCREEN)
elseif(MODE STREQUAL "results")
  expect_list("${json}" progression "Start:Level_01,Complete:Level_01,Start:Level_02,Fail:Level_02,Start:Level_02")
  expect("${json}" cash 25)  # the starting coins and the first level's reward; no extra time was bought
  expect("${json}" run_state GAMEPLAY)
elseif(MODE STREQUAL "purchase")
  expect_list("${json}" pages "STORE_SCREEN")
  expect("${json}" app_state STORE)
  expect("${json}" cash 25)  # the starting coins and the small pack, bought while the key was pressed
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
file(REMOVE_RECURSE ${WORK})
