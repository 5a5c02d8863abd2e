# Writes a CTest file with one test per listed GoogleTest suite (or per shard of one): the suite's
# set-up runs once for all its tests instead of once per test process.
# Run with cmake -P after the executable is built; reads:
#   TEST_EXECUTABLE  the test program
#   CTEST_FILE       the file to write
#   SUITES           suites to register whole ("*": every suite of the program)
#   SHARDS           "Suite=N" entries: that suite runs as N tests, each a gtest shard of it
#   TIMEOUT          seconds for each suite or shard test
#   ENVIRONMENT      variables for every test (NAME=value;...)
#   PREFIX           put before each test's name (may be empty)
#   WORKING_DIR      where the tests run
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  TIMEOUT 60
  OUTPUT_VARIABLE output
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE}: ${result}\n${output}")
endif()

# Suite name -> number of its tests, in listing order.
set(found)
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND found "${suite}")
    set(count_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suite)
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()

set(wanted)
foreach(suite IN LISTS found)
  if(suite MATCHES "^DISABLED_" OR suite MATCHES "/DISABLED_")
    continue()
  endif()
  string(REGEX REPLACE "^.*/" "" plain "${suite}")
  if("*" IN_LIST SUITES OR suite IN_LIST SUITES OR plain IN_LIST SUITES)
    list(APPEND wanted "${suite}")
  endif()
endforeach()
foreach(name IN LISTS SUITES)
  if(NOT name STREQUAL "*")
    set(seen FALSE)
    foreach(suite IN LISTS wanted)
      string(REGEX REPLACE "^.*/" "" plain "${suite}")
      if(suite STREQUAL name OR plain STREQUAL name)
        set(seen TRUE)
      endif()
    endforeach()
    if(NOT seen)
      message(FATAL_ERROR "${TEST_EXECUTABLE} has no test suite ${name}")
    endif()
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS wanted)
  string(REGEX REPLACE "^.*/" "" plain "${suite}")
  set(shards 1)
  foreach(entry IN LISTS SHARDS)
    if(entry MATCHES "^(.*)=([0-9]+)$")
      set(shardSuite "${CMAKE_MATCH_1}")
      set(shardCount "${CMAKE_MATCH_2}")
      if(shardSuite STREQUAL suite OR shardSuite STREQUAL plain)
        set(shards ${shardCount})
      endif()
    endif()
  endforeach()
  # A shard without a test would pass having run nothing.
  if(shards GREATER count_${suite})
    set(shards ${count_${suite}})
  endif()
  set(index 0)
  while(index LESS shards)
    if(shards EQUAL 1)
      set(name "${PREFIX}${suite}.*")
      set(environment "${ENVIRONMENT}")
    else()
      math(EXPR number "${index} + 1")
      set(name "${PREFIX}${suite}.*/shard${number}of${shards}")
      set(environment "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${ENVIRONMENT}")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${TIMEOUT}"
      " WORKING_DIRECTORY [==[${WORKING_DIR}]==]")
    string(APPEND script " ENVIRONMENT [==[${environment}]==])\n")
    math(EXPR index "${index} + 1")
  endwhile()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
