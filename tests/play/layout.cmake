# Every page of the main scene at one window shape (SIZE=WxH): two bot scripts tap
# their way to each page and check at each that every button the player can see
# lies inside the screen's safe region and that no two of them overlap.
#   layout_every_page.json      play, pause, title, upgrades, settings, credits,
#                               privacy, restore, the developer pages
#   layout_shop_and_results.json  won results, the shared picture, shop, purchase,
#                               looks, the no-advert pop-up, failed results
# (The allow-notifications pop-up is opened by nothing in this game.)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(script layout_every_page layout_shop_and_results)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 36000 --assets ${ASSETS} --data-dir ${WORK}/${script}
                          --size ${SIZE} --bot-script ${SCRIPTS}/${script}.json --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} at ${SIZE} failed with ${rc}\n${err}")
  endif()
endforeach()
