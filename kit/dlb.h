// Designer libraries (".dlb"): forms and menus in a text format, parsed
// whole when the library is opened; forms and menus are then built from it
// by name (form_load.h). The format is described in kit/README.md.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "kit/names.h"

namespace kit {

struct DlbAttr {
    std::string key, value;
};

enum class DlbKind : unsigned char { Text, Field, Display, Button, List, Region, Column };

struct DlbItem {
    DlbKind kind = DlbKind::Text;
    std::string name;  // empty for text items
    int row = 0, col = 0;
    std::string text;  // literal of a text item, label of a button
    std::vector<DlbAttr> attrs;
    std::vector<DlbItem> columns;  // of a region
    int line = 0;
    const std::string* get(const char* key) const;
};

struct DlbForm {
    std::string name;
    std::vector<DlbAttr> attrs;
    std::vector<DlbItem> items;
    bool shadow = false;
    int line = 0;
    const std::string* get(const char* key) const;
};

struct DlbMenuItem {
    std::string label;
    std::vector<DlbAttr> attrs;
    int line = 0;
    const std::string* get(const char* key) const;
};

struct DlbMenu {
    std::string name;
    bool bar = false;
    std::vector<DlbAttr> attrs;
    std::vector<DlbMenuItem> items;
    int line = 0;
    const std::string* get(const char* key) const;
};

struct Library {
    std::string path;  // as given to open_library (or the parse's file name)
    std::string name;  // from the "library" statement, may be empty
    std::vector<DlbForm> forms;
    std::vector<DlbMenu> menus;
};

// Parses CP437 text. Null on a definition error, with "file:line: text" in
// *error. Never reads past len.
Library* library_parse(const char* text, size_t len, const char* filename, std::string* error);

// Opens a library file (UTF-8, or CP437 when not valid UTF-8; tried
// case-insensitively in its directory when the exact name is missing). Null
// on failure with the kit error number set to 2 (not found) or 3 (definition
// error, also written to the console) and the text in library_error().
Library* open_library(const char* path);
void close_library(Library* lib);
const std::string& library_error();

const DlbForm* library_form(const Library* lib, const char* name);
const DlbMenu* library_menu(const Library* lib, const char* name);

// Every handler name that the library's objects give, with the slot it
// stands in.
struct HandlerRef {
    std::string name;
    Slot slot;
    std::string object;  // "form tq12_fm", "field tq12_fm.myyja_koodi", "menu mn70"
    int line;
};
std::vector<HandlerRef> library_handlers(const Library* lib);
// "file:line: NAME (slot of object)" for each handler name that the table
// does not bind, or binds with another kind. Empty when every name binds.
std::vector<std::string> unbound_handlers(const Library* lib, const NameEntry* table);

}  // namespace kit
