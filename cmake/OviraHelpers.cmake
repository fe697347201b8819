# Each folder's sources are collected by glob so that a new unit needs no
# CMake edit; CONFIGURE_DEPENDS makes the build notice added files.
function(ovira_sources out dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# A model folder's sources are everything below it but its ui/ folders; the
# windows of every folder (its ui/ sub-folders) make one library of their own.
function(ovira_model_sources out dir)
  ovira_sources(_src ${dir})
  list(FILTER _src EXCLUDE REGEX "/ui/[^/]*$")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

function(ovira_window_sources out dir)
  ovira_sources(_src ${dir})
  list(FILTER _src INCLUDE REGEX "/ui/[^/]*$")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# The headers nearly every source of a kind includes, parsed once per target
# instead of once per source (OVIRA_PCH).
set(OVIRA_PCH_MODEL
  <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString> <QStringList> <QTimer>
  <QVariant> <algorithm> <array> <cstdint> <functional> <memory> <optional> <vector>)
set(OVIRA_PCH_WINDOWS ${OVIRA_PCH_MODEL}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QHBoxLayout> <QLabel>
  <QLineEdit> <QMessageBox> <QPlainTextEdit> <QPushButton> <QVBoxLayout> <QWidget>)
function(ovira_precompile target)
  if(OVIRA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# The libraries of one kind (models, windows) are compiled with the same
# flags, so the first of each kind precompiles the headers and the others
# use its result: one parse per kind, however many layers there are.
function(ovira_precompile_shared target kind)
  if(NOT OVIRA_PCH)
    return()
  endif()
  get_property(_first GLOBAL PROPERTY OVIRA_PCH_FROM_${kind})
  if(_first)
    target_precompile_headers(${target} REUSE_FROM ${_first})
  else()
    target_precompile_headers(${target} PRIVATE ${OVIRA_PCH_${kind}})
    set_property(GLOBAL PROPERTY OVIRA_PCH_FROM_${kind} ${target})
  endif()
endfunction()

# With OVIRA_UNITY, the sources of one folder are compiled as one unit: a new
# source joins only its own folder's unit, so two files of different folders
# never meet, whatever is added elsewhere.
function(ovira_unity_by_folder target)
  if(NOT OVIRA_UNITY)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  foreach(_source IN LISTS _sources)
    if(_source MATCHES "\\.cpp$")
      get_filename_component(_folder "${_source}" DIRECTORY)
      file(RELATIVE_PATH _folder "${PROJECT_SOURCE_DIR}" "${_folder}")
      string(REPLACE "/" "_" _folder "${_folder}")
      set_source_files_properties(${_source} PROPERTIES UNITY_GROUP "${_folder}")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# A configure run (new or removed files change the globs) must make moc look
# at every header again; with Ninja the autogen step otherwise keeps its old
# result and a new Q_OBJECT class links without its meta-object code.
function(ovira_refresh_autogen target)
  file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
endfunction()

# A model library links no widgets: building it without QtWidgets on the
# include path proves that no widget header slipped in.
function(ovira_model_library name dir)
  ovira_model_sources(_src ${dir})
  add_library(${name} STATIC ${_src})
  ovira_refresh_autogen(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Network ${ARGN})
  ovira_precompile_shared(${name} MODEL)
  ovira_unity_by_folder(${name})
endfunction()

# One GoogleTest executable for the test folders `DIRS`, linking `LIBS`;
# `WIDGETS` when its tests show windows. CTest runs it once per suite
# (cmake/AddTestSuites.cmake), so that one process runs many cases; each suite
# gets a generous time-out, since CI may run on one or two busy cores.
set(OVIRA_SUITE_TIMEOUT 600 CACHE STRING "Seconds one test suite may take")
function(ovira_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WIDGETS" "" "DIRS;LIBS")
  set(_src "")
  foreach(_dir IN LISTS arg_DIRS)
    ovira_sources(_dir_src ${_dir})
    list(APPEND _src ${_dir_src})
  endforeach()
  add_executable(${name} ${_src} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  ovira_refresh_autogen(${name})
  set_property(GLOBAL APPEND PROPERTY OVIRA_TEST_TARGETS ${name})
  ovira_unity_by_folder(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${arg_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Every test source sees the printers of the Qt types; a precompiled header
  # must come first, so they go into it when there is one.
  if(arg_WIDGETS)
    target_compile_definitions(${name} PRIVATE OVIRA_WIDGET_TESTS)
    set(_pch ${OVIRA_PCH_WINDOWS})
  else()
    set(_pch ${OVIRA_PCH_MODEL})
  endif()
  if(OVIRA_PCH)
    ovira_precompile(${name} ${_pch} <gtest/gtest.h> <gmock/gmock.h> ${PROJECT_SOURCE_DIR}/tests/QtPrinters.h)
  else()
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/QtPrinters.h)
  endif()
  target_compile_definitions(${name} PRIVATE
    OVIRA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    OVIRA_SAMPLES="${PROJECT_SOURCE_DIR}/resources/samples")

  set(_suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
      ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}> -D CTEST_FILE=${_suites}
      -D TIMEOUT=${OVIRA_SUITE_TIMEOUT} -P ${PROJECT_SOURCE_DIR}/cmake/AddTestSuites.cmake
    VERBATIM)
  # Until the program is built, CTest shows one failing test in its place.
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${_include}
    "if(EXISTS \"${_suites}\")\n  include(\"${_suites}\")\nelse()\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# A library of windows or shared widgets: Qt Widgets on top of `LIBS`.
function(ovira_window_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS")
  add_library(${name} STATIC ${arg_SOURCES})
  ovira_refresh_autogen(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_LIBS} Qt6::Widgets)
  ovira_precompile_shared(${name} WINDOWS)
  ovira_unity_by_folder(${name})
endfunction()
