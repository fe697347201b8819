# Run after a test program is built (cmake -P): lists its GoogleTest cases and
# writes a CTest file that registers one test per suite, each running every
# case of its suite in one process. GoogleTest's own output names each case
# that fails, and CTest prints it (--output-on-failure).
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, TIMEOUT, and optionally SLOW_SUITES, a
# list of "suite=seconds" pairs for suites that need a longer time-out.
cmake_minimum_required(VERSION 3.22)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE _listing
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result
  TIMEOUT 120)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${_result}):\n${_errors}")
endif()

get_filename_component(_program "${TEST_EXECUTABLE}" NAME)
set(_suites "")
set(_cases 0)
string(REPLACE "\n" ";" _lines "${_listing}")
foreach(_line IN LISTS _lines)
  # A suite line starts in the first column and ends with "." (a comment on
  # the parameter type may follow); its cases are indented below it.
  if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(APPEND _suites "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  [^ ]")
    math(EXPR _cases "${_cases} + 1")
  endif()
endforeach()
if(_suites STREQUAL "")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()

set(_out "# Generated from ${_program} --gtest_list_tests: ${_cases} cases.\n")
foreach(_suite IN LISTS _suites)
  set(_timeout ${TIMEOUT})
  foreach(_pair IN LISTS SLOW_SUITES)
    if(_pair MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL _suite)
      set(_timeout ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set(_name "${_program}:${_suite}")
  string(APPEND _out
    "add_test([=[${_name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${_suite}.*]=])\n"
    "set_tests_properties([=[${_name}]=] PROPERTIES TIMEOUT ${_timeout} "
    "ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS ${_program})\n")
endforeach()

# Rewrite only on change, so that CTest's cost data keeps its names.
if(EXISTS "${CTEST_FILE}")
  file(READ "${CTEST_FILE}" _old)
  if(_old STREQUAL _out)
    return()
  endif()
endif()
file(WRITE "${CTEST_FILE}" "${_out}")
