# The page and list printing engine with its layout checks, lookups and the
# screen page viewer.
add_library(tq_page STATIC
  ${CMAKE_CURRENT_LIST_DIR}/siv_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/siv_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/siv_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/siv_lookup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/siv_ready.cpp
  ${CMAKE_CURRENT_LIST_DIR}/siv_esc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewer.cpp
)
tq_target(tq_page)
target_link_libraries(tq_page PUBLIC tq_common)
