# Checks on the JSON summary of a headless run, shared by the end-to-end scripts.

function(expect json key want)
  string(JSON got GET "${json}" ${key})
  if(NOT "${got}" STREQUAL "${want}")
    message(FATAL_ERROR "${key} is ${got}, expected ${want}\n${json}")
  endif()
endfunction()
