# vmr_library(NAME LINKS deps... [PRIVATE deps...]): a static library of every .cpp and .h in the
# calling folder. LINKS pass on to whoever links it; PRIVATE ones serve its own sources only, so a
# library above does not inherit them (tests/fence checks both against the layers).
function(vmr_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(ARG_PRIVATE)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE})
  endif()
endfunction()

# vmr_tests(NAME LINKS deps... [SUITES suites...] [SHARDS Suite=N...] [SUITE_TIMEOUT seconds]):
# one GoogleTest executable of every .cpp in the calling folder. Tests run offscreen; the temporary
# folder is the caller's (TMPDIR, else /tmp): a test makes its own "vmrtest-" folders in it
# (tests/support/TempDir) and removes them, and a later test process those a killed one left. Each
# test is its own CTest test, except the suites listed in SUITES
# ("*": all of them): each of those is one CTest test named "Suite.*" (or SHARDS: N tests
# "Suite.*/shardKofN"), so that a set-up the suite's tests share runs once, not once per test.
# SUITE_TIMEOUT bounds each of those; sanitizer builds take several times as long as plain ones.
function(vmr_tests name)
  cmake_parse_arguments(ARG "" "SUITE_TIMEOUT" "LINKS;SUITES;SHARDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE VMR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} testsupport GTest::gtest GTest::gmock)
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
  if(NOT "*" IN_LIST ARG_SUITES)
    set(others "")
    foreach(suite IN LISTS ARG_SUITES)
      string(APPEND others ":${suite}.*:*/${suite}.*")
    endforeach()
    if(others)
      string(SUBSTRING "${others}" 1 -1 others)
      set(others "-${others}")
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${others}"
      # One value per property: the discovery passes a list value on as separate arguments, which
      # dropped every variable after the first.
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8")
  endif()
  if(ARG_SUITES)
    vmr_whole_suites(${name} SUITES ${ARG_SUITES} SHARDS ${ARG_SHARDS} TIMEOUT "${ARG_SUITE_TIMEOUT}"
      ENVIRONMENT ${environment})
  endif()
endfunction()

# vmr_whole_suites(NAME SUITES suites... [SHARDS Suite=N...] [TIMEOUT seconds] [ENVIRONMENT vars...]
# [PREFIX text]): the listed suites of the program NAME registered whole, once the program is built,
# each test named "PREFIX" "Suite.*" (see vmr_tests).
function(vmr_whole_suites name)
  cmake_parse_arguments(ARG "" "TIMEOUT;PREFIX" "SUITES;SHARDS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(tag "")
  if(ARG_PREFIX)
    string(MAKE_C_IDENTIFIER "_${ARG_PREFIX}" tag)
  endif()
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${name}${tag}_suites.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS "${ctest_file}"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${CMAKE_COMMAND}
            -D "TEST_EXECUTABLE=$<TARGET_FILE:${name}>"
            -D "CTEST_FILE=${ctest_file}"
            -D "SUITES=${ARG_SUITES}"
            -D "SHARDS=${ARG_SHARDS}"
            -D "TIMEOUT=${ARG_TIMEOUT}"
            -D "ENVIRONMENT=${ARG_ENVIRONMENT}"
            -D "PREFIX=${ARG_PREFIX}"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -P "${PROJECT_SOURCE_DIR}/cmake/VmrSuiteTests.cmake"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}${tag}_suites_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${ctest_file}\")\n"
    "  include(\"${ctest_file}\")\n"
    "else()\n"
    "  add_test(${name}${tag}_NOT_BUILT ${name}${tag}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# vmr_zone_tests(NAME ZONE [FILTER pattern] [SUITES suites...]): the tests of the program NAME (those
# the GoogleTest filter matches, each on its own, and the listed suites, each whole) registered once
# more, named "ZONE:Suite.Test" or "ZONE:Suite.*", and run with the local time zone ZONE: a stored
# date has no zone, and a zone whose clocks moved shows one that went through it.
function(vmr_zone_tests name zone)
  cmake_parse_arguments(ARG "" "FILTER" "SUITES" ${ARGN})
  if(ARG_SUITES)
    vmr_whole_suites(${name} SUITES ${ARG_SUITES} PREFIX "${zone}:"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8" "TZ=${zone}")
  elseif(NOT ARG_FILTER)
    set(ARG_FILTER "*")
  endif()
  if(ARG_FILTER)
    # The test main falls back to the offscreen platform, so one variable is left for each property.
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${zone}:"
      TEST_FILTER "${ARG_FILTER}"
      PROPERTIES ENVIRONMENT "TZ=${zone}" ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8")
  endif()
endfunction()
