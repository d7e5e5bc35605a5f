# The parameter program tq7: its logic as a library (for the tests) and the
# program itself.
set(_tq7 ${CMAKE_CURRENT_LIST_DIR})
if(TARGET tq_common AND TARGET tq7db_lib AND TARGET tq_kit_forms)
  add_library(tq7_lib STATIC
    ${_tq7}/ask_save.cpp
    ${_tq7}/codes.cpp
    ${_tq7}/editors_company.cpp
    ${_tq7}/editors_defaults.cpp
    ${_tq7}/editors_methods.cpp
    ${_tq7}/editors_sellers.cpp
    ${_tq7}/names.cpp
    ${_tq7}/startup.cpp
    ${_tq7}/state.cpp
    ${_tq7}/store_status.cpp
    ${_tq7}/table_editor.cpp
  )
  tq_target(tq7_lib)
  target_link_libraries(tq7_lib PUBLIC tq_common tq7db_lib tq_kit_forms tq_kit_core tq_engine)

  add_executable(tq7 ${_tq7}/tq7_main.cpp)
  tq_target(tq7)
  target_link_libraries(tq7 PRIVATE tq7_lib)
  set_target_properties(tq7 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/params)
endif()
