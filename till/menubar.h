// The till's menu bar, built in code.
#pragma once

namespace kit {
struct Menu;
}

extern kit::Menu* transaction_menu;

// Row 0 of the screen, full width, attribute 1, no border; the eight items
// at their columns. Result: the bar (also in transaction_menu).
kit::Menu* build_transaction_menu();
