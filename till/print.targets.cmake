# The till's documents: receipts, invoices, cash vouchers, delivery lists and
# archive vouchers with their print occasions, the bank reference number and
# the text viewer of notices and printed files.
set(_p ${CMAKE_CURRENT_LIST_DIR})
add_library(tq1_print_lib STATIC
  ${_p}/bank_reference.cpp
  ${_p}/print_state.cpp
  ${_p}/doc_page.cpp
  ${_p}/receipt_heading.cpp
  ${_p}/receipt_sale.cpp
  ${_p}/receipt_bodies.cpp
  ${_p}/invoice.cpp
  ${_p}/delivery_list.cpp
  ${_p}/print_documents.cpp
  ${_p}/notices.cpp
)
tq_target(tq1_print_lib)
target_link_libraries(tq1_print_lib PUBLIC tq1db_lib tq_docsettings tq_page tq_common tq_kit)
