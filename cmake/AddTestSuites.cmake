# Run after a test program is built (cmake -P): lists its GoogleTest cases and
# writes a CTest file that registers one test per suite, each running every
# case of its suite in one process. GoogleTest's own output names each case
# that fails, and CTest prints it (--output-on-failure).
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE and TIMEOUT (seconds for one suite).
#
# The suites run with a formula budget of a minute per window action, so that
# a busy machine cannot cut the formulas of an ordinary panel short; the tests
# of the budget itself set theirs.
cmake_minimum_required(VERSION 3.22)

set(_json "${CTEST_FILE}.json")
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_output=json:${_json}"
  OUTPUT_QUIET
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result
  TIMEOUT 120)
if(NOT _result EQUAL 0 OR NOT EXISTS "${_json}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${_result}):\n${_errors}")
endif()

# The listing as JSON: a case's printed parameter may hold any character,
# which the plain listing would hand to CMake's list syntax.
file(READ "${_json}" _listing)
file(REMOVE "${_json}")
get_filename_component(_program "${TEST_EXECUTABLE}" NAME)
string(JSON _cases GET "${_listing}" tests)
string(JSON _count LENGTH "${_listing}" testsuites)
if(_count EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests")
endif()
set(_suites "")
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
  string(JSON _suite GET "${_listing}" testsuites ${_i} name)
  list(APPEND _suites "${_suite}")
endforeach()

set(_out "# Generated from ${_program} --gtest_list_tests: ${_cases} cases.\n")
foreach(_suite IN LISTS _suites)
  set(_name "${_program}:${_suite}")
  string(APPEND _out
    "add_test([=[${_name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${_suite}.*]=])\n"
    "set_tests_properties([=[${_name}]=] PROPERTIES TIMEOUT ${TIMEOUT} "
    "ENVIRONMENT [=[QT_QPA_PLATFORM=offscreen;OVIRA_FORMULA_ACTION_BUDGET_MS=60000]=] LABELS ${_program})\n")
endforeach()

# Rewrite only on change, so that CTest's cost data keeps its names.
if(EXISTS "${CTEST_FILE}")
  file(READ "${CTEST_FILE}" _old)
  if(_old STREQUAL _out)
    return()
  endif()
endif()
file(WRITE "${CTEST_FILE}" "${_out}")
