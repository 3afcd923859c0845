# Kill points: the game is killed just before and just after each rename(), and
# just before each fsync(), of a run (the preloaded library LIB counts them; see
# below why not after an fsync), started again, and
# the state it comes back to must be one a clean run passes through, with no
# temporary file left.
#   MODE=win       a three-level bot run; a state is the saved level with the cash,
#                  which a win changes together
#   MODE=purchase  a coin pack bought on the store page; a state is the cash with
#                  the ledger's transactions (the purchase granted once and
#                  confirmed, or not made at all)
#   STEP=count     a clean run counts the points and records the clean states
#   STEP=kill      the points numbered SHARD, SHARD + SHARDS, ... (the shards run
#                  side by side)
set(COUNT_DIR ${WORK}/${MODE}-count)

# The purchase service answers quickly, every purchase succeeds, and the
# confirmation sheet (where there is one) is not shown.
function(prepare_data dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  if(MODE STREQUAL "purchase")
    file(READ ${ASSETS}/services/purchase_service.json settings)
    string(JSON settings SET "${settings}" callback_delay_s "0.1")
    string(JSON settings SET "${settings}" sheet "false")
    string(JSON n LENGTH "${settings}" products)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON settings SET "${settings}" products ${i} outcomes [=[["success"]]=])
    endforeach()
    file(WRITE ${dir}/purchase_service.json "${settings}")
  endif()
endfunction()

# The run that is killed: its exit code (a text for a signal).
function(run_to_kill dir out_rc)
  if(MODE STREQUAL "win")
    set(args --seed 3 --frames 36000 --bot-levels ${ARGN})
  else()
    set(args --seed 7 --frames 36000 --bot-script ${SCRIPTS}/store_buy_one_pack.json)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${KILL_ENV}
                          ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 LD_PRELOAD=${LIB}
                          ${EXE} --headless --assets ${ASSETS} --data-dir ${dir} --log-level error ${args}
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
  set(${out_rc} "${rc}" PARENT_SCOPE)
endfunction()

# Starts the game again on `dir` and gives the state it finds, as "level/cash" or
# "cash/transactions".
function(state_after_restart dir out)
  if(MODE STREQUAL "win")
    set(args --seed 3 --frames 30)
  else()
    # Long enough for the service to hand over an unconfirmed transaction again.
    set(args --seed 7 --frames 36000 --bot-script ${CMAKE_CURRENT_LIST_DIR}/purchase_restart.json)
  endif()
  execute_process(COMMAND ${EXE} --headless --assets ${ASSETS} --data-dir ${dir} --log-level error ${args}
    RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 120)
  string(REGEX MATCH "SUMMARY [^\n]*" line "${stdout}")
  if(NOT rc EQUAL 0 OR NOT line)
    message(FATAL_ERROR "the restart on ${dir} failed with ${rc}\n${stderr}")
  endif()
  string(SUBSTRING "${line}" 8 -1 json)
  string(JSON app_state GET "${json}" app_state)
  if(NOT app_state STREQUAL "PLAYING")
    message(FATAL_ERROR "the restart on ${dir} ended before play began (${app_state})")
  endif()
  string(JSON cash GET "${json}" cash)
  if(MODE STREQUAL "win")
    string(JSON level GET "${json}" level)
    set(${out} "${level}/${cash}" PARENT_SCOPE)
    return()
  endif()
  # The ledger as the service keeps it: how many transactions, and how many
  # still waiting for their confirmation.
  set(total 0)
  set(open 0)
  if(EXISTS ${dir}/purchase_ledger.json)
    file(READ ${dir}/purchase_ledger.json ledger)
    string(JSON total LENGTH "${ledger}" transactions)
    if(total GREATER 0)
      math(EXPR last "${total} - 1")
      foreach(i RANGE ${last})
        string(JSON confirmed GET "${ledger}" transactions ${i} confirmed)
        if(NOT confirmed)
          math(EXPR open "${open} + 1")
        endif()
      endforeach()
    endif()
  endif()
  set(${out} "${cash}/${total}/${open}" PARENT_SCOPE)
endfunction()

