# The till's document settings ("tq14.cho"): printers, layouts, drawer,
# paper cut and advertisement lines.
add_library(tq_docsettings STATIC ${CMAKE_CURRENT_LIST_DIR}/docsettings.cpp)
tq_target(tq_docsettings)
target_link_libraries(tq_docsettings PUBLIC tq_page tq_common)
