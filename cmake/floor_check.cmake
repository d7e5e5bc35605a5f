# Reads the floor list (cmake/floors.cmake) and checks the links of our
# libraries against it.
#   TQ_FOLDERS          the folders of the floors, bottom to top
#   TQ_FLOOR_OF_<dir>   the number of the floor of a folder, from 0
# The folders above the floors get a number above every floor.
set(TQ_FOLDERS "")
set(TQ_ABOVE_FLOORS 1000)
set(_tq_floor 0)
macro(tq_floor floor)
  foreach(_dir ${ARGN})
    set(TQ_FLOOR_OF_${_dir} ${_tq_floor})
    list(APPEND TQ_FOLDERS ${_dir})
  endforeach()
  math(EXPR _tq_floor "${_tq_floor} + 1")
endmacro()
macro(tq_above_floors)
  foreach(_dir ${ARGN})
    set(TQ_FLOOR_OF_${_dir} ${TQ_ABOVE_FLOORS})
  endforeach()
endmacro()
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)

# The top-level folder of the source tree that a target is made in.
function(tq_folder_of target out)
  get_target_property(_dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_dir})
  string(REGEX REPLACE "/.*" "" _rel "${_rel}")
  set(${out} "${_rel}" PARENT_SCOPE)
endfunction()

# Run once every library is made: a name in LINKS that is no target, or a
# library of a floor that is not below the linking one (and not of its own
# folder), stops the configure. The folders above the floors link anything.
function(tq_check_links)
  get_property(_libs GLOBAL PROPERTY TQ_LIBRARIES)
  foreach(_lib ${_libs})
    tq_folder_of(${_lib} _own)
    get_property(_links TARGET ${_lib} PROPERTY TQ_LINKS)
    foreach(_dep ${_links})
      if(_dep MATCHES "::")
        continue()
      endif()
      if(NOT TARGET ${_dep})
        message(SEND_ERROR "${_lib} needs the library ${_dep}, which is not built")
        continue()
      endif()
      tq_folder_of(${_dep} _theirs)
      if(_theirs STREQUAL _own OR TQ_FLOOR_OF_${_own} EQUAL TQ_ABOVE_FLOORS)
        continue()
      endif()
      if(NOT DEFINED TQ_FLOOR_OF_${_theirs} OR
         NOT TQ_FLOOR_OF_${_theirs} LESS TQ_FLOOR_OF_${_own})
        message(SEND_ERROR "${_lib} (${_own}/) may not link ${_dep} (${_theirs}/): a folder "
                           "links only its own libraries and the floors below it "
                           "(cmake/floors.cmake)")
      endif()
    endforeach()
  endforeach()
endfunction()
