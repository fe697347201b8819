# Checks the include arrows of src/ (cmake -P; a test of make test): every
# source may include only its own room and the rooms below it, and no model
# includes a Qt Widgets header. Prints each wrong include and fails when
# there is one. The README's Layout section shows the same floors.
#
# Inputs: SOURCE_DIR (the repository), WIDGETS_DIR (Qt Widgets' headers).
cmake_minimum_required(VERSION 3.22)

# The room of a path below src/, from the most specific pattern down.
function(room_of path out)
  if(path MATCHES "^src/(editor|link|panelui)/([^/]+/)?ui/")
    set(${out} "${CMAKE_MATCH_1}-ui" PARENT_SCOPE)
  elseif(path MATCHES "^src/workspace/ui/")
    set(${out} "workspace-ui" PARENT_SCOPE)
  elseif(path MATCHES "^src/([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# What each room may include besides itself. The models: common at the
# bottom, the editor's project model above it, the link and the maker beside
# each other on the editor, the workspace over all three. The shared widgets
# stand on common alone. Windows: their own models, the workspace and its
# window base, the shared widgets. The shell (src/app) assembles everything,
# and nothing includes it.
set(_models editor link panelui workspace)
set(allowed_common "")
set(allowed_editor common)
set(allowed_link editor common)
set(allowed_panelui editor common)
set(allowed_workspace editor link panelui common)
set(allowed_formula editor common)
set(allowed_widgets common)
set(allowed_workspace-ui workspace ${_models} widgets common)
set(allowed_editor-ui editor workspace workspace-ui widgets common)
set(allowed_link-ui link editor workspace workspace-ui widgets common)
set(allowed_panelui-ui panelui editor workspace workspace-ui widgets common)
set(allowed_app editor link panelui workspace editor-ui link-ui panelui-ui workspace-ui widgets common)
set(_modelRooms common editor link panelui workspace formula)

if(NOT WIDGETS_DIR)
  message(FATAL_ERROR "WIDGETS_DIR is not given: cannot tell a widget include")
endif()
list(GET WIDGETS_DIR 0 _widgetsDir)
file(GLOB _widgetHeaders RELATIVE "${_widgetsDir}" "${_widgetsDir}/Q*")
if(NOT _widgetHeaders)
  message(FATAL_ERROR "No Qt Widgets headers in \"${WIDGETS_DIR}\": cannot tell a widget include")
endif()
file(GLOB_RECURSE _sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(_wrong "")
foreach(_source IN LISTS _sources)
  room_of("${_source}" _room)
  if(NOT DEFINED allowed_${_room})
    list(APPEND _wrong "${_source}: lies in no known room")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${_source}" _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(_line IN LISTS _includes)
    if(_line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(_header "${CMAKE_MATCH_1}")
      if(NOT EXISTS "${SOURCE_DIR}/src/${_header}")
        continue() # generated (ui_*.h, *.moc) or beside the source
      endif()
      room_of("src/${_header}" _target)
      if(NOT _target STREQUAL _room AND NOT _target IN_LIST allowed_${_room})
        list(APPEND _wrong "${_source}: includes ${_header} (${_room} may not include ${_target})")
      endif()
    elseif(_room IN_LIST _modelRooms AND _line MATCHES "#[ \t]*include[ \t]*<(QtWidgets/)?([^>]+)>")
      if(CMAKE_MATCH_1 OR CMAKE_MATCH_2 IN_LIST _widgetHeaders)
        list(APPEND _wrong "${_source}: includes <${CMAKE_MATCH_1}${CMAKE_MATCH_2}> (a model includes no widget)")
      endif()
    endif()
  endforeach()
endforeach()

if(_wrong)
  list(LENGTH _wrong _count)
  list(JOIN _wrong "\n" _text)
  message(FATAL_ERROR "${_count} includes point the wrong way:\n${_text}")
endif()
list(LENGTH _sources _count)
message(STATUS "The includes of ${_count} sources point down")
