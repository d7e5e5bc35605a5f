// Handler kinds and name tables: the library names handlers, the program's
// table binds each name to a function by exact match.
#pragma once
#include <string>
#include <vector>

namespace kit {

struct Form;
struct Field;
struct Menu;

using Hook = int (*)(Form*);  // BF_ EF_ BS_ ES_ BR_ ER_, buttons, key handlers
using Validator = int (*)(char* text, Field*, Form*);  // VAL_: 1 accept, 0 keep the cursor
using MenuAction = int (*)(Menu*);                     // 0 stay, n>0 close n levels, -1 top, -2 all

struct Handler {
    enum Kind : unsigned char { None, HookK, ValidK, ActionK } kind;
    void* fn;
};

// Sorted by name, ended by {nullptr, {}}.
struct NameEntry {
    const char* name;
    Handler h;
};

inline Handler hook(Hook f)
{
    return Handler{Handler::HookK, reinterpret_cast<void*>(f)};
}
inline Handler validator(Validator f)
{
    return Handler{Handler::ValidK, reinterpret_cast<void*>(f)};
}
inline Handler action(MenuAction f)
{
    return Handler{Handler::ActionK, reinterpret_cast<void*>(f)};
}
inline Hook as_hook(const Handler& h)
{
    return h.kind == Handler::HookK ? reinterpret_cast<Hook>(h.fn) : nullptr;
}
inline Validator as_validator(const Handler& h)
{
    return h.kind == Handler::ValidK ? reinterpret_cast<Validator>(h.fn) : nullptr;
}
inline MenuAction as_action(const Handler& h)
{
    return h.kind == Handler::ActionK ? reinterpret_cast<MenuAction>(h.fn) : nullptr;
}

// The entry of exactly that name, or null.
const NameEntry* names_find(const NameEntry* table, const char* name);
// True when the table is strictly ascending by name (byte order); otherwise
// *first_bad (when given) is the first name that is out of order.
bool names_sorted(const NameEntry* table, const char** first_bad = nullptr);

// The slot a handler name stands in, which decides the kind it must have.
enum class Slot : unsigned char { Hook, Validator, MenuAction };
Handler::Kind slot_kind(Slot s);
const char* slot_name(Slot s);

}  // namespace kit
