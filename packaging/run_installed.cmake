# Installs the build into a temporary prefix and runs the installed game headless
# from a folder that has no assets: it must find share/crowdgame beside its binary.
string(RANDOM LENGTH 12 run)
set(WORK "${WORK}-${run}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
set(PREFIX ${WORK}/prefix)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc})\n${out}${err}")
endif()
foreach(f bin/crowdgame share/crowdgame/scenes/Main.json share/applications/crowdgame.desktop
          share/icons/hicolor/256x256/apps/crowdgame.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/crowdgame.desktop exec REGEX "^(Exec|Icon)=")
if(NOT exec STREQUAL "Exec=crowdgame;Icon=crowdgame")
  message(FATAL_ERROR "the desktop entry names ${exec}")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/crowdgame.desktop RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${out}")
  endif()
endif()

execute_process(COMMAND ${PREFIX}/bin/crowdgame --version WORKING_DIRECTORY ${WORK}/elsewhere
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "crowdgame ${VERSION}\n")
  message(FATAL_ERROR "--version: exit ${rc}, printed \"${out}\"")
endif()

execute_process(COMMAND ${PREFIX}/bin/crowdgame --headless --frames 300 --data-dir ${WORK}/data --log-level warning
  WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "SUMMARY [^\n]*" line "${out}")
string(REGEX REPLACE "^SUMMARY " "" json "${line}")
if(NOT rc EQUAL 0 OR json STREQUAL "")
  message(FATAL_ERROR "the installed game did not run: exit ${rc}\n${err}")
endif()
string(JSON state GET "${json}" app_state)
if(NOT state STREQUAL "PLAYING")
  message(FATAL_ERROR "the installed game is in ${state}, expected PLAYING\n${json}\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
