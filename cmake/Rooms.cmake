# A room is an OBJECT library built from every .cpp under its folder, so a
# component's self-registration is never dropped by the linker. Because object
# files do not travel through target_link_libraries, crowd_link() links a
# target against a room and every room below it, directly.

function(crowd_room name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(srcs)
    add_library(${name} OBJECT ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  endif()
  set_property(GLOBAL PROPERTY CROWD_ROOM_DEPS_${name} ${ARGN})
endfunction()

# Collects a room and the rooms it stands on, lowest last.
function(_crowd_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue r)
    if(NOT r IN_LIST result)
      list(APPEND result ${r})
      get_property(deps GLOBAL PROPERTY CROWD_ROOM_DEPS_${r})
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(crowd_link target)
  _crowd_closure(rooms ${ARGN})
  foreach(r ${rooms})
    # Linking an object library directly puts its objects into the target.
    target_link_libraries(${target} PRIVATE ${r})
  endforeach()
endfunction()

# One test executable per room, from every .cpp under tests/<dir>.
function(crowd_room_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  # A folder with its own CMakeLists.txt builds its sources itself.
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*/CMakeLists.txt")
  foreach(f ${own_lists})
    get_filename_component(d ${f} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${d}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  # The global resets of every room the tests can reach (tests/support/Globals.h).
  _crowd_closure(rooms ${ARGN})
  foreach(r ${rooms})
    if(EXISTS "${CMAKE_SOURCE_DIR}/tests/support/resets/${r}.cpp")
      list(APPEND srcs "${CMAKE_SOURCE_DIR}/tests/support/resets/${r}.cpp")
    endif()
  endforeach()
  add_executable(${name} ${srcs})
  crowd_link(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock test_support)
  # test_support knows the assets and fixtures folders; CROWD_TEST_ENV is at most one
  # VAR=value (discovered tests' properties cannot carry a list).
  # Labelled with the room under test: `ctest -L gameplay`, `ctest -L engine_`.
  string(REGEX REPLACE "^test_" "" label ${name})
  if(CROWD_TEST_ENV)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "${CROWD_TEST_ENV}" LABELS ${label} DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# Adds outside libraries (Debian packages) that a room uses, whether or not the
# room has sources yet.
function(crowd_room_uses name)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Called at the top of a test folder's own CMakeLists.txt: once the folder is
# read, every test it added carries the label its parent set (CROWD_FOLDER_LABEL).
function(crowd_label_folder_tests)
  cmake_language(DEFER CALL _crowd_label_tests "${CROWD_FOLDER_LABEL}")
endfunction()
function(_crowd_label_tests label)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests AND label)
    set_tests_properties(${tests} PROPERTIES LABELS ${label})
  endif()
endfunction()
