// Bar and pop-up menus built in code (the designer-library loader uses the same
// calls).  The processor runs a menu until an action closes it.
#pragma once
#include "kit/screen.h"

namespace kit {

struct Menu;

// Action of a menu item.  Result: 0 the menu stays; n > 0 closes n levels that
// have a parent menu (on the top menu 1 leaves it active); -1 back to the top
// menu; -2 closes every menu and the processor returns.
using MenuAction = int (*)(Menu*);

enum class MenuKind : unsigned char { Bar, Popup };

struct MenuDesc {
    const char* name = "";
    MenuKind kind = MenuKind::Popup;
    int row = 0, col = 0;            // -1: a submenu placed by its parent
    int width = 0;                   // 0: bar full width / pop-up fits the labels
    int attr = -1;                   // attribute number; -1 = ROLE_WINDOW
    Border border = Border::Single;  // a bar defaults to none (see menu_new)
    const char* title = nullptr;
    const char* help = nullptr;  // help key of the menu
    bool shadow = false;
    bool esc_leaves = false;  // Esc on the top menu ends the run, nothing chosen
};

struct MenuItemDesc {
    const char* label = "";
    const char* desc = nullptr;  // shown on the status row while current
    const char* help = nullptr;  // help key ("*KEY")
    MenuAction action = nullptr;
    Menu* submenu = nullptr;  // owned by this menu from now on
    int column = -1;          // bar: column of the label (-1 after the previous)
    int mark_pos = -1;        // selection letter at this label position (-1: first non-blank)
    int mark_attr = -1;       // attribute number of the mark (-1: ROLE_MARK)
};

Menu* menu_new(const MenuDesc& info);
Menu* menu_new(const char* name, MenuKind kind, int row, int col, int width = 0, int attr = -1,
               Border border = Border::Single, const char* title = nullptr);
// Frees the menu and the submenus it owns.
void menu_free(Menu* m);

// Returns the item's index, -1 (kit error 1) when it cannot be added.
int menu_add_item(Menu* m, const MenuItemDesc& item);
int menu_add_item(Menu* m, const char* label, MenuAction action, const char* desc = nullptr,
                  const char* help = nullptr);
int menu_add_submenu(Menu* m, const char* label, Menu* submenu, const char* desc = nullptr,
                     const char* help = nullptr);
// Late binding (loaders): action or submenu of an existing item.
void menu_set_action(Menu* m, int item, MenuAction action);
void menu_set_submenu(Menu* m, int item, Menu* submenu);

int menu_item_count(const Menu* m);
const char* menu_name(const Menu* m);
const char* menu_item_label(const Menu* m, int item);
MenuAction menu_item_action(const Menu* m, int item);
Menu* menu_item_submenu(const Menu* m, int item);
// Selection letter of an item (CP437 byte, upper case).
unsigned char menu_item_letter(const Menu* m, int item);
// The menu's item the cursor is on.
int menu_current_item(const Menu* m);

// Option flags: kept for the programs, no meaning to the kit.
void menu_set_options(Menu* m, unsigned options);
void menu_clear_options(Menu* m, unsigned options);
unsigned menu_options(const Menu* m);

// Runs the menu from item start: arrows move, Enter or an item's letter
// chooses, F1 helps, Esc closes a submenu (nothing on the top menu, unless the
// menu was made with esc_leaves: then the run ends and returns 0).  Returns
// -2 when an action closed every menu.  Processors nest: an action may run
// another menu; its -2 ends only that run.
int menu_run(Menu* m, int start_item = 0);

// The description window (the status row) of the running menu.
void menu_desc_print(const char* text);  // writes text there (and shows it)
void menu_desc_restore();                // back to the current item's description
// The innermost running menu level (nullptr when none runs).
Menu* menu_active();

}  // namespace kit
