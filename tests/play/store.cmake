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
#   MODE=sheet           the purchase service's sheet before each real-money purchase:
#                         Cancel on it buys nothing, Buy buys the pack, and the title's
#                         advert-removal button asks on the sheet too
#   MODE=save_fails      the player file cannot be written (a folder where its temporary
#                         file goes): the purchase is not confirmed; once the file can be
#                         written again, the next start grants it, exactly once
#   MODE=restore         advert removal bought, the store file lost: a restore from the
#                         settings page gives it back, and so does one from the shop's
#                         restore button, which shows the restore page
#   MODE=upgrades        a Speed step and a Time step bought on the upgrade page: the
#                         next run's leader is 5% faster and the first level's timer
#                         shows its 90 s plus 5
#   MODE=bad_files       a damaged ledger, transaction journal and data-folder service
#                         settings each give one clear error line; the game starts and
#                         the coins bought are there once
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
  if(NOT ARGN STREQUAL "sheet")
    string(JSON settings SET "${settings}" sheet false)
  endif()
  file(WRITE ${WORK}/data/purchase_service.json "${settings}")
endfunction()

function(ledger_confirmed index out)
  file(READ ${WORK}/data/purchase_ledger.json ledger)
  string(JSON c GET "${ledger}" transactions ${index} confirmed)
  set(${out} "${c}" PARENT_SCOPE)
endfunction()

macro(run_ok script)
  run_bot_script(${SCRIPTS}/${script} rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed with ${rc}\n${err}")
  endif()
endmacro()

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
elseif(MODE STREQUAL "sheet")
  write_service(false sheet)
  run_ok(store_sheet.json)
  expect("${json}" app_state TITLE_SCREEN)
  expect("${json}" cash 25)
  expect("${json}" no_ads ON)
  file(READ ${WORK}/data/purchase_ledger.json ledger)
  string(JSON n LENGTH "${ledger}" transactions)
  if(NOT n EQUAL 2)
    message(FATAL_ERROR "the cancelled sheet should buy nothing: ${n} transactions\n${ledger}")
  endif()
elseif(MODE STREQUAL "save_fails")
  write_service(false)
  # A folder with a file in it: the start's clean-up of unfinished saves leaves it.
  file(MAKE_DIRECTORY ${WORK}/data/qvsvg01_player.qvg.tmp)
  file(WRITE ${WORK}/data/qvsvg01_player.qvg.tmp/blocker "")
  run_bot_script(${SCRIPTS}/store_buy_one_pack.json rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the purchase run failed with ${rc}\n${err}")
  endif()
  if(NOT err MATCHES "saving qvsvg01_player.qvg failed" OR NOT err MATCHES "stays unconfirmed")
    message(FATAL_ERROR "the failed save should be reported and the purchase left open:\n${err}")
  endif()
  ledger_confirmed(0 c)
  if(c)
    message(FATAL_ERROR "a purchase whose save failed was confirmed")
  endif()
  file(REMOVE_RECURSE ${WORK}/data/qvsvg01_player.qvg.tmp)
  foreach(run 1 2)
    run_ok(store_restart.json)
    expect("${json}" cash 25)
    ledger_confirmed(0 c)
    if(NOT c)
      message(FATAL_ERROR "restart ${run}: the delivered purchase is still unconfirmed")
    endif()
  endforeach()
elseif(MODE STREQUAL "restore")
  write_service(false)
  run_ok(store_title_buy_ads.json)
  expect("${json}" no_ads ON)
  foreach(script store_restore_settings.json store_restore_shop.json)
    file(REMOVE ${WORK}/data/qvsvg01_store.qvg ${WORK}/data/qvsvg01_store.qvg.bak)
    run_ok(store_restart.json)
    expect("${json}" no_ads OFF)
    run_ok(${script})
    expect("${json}" no_ads ON)
  endforeach()
elseif(MODE STREQUAL "upgrades")
  write_service(false)
  run_ok(store_restart.json)
  string(JSON base GET "${json}" leader_speed)
  run_ok(upgrades_buy.json)
  # 5 + 95 coins, less 15 for Speed and 25 for Time.
  expect("${json}" cash 60)
  run_ok(upgrades_play.json)
  string(JSON faster GET "${json}" leader_speed)
  # The first level's leader runs at 5 m/s.
  if(NOT base EQUAL 5 OR NOT faster EQUAL 5.25)
    message(FATAL_ERROR "the leader runs at ${faster} after a Speed step of 5%, ${base} before")
  endif()
elseif(MODE STREQUAL "bad_files")
  write_service(false)
  run_ok(store_buy_one_pack.json)
  expect("${json}" cash 25)
  file(WRITE ${WORK}/data/store_transactions.json "[\"not\", the journal")
  foreach(case "purchase_ledger.json;Purchase ledger [^\n]*purchase_ledger.json is unreadable"
               "store_transactions.json;Store transaction journal [^\n]*store_transactions.json is unreadable"
               "purchase_service.json;Purchase service settings [^\n]*purchase_service.json [^\n]*no products are offered")
    list(GET case 0 name)
    list(GET case 1 line)
    if(NOT name STREQUAL "store_transactions.json")
      file(WRITE ${WORK}/data/${name} "{ torn")
    endif()
    run_ok(store_restart.json)
    if(NOT err MATCHES "${line}")
      message(FATAL_ERROR "a damaged ${name} should be reported:\n${err}")
    endif()
    expect("${json}" cash 25)
    expect("${json}" app_state PLAYING)
  endforeach()
endif()
file(REMOVE_RECURSE ${WORK})
