// tq8's own small actions and handlers: the notice, the seller's name from
// tq7db, the action not in this version and the two hooks that do nothing.
#include <cstring>

#include "databases/tq7db.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "kit/window.h"
#include "reports/tq8.h"

int show_notice(const char* text)
{
    return kit::error_show(text, false, true);
}

int bc00_list(kit::Menu* menu)
{
    tq80_list(menu);
    return 1;
}

int bc00_tyhjenna(kit::Menu*)
{
    kit::menu_desc_print("Sorry, ei käytössä tässä versiossa!");
    kit::wait_key();
    kit::menu_desc_restore();
    return 0;
}

int EF_myyja_koodi(kit::Form* form)
{
    if (form == nullptr || kit::form_is_quitting(form))
        return 1;
    char code[sizeof(myyja_r::seller_code)] = {};
    if (kit::Field* cell = kit::form_current_cell(form))
        kit::item_text(cell, code, sizeof code);
    char name[sizeof(myyja_r::seller_name) + 1] = {};
    if (engine::keyfind(tq7db::SELLER_CODE, code, TQ8_DB_PARAM) == engine::DONE &&
        engine::crread(tq7db::SELLER_NAME, name, TQ8_DB_PARAM) == engine::DONE)
        name[sizeof name - 1] = '\0';
    else
        std::strcpy(name, "myyjän nimi");
    kit::form_put_text(form, "myyja_nimi", name);
    return 1;
}

int EF_yht_mk(kit::Form*)
{
    return 1;
}

int EF_kpl(kit::Form*)
{
    return 1;
}
