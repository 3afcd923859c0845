# scripts/screens, the one command that re-takes docs/screens, run on a few of its
# pictures at a quarter of the store sizes into a folder of its own: each run
# works, every picture is written, at the size the game's GrabSizes give.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${SCREENS} --out ${WORK} --exe ${EXE} --assets ${ASSETS} --only loading,tall --scale 0.25
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/screens failed with ${rc}\n${out}\n${err}")
endif()
function(expect_png name width height)
  if(NOT EXISTS ${WORK}/${name})
    message(FATAL_ERROR "no ${name}\n${out}")
  endif()
  file(READ ${WORK}/${name} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 32 8 w)
  string(SUBSTRING "${head}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL width OR NOT h EQUAL height)
    message(FATAL_ERROR "${name} is ${w}x${h}, expected ${width}x${height}")
  endif()
endfunction()
# The phone is the first store size, the tall phone the second: 1242x2208 and 1242x2688, quartered.
expect_png(loading.png 310 552)
expect_png(tall_title.png 310 672)
