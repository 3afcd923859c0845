# The advert-removal offer met in a run, by taps only. The data folder holds the
# simulated advertising layer's settings (advert_layer.json), and the assets are a copy
# whose tuning asks for no completed runs before the first interstitial, so the first
# advert step already paces adverts.
#   MODE=no_thanks   the settings page's leave makes the offer; declining closes it, an
#                    interstitial shows at "Settings" and the title follows; leaving the
#                    settings again within 300 s shows an interstitial at once, no offer
#   MODE=watch_ad    watching the video instead pays it and goes on to the title
#   MODE=remove_ads  buying advert removal on the page closes it and enters the title
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(READ ${WORK}/assets/config/GameplayConfiguration.json tuning)
string(JSON tuning SET "${tuning}" m_nNumberOfRunsBeforeFirstInterstitial 0)
file(WRITE ${WORK}/assets/config/GameplayConfiguration.json "${tuning}")
file(WRITE ${WORK}/data/advert_layer.json
     [=[{"interstitials_remaining": 5, "rewarded_videos_remaining": 2, "reward_value": 5, "advert_seconds": 1}]=])

execute_process(COMMAND ${EXE} --headless --seed 7 --frames 36000 --assets ${WORK}/assets --data-dir ${WORK}/data
                        --bot-script ${SCRIPTS}/offer_${MODE}.json --log-level info
  RESULT_VARIABLE rc OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "offer_${MODE}.json failed with ${rc}\n${stderr}")
endif()
string(REGEX MATCH "SUMMARY [^\n]*" line "${stdout}")
string(REGEX REPLACE "^SUMMARY " "" json "${line}")

function(count_in text what out)
  string(REGEX MATCHALL "${what}" hits "${text}")
  list(LENGTH hits n)
  set(${out} ${n} PARENT_SCOPE)
endfunction()
function(expect_count what want)
  count_in("${stderr}" "${what}" n)
  if(NOT n EQUAL want)
    message(FATAL_ERROR "expected ${want} lines with \"${what}\", saw ${n}\n${stderr}")
  endif()
endfunction()

expect_count("simulated advertising layer is connected" 1)
if(MODE STREQUAL "no_thanks")
  # Once at the offer's close, once straight away on the second leave.
  expect_count("Simulated advertising layer: interstitial at Settings" 2)
  file(READ ${WORK}/data/prefs.json prefs)
  string(FIND "${prefs}" "LastBlockAdsTime" at)
  if(at LESS 0)
    message(FATAL_ERROR "the offer's close time was not kept\n${prefs}")
  endif()
elseif(MODE STREQUAL "watch_ad")
  expect_count("Simulated advertising layer: rewarded video at" 1)
  expect_count("Simulated advertising layer: interstitial at Settings" 0)
elseif(MODE STREQUAL "remove_ads")
  string(JSON owned GET "${json}" no_ads)
  if(NOT owned)
    message(FATAL_ERROR "advert removal is not owned after the purchase\n${json}")
  endif()
  expect_count("Simulated advertising layer: interstitial at Settings" 0)
endif()
file(REMOVE_RECURSE ${WORK})
