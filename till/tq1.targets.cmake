# The till program tq1: its logic as a library (the tests link it) and the
# program. The stub_*.cpp files stand for functions built later.
set(_t ${CMAKE_CURRENT_LIST_DIR})
if(TARGET tq1db_lib AND TARGET tq_common AND TARGET tq_kit_forms)
  add_library(tq1_lib STATIC
    ${_t}/options.cpp
    ${_t}/startup.cpp
    ${_t}/menubar.cpp
    ${_t}/sales_form.cpp
    ${_t}/sale_lines.cpp
    ${_t}/pick_list.cpp
    ${_t}/totals.cpp
    ${_t}/payment_rows.cpp
    ${_t}/vat.cpp
    ${_t}/sale_posting.cpp
    ${_t}/sale_store.cpp
    ${_t}/stored_sale.cpp
    ${_t}/cod_notice.cpp
    ${_t}/names.cpp
    ${_t}/not_in_use.cpp
    ${_t}/tq1_app.cpp
    ${_t}/stub_reprint.cpp
    ${_t}/stub_suoritus.cpp
    ${_t}/stub_void.cpp
    ${_t}/stub_otto.cpp
    ${_t}/stub_archive.cpp
    ${_t}/stub_alignment.cpp
  )
  # The cash-day dialog comes from its module when it is built.
  if(TARGET tq_cashday)
    target_sources(tq1_lib PRIVATE ${_t}/cashday_link.cpp)
    target_link_libraries(tq1_lib PUBLIC tq_cashday)
  else()
    target_sources(tq1_lib PRIVATE ${_t}/stub_cash_day_dialog.cpp)
  endif()
  # The document settings ("tq14.cho", advertisement lines) from their module.
  target_sources(tq1_lib PRIVATE ${_t}/docsettings_link.cpp)
  target_link_libraries(tq1_lib PUBLIC tq_docsettings)
  # The documents and the notices viewer (till/print.targets.cmake).
  target_sources(tq1_lib PRIVATE ${_t}/print_link.cpp)
  target_link_libraries(tq1_lib PUBLIC tq1_print_lib)
  tq_target(tq1_lib)
  target_link_libraries(tq1_lib PUBLIC tq1db_lib tq5db_lib tq7db_lib tq_common tq_kit_forms tq_kit_core tq_engine)

  add_executable(tq1 ${_t}/tq1_main.cpp)
  tq_target(tq1)
  target_link_libraries(tq1 PRIVATE tq1_lib)
  set_target_properties(tq1 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/till)
endif()
