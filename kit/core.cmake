# The kit's core: terminal and headless backends, screen, windows, menus,
# memory files, help, console.
add_library(tq_kit_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/backend_curses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/backend_headless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/charset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/curses_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp
)
tq_target(tq_kit_core)
target_link_libraries(tq_kit_core PUBLIC PkgConfig::NCURSESW)
