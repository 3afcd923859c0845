# The store in the real executable, driven by the bot through taps only.
#   MODE=buy_and_restart  from the title into the store, two small coin packs and
#                         advert removal bought on their cards; the balance shows 45
#                         and advert removal is owned, and both are there again after
#                         a restart of the program
#   MODE=title_remove_ads  advert removal bought from the title's own button: the
#                         button's holder is gone at once (a second tap finds nothing
#                         to tap) and is still gone after a restart of the program
#   MODE=kill_before_confirm  the game is killed between the save of a purchase and
#                         its confirmation to the purchase service, round after round;
#                         each next start is handed the transaction again and must not
#                         grant it twice (nor lose it)
# A folder of this run's own: two runs at once share nothing.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
include(${CMAKE_CURRENT_LIST_DIR}/summary_checks.cmake)


# The simulated store answers quickly here; outcomes are all successes, scripted
# without the purchase sheet.
function(write_service kill)
  file(READ ${ASSETS}/services/purchase_service.json settings)
  string(JSON settings SET "${settings}" callback_delay_s "0.1")
  string(JSON settings SET "${settings}" kill_before_confirm "${kill}")
  string(JSON settings SET "${settings}" sheet false)
  file(WRITE ${WORK}/data/purchase_service.json "${settings}")
endfunction()

if(MODE STREQUAL "buy_and_restart")
  write_service(false)
  run_bot_script(${SCRIPTS}/store_buy_coins.json rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the store script failed with ${rc}\n${err}")
  endif()
  expect("${json}" app_state TITLE_SCREEN)
  # The 5 starting coins and two packs of 20.
  expect("${json}" cash 45)
  expect("${json}" no_ads ON)
  run_bot_script(${SCRIPTS}/store_restart.json rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the restart failed with ${rc}\n${err}")
  endif()
  expect("${json}" cash 45)
  expect("${json}" no_ads ON)
elseif(MODE STREQUAL "title_remove_ads")
  write_service(false)
  foreach(run 1 2)
    run_bot_script(${SCRIPTS}/title_remove_ads.json rc json err)
    if(run EQUAL 1)
      set(want_step "step 8")
    else()
      set(want_step "step 5")
    endif()
    if(NOT rc EQUAL 4 OR NOT err MATCHES "${want_step}[^\n]*ADS_REMOVE")
      message(FATAL_ERROR "run ${run}: the remove-adverts button should be gone at ${want_step} (exit ${rc})\n${err}")
    endif()
  endforeach()
elseif(MODE STREQUAL "kill_before_confirm")
  foreach(round RANGE 1 5)
    write_service(true)
    run_bot_script(${SCRIPTS}/store_buy_one_pack.json rc json err)
    if(rc EQUAL 0 OR json)
      message(FATAL_ERROR "round ${round}: the run was not killed at the confirmation (${rc})\n${err}")
    endif()
    write_service(false)
    run_bot_script(${SCRIPTS}/store_restart.json rc json err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "round ${round}: the restart failed with ${rc}\n${err}")
    endif()
    math(EXPR want "5 + ${round} * 20")
    expect("${json}" cash ${want})
    # The transaction the service handed over again is confirmed now.
    file(READ ${WORK}/data/purchase_ledger.json ledger)
    string(JSON n LENGTH "${ledger}" transactions)
    if(NOT n EQUAL round)
      message(FATAL_ERROR "round ${round}: the ledger holds ${n} transactions\n${ledger}")
    endif()
    math(EXPR last "${n} - 1")
    string(JSON confirmed GET "${ledger}" transactions ${last} confirmed)
    if(NOT confirmed)
      message(FATAL_ERROR "round ${round}: the last transaction is still unconfirmed\n${ledger}")
    endif()
  endforeach()
endif()
file(REMOVE_RECURSE ${WORK})
