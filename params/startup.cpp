// Start-up, menu loop and shutdown of tq7, the opening of tq7db and the two
// small menu actions.
#include <cstdio>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/views.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "kit/window.h"
#include "params/tq7.h"
#include "databases/tq7db.h"

namespace {

// A start that cannot go on: the text in the error window and on the
// console (printed again once the terminal is restored), exit code 1.
[[noreturn]] void start_failure(const char* what, int err)
{
    // A longer text is cut at 119 characters plus the NUL.
    char text[120];
    std::snprintf(text, sizeof text, "%s%s Virhe %s, err=%d", TQ7_MODULE, "main", what, err);
    kit::console_printf("%s\n", text);
    kit::error_show(text, true, true);
    engine::close();
    kit::terminate(1);
}

}  // namespace

void open_param_db()
{
    register_tq7db();
    // On failure the engine's cause goes to the console, without a window.
    int16_t st = avaa_tietokanta("tq7db", "x");
    if (st != 0) {
        char text[160];
        int n = std::snprintf(text, sizeof text, "Virhe %d parametritietokannan avauksessa\n", st);
        if (st == engine::E_EXCLUSIVE)
            std::snprintf(text + n, sizeof text - n,
                          "Lopeta kassaohjelma tai toinen TQ7 ja käynnistä TQ7 uudelleen.\n");
        if (kit::started())
            kit::console_print(text);
        else
            std::printf("%s", text);
        engine::close();
        kit::terminate(1);
    }
    engine::select_db(0);
}

int bc70_mainos(kit::Menu*)
{
    kit::message_show("Kuitille tuleva mainos ei käytössä, paina [enter]", true);
    return 0;
}

int load_tq7_objects(const kit::Library* lib, const char** what)
{
    *what = "menun lataamisessa";
    tq7.menu = kit::load_menu(lib, "mn70", tq7_names);
    if (tq7.menu == nullptr)
        return kit::error();
    *what = "näytön lataamisessa";
    tq7.myyjat_fm = kit::load_form(lib, "myyjat_fm", &tq7.sellers, &seller_form_data_layout,
                                   tq7_names, tq7.choices);
    if (tq7.myyjat_fm == nullptr)
        return kit::error();
    tq7.maksutavat_fm = kit::load_form(lib, "maksutavat_fm", &tq7.methods, &payment_table_layout,
                                       tq7_names, tq7.choices);
    if (tq7.maksutavat_fm == nullptr)
        return kit::error();
    tq7.yritys_fm = kit::load_form(lib, "yritys_fm", &tq7.company, &shop_text_block_layout,
                                   tq7_names, tq7.choices);
    if (tq7.yritys_fm == nullptr)
        return kit::error();
    *what = "";
    return 0;
}

// Unlike the shutdown in tq7_main, this frees yritys_fm too. The pointers are cleared so that none
// is left pointing at freed memory.
void free_tq7_objects()
{
    kit::form_free(tq7.myyjat_fm);
    kit::form_free(tq7.maksutavat_fm);
    kit::form_free(tq7.yritys_fm);
    kit::menu_free(tq7.menu);
    tq7.myyjat_fm = tq7.maksutavat_fm = tq7.yritys_fm = nullptr;
    tq7.menu = nullptr;
}

int tq7_main()
{
    // Nothing has been opened yet, so a failed start can simply return.
    if (kit::start(set_type_alignment) != 0)
        return 1;
    views_init();

    kit::clear_screen();
    kit::console_printf("\n%s\n", "TQ - kassajärjestelmä pienelle kaupalle");
    kit::console_printf("%s\n\n", "Parametrit: yritys, myyjät, maksutavat ja oletusarvot");
    kit::console_printf("\nTQ7 ver. %s\n", TQ7_VERSION);
    kit::delay(250);

    tq7.help = load_help_file("tq70.hlp");
    // Must precede load_tq7_objects, which hands tq7.choices to every form.
    tq7.choices = load_choice_file("tq70.cho");
    kit::console_printf("\nOdota hetki...\n\n");

    kit::Library* lib = kit::open_library(TQ7_LIBRARY);
    if (lib == nullptr)
        start_failure("näyttökirjaston avaamisessa", kit::error());
    const char* what = "";
    int err = load_tq7_objects(lib, &what);
    // The loaded objects do not need the library any more. The error code is already in err, so
    // closing cannot change it.
    kit::close_library(lib);
    if (err != 0)
        start_failure(what, err);

    // Opened before the menu runs, since the seller and payment-method editors read their keys
    // without opening anything.
    open_param_db();

    kit::clear_screen();
    // The editors run as menu actions inside this call; the shutdown starts when it returns.
    kit::menu_run(tq7.menu);

    // The database closes first and the kit last, because the cursor, console and free calls
    // between them still use the kit.
    engine::close();
    kit::cursor_show(true);
    kit::console_goto(kit::screen_rows() - 1, 0);
    // yritys_fm stays loaded to the end, as it always has.
    kit::form_free(tq7.myyjat_fm);
    kit::form_free(tq7.maksutavat_fm);
    kit::menu_free(tq7.menu);
    tq7.myyjat_fm = tq7.maksutavat_fm = nullptr;
    tq7.menu = nullptr;
    kit::close();
    return 0;
}
