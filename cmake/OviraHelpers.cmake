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
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml ${ARGN})
endfunction()

# One GoogleTest executable per test folder, each case registered with CTest,
# run offscreen and with a time-out.
function(ovira_test name dir)
  ovira_sources(_src ${dir})
  add_executable(${name} ${_src} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  ovira_refresh_autogen(${name})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/QtPrinters.h)
  if(TARGET Qt6::Widgets AND "${ARGN}" MATCHES "ovira_ui")
    target_compile_definitions(${name} PRIVATE OVIRA_WIDGET_TESTS)
  endif()
  target_compile_definitions(${name} PRIVATE
    OVIRA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    OVIRA_SAMPLES="${PROJECT_SOURCE_DIR}/resources/samples")
  include(GoogleTest)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60
    DISCOVERY_TIMEOUT 60)
endfunction()
