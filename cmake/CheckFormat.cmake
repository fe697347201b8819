# Checks that every C++ source of src/, tests/, bench/ and fuzz/ is formatted
# as .clang-format says (cmake -P; a test of make test). Prints what
# clang-format would change and fails when there is anything.
#
# Inputs: SOURCE_DIR (the repository), CLANG_FORMAT (the program).
cmake_minimum_required(VERSION 3.22)

if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is not installed (make deps installs it)")
endif()
file(GLOB_RECURSE _sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/tests/*.h" "${SOURCE_DIR}/tests/*.cpp"
  "${SOURCE_DIR}/bench/*.h" "${SOURCE_DIR}/bench/*.cpp" "${SOURCE_DIR}/fuzz/*.h" "${SOURCE_DIR}/fuzz/*.cpp")
execute_process(
  COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${_sources}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE _result
  ERROR_VARIABLE _errors)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Not formatted (make format mends it):\n${_errors}")
endif()
list(LENGTH _sources _count)
message(STATUS "All ${_count} sources are formatted")