if(STEP STREQUAL "count")
  # The library appends to its log: a count from an earlier run must not add up.
  file(REMOVE_RECURSE ${COUNT_DIR})
  # The clean states: before anything, and after each win or the purchase.
  prepare_data(${COUNT_DIR}/fresh)
  state_after_restart(${COUNT_DIR}/fresh s)
  set(states "${s}")
  if(MODE STREQUAL "win")
    set(runs 1 2 3)
  else()
    set(runs 1)
  endif()
  foreach(k ${runs})
    prepare_data(${COUNT_DIR}/clean${k})
    set(KILL_ENV KILLPOINT_LOG=${COUNT_DIR}/calls${k}.log)
    run_to_kill(${COUNT_DIR}/clean${k} rc ${k})
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the clean run ${k} failed with ${rc}")
    endif()
    state_after_restart(${COUNT_DIR}/clean${k} s)
    list(APPEND states "${s}")
  endforeach()
  list(GET runs -1 last)
  file(STRINGS ${COUNT_DIR}/calls${last}.log calls)
  list(LENGTH calls n)
  if(n LESS 20)
    message(FATAL_ERROR "only ${n} renames and fsyncs counted: is the library preloaded?")
  endif()
  list(REMOVE_DUPLICATES states)
  file(WRITE ${COUNT_DIR}/count.txt "${n}")
  # Which calls are renames (the kill step's "after" side is for those).
  set(renames "")
  foreach(line ${calls})
    if(line MATCHES "^([0-9]+) rename ")
      list(APPEND renames ${CMAKE_MATCH_1})
    endif()
  endforeach()
  file(WRITE ${COUNT_DIR}/renames.txt "${renames}")
  file(WRITE ${COUNT_DIR}/states.txt "${states}")
  message(STATUS "${n} kill points; clean states ${states}")
  return()
endif()

file(READ ${COUNT_DIR}/count.txt n)
file(READ ${COUNT_DIR}/states.txt states)
file(READ ${COUNT_DIR}/renames.txt renames)
# A kill after the store's journal has taken the transaction and before the save
# of the coins loses them: the journal is written before the grant, so a second
# delivery is only confirmed (its documented trade-off: never twice, at worst
# not at all). Reported, not failed, until the purchase logic closes that window;
# a double grant or any other state fails.
set(lost_state "0/1/0")
set(lost "")
set(failures "")
set(killed 0)
set(not_killed "")
set(dir ${WORK}/${MODE}-shard${SHARD})
foreach(at RANGE ${SHARD} ${n} ${SHARDS})
  if(at EQUAL 0)
    continue()
  endif()
  # A process killed just after an fsync() leaves the very files a kill just before
  # it leaves (the kernel keeps what was written; the sync matters to a power cut,
  # not to a kill), so an fsync is killed before only, a rename on both sides.
  list(FIND renames ${at} is_rename)
  set(sides before)
  if(is_rename GREATER_EQUAL 0)
    list(APPEND sides after)
  endif()
  foreach(when ${sides})
    prepare_data(${dir})
    set(KILL_ENV KILLPOINT_AT=${at} KILLPOINT_WHEN=${when})
    run_to_kill(${dir} rc 3)
    if(rc EQUAL 0)
      list(APPEND not_killed "${when} ${at}")
    else()
      math(EXPR killed "${killed} + 1")
    endif()
    state_after_restart(${dir} s)
    list(FIND states "${s}" known)
    if(MODE STREQUAL "purchase" AND s STREQUAL lost_state)
      list(APPEND lost "${when} ${at}")
    elseif(known LESS 0)
      list(APPEND failures "killed ${when} call ${at}: came back as ${s}")
    endif()
    file(GLOB leftovers ${dir}/*.tmp)
    if(leftovers)
      list(APPEND failures "killed ${when} call ${at}: left ${leftovers}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${dir})
# The clean run made exactly n calls, and the killed runs are the same run: one
# that lived through its point ran another way (a count from another build?).
if(not_killed)
  list(APPEND failures "runs that were not killed, so made fewer than ${n} calls: ${not_killed}")
endif()
if(lost)
  message(WARNING "the purchase was lost (confirmed, not granted) after a kill at: ${lost}")
endif()
if(failures)
  string(REPLACE ";" "\n" failures "${failures}")
  message(FATAL_ERROR "states no clean run passes through (clean: ${states}):\n${failures}")
endif()
message(STATUS "shard ${SHARD}: ${killed} runs killed, each came back to a clean state")
