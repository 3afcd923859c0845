# The game's mixed output, recorded through SDL's disk driver and judged by
# test_engine_audio's DiskRecording test.
#   MODE=title      pause, quit to the title: each press is heard, then the title's
#                   music fades in
#   MODE=switched_off  music and sound switched off on the settings page; after a
#                   restart the title, the presses and the settings page are silent
#   MODE=no_device  a headless run without --audio opens no device (no recording) and
#                   does not even load the sound mixer library (the loader's own log)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_AUDIODRIVER} disk)
set(ENV{SDL_DISKAUDIOFILE} ${WORK}/mix.raw)

function(run_audio script)
  execute_process(COMMAND ${EXE} --headless --audio --seed 7 --frames 1200 --assets ${ASSETS} --data-dir ${WORK}/data
                          --bot-script ${script} --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run of ${script} failed with ${rc}\n${err}")
  endif()
  if(NOT EXISTS ${WORK}/mix.raw)
    message(FATAL_ERROR "--audio opened no device: nothing was recorded\n${err}")
  endif()
endfunction()

function(judge expect)
  set(ENV{CROWD_AUDIO_RECORDING} ${WORK}/mix.raw)
  set(ENV{CROWD_AUDIO_EXPECT} ${expect})
  execute_process(COMMAND ${JUDGE} --gtest_filter=DiskRecording.* RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the recording is not what the run should have made\n${out}\n${err}")
  endif()
endfunction()

if(MODE STREQUAL "title")
  run_audio(${SCRIPTS}/audio_title.json)
  set(ENV{CROWD_AUDIO_TAPS} 2)
  judge(title)
elseif(MODE STREQUAL "switched_off")
  run_audio(${SCRIPTS}/audio_switch_off.json)
  file(REMOVE ${WORK}/mix.raw)
  run_audio(${SCRIPTS}/audio_silent.json)
  judge(silent)
elseif(MODE STREQUAL "no_device")
  set(ENV{LD_DEBUG} files)
  execute_process(COMMAND ${EXE} --headless --seed 7 --frames 120 --assets ${ASSETS} --data-dir ${WORK}/data
                          --log-level warning
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run failed with ${rc}\n${err}")
  endif()
  unset(ENV{LD_DEBUG})
  if(EXISTS ${WORK}/mix.raw)
    message(FATAL_ERROR "a headless run without --audio opened the sound device")
  endif()
  if(NOT err MATCHES "file=libSDL2-2")
    message(FATAL_ERROR "the dynamic loader's log of the run is missing:\n${err}")
  endif()
  if(err MATCHES "file=libSDL2_mixer")
    message(FATAL_ERROR "a headless run without --audio loaded the sound mixer library")
  endif()
  string(FIND "${err}" "Audio:" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "a headless run without --audio spoke of the sound device:\n${err}")
  endif()
endif()
