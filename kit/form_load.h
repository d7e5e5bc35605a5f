// Building forms and menus from a parsed designer library, bound to a data
// buffer through its layout descriptor and to handlers through a name table.
#pragma once
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/layout.h"
#include "kit/names.h"

namespace kit {

struct Menu;
struct MemFile;

// Builds the form `name` over data. Every buf= member must be in the layout
// with the item's type, room for its width and an offset that the type's
// alignment allows; clist sections refer to the choice memory file (which may
// be null, a list can be attached later). nullptr on failure: kit error 2 when
// the form is not in the library, 4 on a binding mismatch (the text, with file
// and line, in library_error() and on the console).
Form* load_form(const Library* lib, const char* name, void* data, const Layout* layout,
                const NameEntry* names, MemFile* choices);
// Builds the menu `name` with its submenus; action names bound through names.
Menu* load_menu(const Library* lib, const char* name, const NameEntry* names);

}  // namespace kit
