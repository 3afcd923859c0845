# The store in the real executable, driven by the bot through taps only.
#   MODE=buy_and_restart  from the title into the store, two small coin packs and
#                         advert removal bought on their cards; the balance shows 40
#                         and advert removal is owned, and both are there again after
#                         a restart of the program
#   MODE=kill_before_confirm  the game is killed between the save of a purchase and
#                         its confirmation to the purchase service, round after round;
#                         each next start is handed the transaction again and must not
#                         grant it twice (nor lose it)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
include(${CMAKE_CURRENT_LIST_DIR}/summary_checks.cmake)

function(run_script script out_rc out_json out_err)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 36000 --assets ${ASSETS} --data-dir ${WORK}/data
                          --bot-script ${script} --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
  string(REGEX MATCH "SUMMARY [^\n]*" line "${stdout}")
  string(REGEX REPLACE "^SUMMARY " "" json "${line}")
  set(${out_rc} "${rc}" PARENT_SCOPE)
  set(${out_json} "${json}" PARENT_SCOPE)
  set(${out_err} "${stderr}" PARENT_SCOPE)
endfunction()

# The simulated store answers quickly here; outcomes are all successes.
function(write_service kill)
  file(READ ${ASSETS}/services/purchase_service.json settings)
  string(JSON settings SET "${settings}" callback_delay_s "0.1")
  string(JSON settings SET "${settings}" kill_before_confirm "${kill}")
  file(WRITE ${WORK}/data/purchase_service.json "${settings}")
endfunction()

if(MODE STREQUAL "buy_and_restart")
  write_service(false)
  run_script(${SCRIPTS}/store_buy_coins.json rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the store script failed with ${rc}\n${err}")
  endif()
  expect("${json}" app_state TITLE_SCREEN)
  expect("${json}" cash 40)
  expect("${json}" no_ads ON)
  run_script(${SCRIPTS}/store_restart.json rc json err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the restart failed with ${rc}\n${err}")
  endif()
  expect("${json}" cash 40)
  expect("${json}" no_ads ON)
elseif(MODE STREQUAL "kill_before_confirm")
  foreach(round RANGE 1 5)
    write_service(true)
    run_script(${SCRIPTS}/store_buy_one_pack.json rc json err)
    if(rc EQUAL 0 OR json)
      message(FATAL_ERROR "round ${round}: the run was not killed at the confirmation (${rc})\n${err}")
    endif()
    write_service(false)
    run_script(${SCRIPTS}/store_restart.json rc json err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "round ${round}: the restart failed with ${rc}\n${err}")
    endif()
    math(EXPR want "${round} * 20")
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
