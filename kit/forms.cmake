# Forms half of the kit: pictures, layouts, name tables, designer libraries,
# the form model and its processor.
set(_kf ${CMAKE_CURRENT_LIST_DIR})
add_library(tq_kit_forms STATIC
  ${_kf}/picture.cpp
  ${_kf}/layout.cpp
  ${_kf}/names.cpp
  ${_kf}/dlb_parse.cpp
  ${_kf}/dlb_open.cpp
  ${_kf}/form.cpp
  ${_kf}/form_process.cpp
  ${_kf}/form_load.cpp
)
tq_target(tq_kit_forms)
if(TARGET tq_kit_core)
  target_link_libraries(tq_kit_forms PUBLIC tq_kit_core)
endif()
