#include "kit/layout.h"

#include <cstring>

#include "kit/config.h"

namespace kit {

namespace {
// Indexed by Type, so the order must match the enum: DateNum is 8 and gives "date".
const char* const k_type_names[k_type_count] = {
    "char", "text", "short", "ushort", "long", "ulong", "float", "double", "date", "yesno", "time",
};
}  // namespace

const char* type_name(Type t)
{
    auto i = static_cast<unsigned>(t);
    return i < static_cast<unsigned>(k_type_count) ? k_type_names[i] : "?";
}

void set_type_alignment(Type t, int alignment)
{
    auto i = static_cast<unsigned>(t);
    if (i < static_cast<unsigned>(k_type_count))
        config().type_alignment[i] = static_cast<unsigned char>(alignment > 0 ? alignment : 1);
}

int type_alignment(Type t)
{
    auto i = static_cast<unsigned>(t);
    if (i >= static_cast<unsigned>(k_type_count))
        return 1;
    int a = config().type_alignment[i];
    return a > 0 ? a : 1;
}

const Member* layout_find(const Layout* layout, const char* name)
{
    if (!layout || !name)
        return nullptr;
    for (size_t i = 0; i < layout->count; ++i)
        if (std::strcmp(layout->members[i].name, name) == 0)
            return &layout->members[i];
    return nullptr;
}

}  // namespace kit
