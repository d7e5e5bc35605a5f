// The defaults editor: VAT rate, opening float and the default codes of shop
// code '0'. Its form is loaded for each run and freed after it.
#include <cstdio>
#include <cstring>

#include "common/dbfunc.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "params/store_status.h"
#include "params/tq7.h"
#include "databases/tq7db.h"

namespace {

void load_failure(const char* what, int err)
{
    char text[120];
    std::snprintf(text, sizeof text, "%s%s Virhe %s, err=%d", TQ7_MODULE, "init_oletus_fm", what,
                  err);
    kit::error_show(text, false, true);
}

}  // namespace

// Returns 1 with the form loaded, or 0 with *form null after the error has been shown and a key
// pressed. The form is bound to *block, so the block must outlive it.
int init_oletus_fm(kit::Form** form, defaults_block* block)
{
    std::memset(block, 0, sizeof *block);
    *form = nullptr;
    kit::Library* lib = kit::open_library(TQ7_LIBRARY);
    if (lib == nullptr) {
        load_failure("näyttökirjaston avaamisessa", kit::error());
        return 0;
    }
    *form = kit::load_form(lib, "oletus_fm", block, &defaults_block_layout, tq7_names, tq7.choices);
    // Taken before close_library, so that closing cannot replace the error code of the load.
    int err = kit::error();
    kit::close_library(lib);
    if (*form == nullptr) {
        load_failure("näytön lataamisessa", err);
        return 0;
    }
    return 1;
}

short store_oletus_fm(char shop_code, const defaults_block* block, int dbn)
{
    defaults_rec rec{};
    rec.kauppa_kdi = shop_code;
    rec.vat_rate = block->vat_rate;
    rec.opening_float = block->opening_float;
    rec.extra_long_1 = block->extra_long_1;
    rec.extra_long_2 = block->extra_long_2;
    rec.default_char[0] = block->default_char[0];
    rec.delivery_list_mode = block->delivery_list_mode;
    rec.extra_short_1 = block->extra_short_1;
    rec.extra_short_2 = block->extra_short_2;
    rec.saved_date = kit::today();

    return store_keyed_record("oletus", tq7db::DEF_KAUPPA_KDI, &rec.kauppa_kdi, tq7db::DEFAULTS_REC,
                              &rec, dbn, "store_oletus_fm: keyfind(kauppa_kdi)");
}

int bc70_oletusarvo(kit::Menu*)
{
    defaults_block block;
    kit::Form* form = nullptr;
    // A failed load returns before the engine is closed, so the menu goes on with the database
    // still open.
    if (!init_oletus_fm(&form, &block))
        return 0;
    // The shop parameter reader opens tq7db alone.
    engine::close();
    shop_text_block scratch{};
    // Must come after init_oletus_fm, which zeroes the block: values read earlier would be wiped.
    read_shop_params('0', &scratch, &block);
    open_param_db();

    int action = show_form_ask_save(0, form);
    // The typed values are in block, not in the form, so the form can go before the store.
    kit::form_free(form);
    bool stored = false;
    if (action != kit::AC_QUIT)
        stored = store_oletus_fm('0', &block, 0) == 0;
    show_store_outcome(stored);
    return 0;
}
