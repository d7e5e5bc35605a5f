// Loading the cash-day forms from "tq8.dlb" with small name tables of their
// own: the module's handlers and the host's seller-name hook.
#include <string>
#include <vector>

#include "common/choice.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "cashday/cashday_internal.h"

using kit::validator;

// Sorted by name (byte order).
const kit::NameEntry cashday_names[] = {
    {"VAL_avaus_nro", validator(VAL_avaus_nro)},
    {"VAL_avaus_pvm", validator(VAL_avaus_pvm)},
    {"VAL_clist", validator(VAL_clist)},
    {nullptr, {}},
};

namespace {

const char module_id[] = "TQ082: ";

// The format receives the module id, the init name and the error number in that order, so it must
// hold two %s and then one %d.
void show_and_wait(const char* format, const char* init_name, int err)
{
    kit::error_open();
    kit::error_printf(format, module_id, init_name, err);
    kit::wait_key();
    kit::error_hide();
}

// Closes the library on each way out of load_cashday_form, the early returns included. A form that
// was loaded is used after that.
struct library_closer {
    kit::Library* lib;
    ~library_closer() { kit::close_library(lib); }
};

// The object text is a kind word, a blank and the form name, with ".item" after it for a part of
// the form. For form "tq81_fm", "field tq81_fm.kassapaiva" leaves "tq81_fm.kassapaiva", which
// matches on "tq81_fm."; the dot keeps a name such as "tq81_fm2" out. Without a blank, find gives
// npos, npos + 1 wraps to 0 and the whole text is compared.
bool of_form(const kit::HandlerRef& r, const std::string& form)
{
    std::string head = r.object.substr(0, r.object.find(' ') + 1);
    std::string rest = r.object.substr(head.size());
    return rest == form || rest.compare(0, form.size() + 1, form + ".") == 0;
}

}  // namespace

namespace cashday {

std::vector<std::string> unbound_in_form(const kit::Library* lib, const char* form,
                                         const kit::NameEntry* table)
{
    std::vector<std::string> out;
    for (const kit::HandlerRef& r : kit::library_handlers(lib)) {
        if (r.object.compare(0, 5, "menu ") == 0 || !of_form(r, form))
            continue;
        const kit::NameEntry* e = kit::names_find(table, r.name.c_str());
        // A name bound with another kind than the slot needs counts as unbound, just like a
        // missing one.
        if (e && e->h.kind == kit::slot_kind(r.slot))
            continue;
        out.push_back(lib->path + ":" + std::to_string(r.line) + ": " + r.name + " (" +
                      kit::slot_name(r.slot) + " of " + r.object + ")");
    }
    return out;
}

int load_cashday_form(kit::Form** form, const char* name, const char* init_name,
                      cashday_form_data* data, kit::MemFile* seller_list,
                      const char* const* handler_names, int handler_count)
{
    *form = nullptr;
    kit::Library* lib = kit::open_library("tq8.dlb");
    if (!lib) {
        show_and_wait("%s%s Virhe näyttökirjaston avaamisessa, err=%d", init_name, kit::error());
        return 0;
    }
    library_closer closer{lib};

    std::vector<kit::NameEntry> table;
    for (int i = 0; i < handler_count; ++i) {
        // The module's own table comes first, so a host entry of the same name cannot replace a
        // module handler. A name found in neither table is left out here and is reported by
        // unbound_in_form if the form uses it.
        const kit::NameEntry* e = kit::names_find(cashday_names, handler_names[i]);
        if (!e && host && host->names)
            e = kit::names_find(host->names, handler_names[i]);
        if (e)
            table.push_back({handler_names[i], e->h});
    }
    // The lookup gets no count, so the table must end with a null name. The entries stand in the
    // order of handler_names, which the callers give in byte order like cashday_names.
    table.push_back({nullptr, {}});

    // A handler name of this form that the table does not bind would
    // silently do nothing.
    std::vector<std::string> unbound = unbound_in_form(lib, name, table.data());
    kit::Form* f = nullptr;
    if (unbound.empty()) {
        f = kit::load_form(lib, name, data, &cashday_form_data_layout, table.data(), choices());
    } else {
        for (const std::string& u : unbound)
            kit::console_printf("%s\n", u.c_str());
        // Sets an error number for the message below, since load_form was not called and has set
        // none.
        kit::set_error(kit::KE_BINDING);
    }
    if (!f) {
        show_and_wait("%s%s Virhe näytön lataamisessa, err=%d", init_name, kit::error());
        return 0;
    }
    // A form without this item still counts as loaded; it just gets no seller list.
    if (kit::Field* seller = kit::form_item(f, "myyja_koodi"))
        kit::item_set_choice(seller, seller_list, "*MYYJAT");
    *form = f;
    return 1;
}

}  // namespace cashday

int init_tq81_fm(kit::Form** form, cashday_form_data* data, kit::MemFile* sellers)
{
    static const char* const names[] = {"EF_myyja_koodi", "VAL_avaus_nro", "VAL_avaus_pvm",
                                        "VAL_clist"};
    // The count must match the array above: a smaller one would drop the last names, a larger one
    // would read past its end.
    return cashday::load_cashday_form(form, "tq81_fm", "init_tq81_fm", data, sellers, names, 4);
}

int init_tq82_fm(kit::Form** form, cashday_form_data* data, kit::MemFile* sellers)
{
    static const char* const names[] = {"EF_myyja_koodi", "VAL_clist"};
    return cashday::load_cashday_form(form, "tq82_fm", "init_tq82_fm", data, sellers, names, 2);
}
