#include "kit/names.h"

#include <cstring>

namespace kit {

const NameEntry* names_find(const NameEntry* table, const char* name)
{
    if (!table || !name)
        return nullptr;
    // Tables are short; a linear walk also finds names in an unsorted table,
    // whose order names_sorted reports separately.
    for (const NameEntry* e = table; e->name; ++e)
        if (std::strcmp(e->name, name) == 0)
            return e;
    return nullptr;
}

bool names_sorted(const NameEntry* table, const char** first_bad)
{
    if (!table || !table->name)
        return true;
    for (const NameEntry* e = table + 1; e->name; ++e) {
        if (std::strcmp(e[-1].name, e->name) >= 0) {
            if (first_bad)
                *first_bad = e->name;
            return false;
        }
    }
    return true;
}

Handler::Kind slot_kind(Slot s)
{
    switch (s) {
    case Slot::Hook: return Handler::HookK;
    case Slot::Validator: return Handler::ValidK;
    case Slot::MenuAction: return Handler::ActionK;
    }
    return Handler::None;
}

const char* slot_name(Slot s)
{
    switch (s) {
    case Slot::Hook: return "hook";
    case Slot::Validator: return "validator";
    case Slot::MenuAction: return "menu action";
    }
    return "?";
}

}  // namespace kit
