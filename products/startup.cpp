// Start-up, menu loop and shutdown of tq5.
#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/memory_line.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/backend.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/help.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/menu.h"
#include "kit/window.h"
#include "products/tq5.h"

// Brings the program up in a fixed order: state reset, kit, shop parameters, database, help and
// choice files, library, form and menu, then runs the menu. What gets loaded is held in tq5. Once
// the kit is up, both failures and the normal end leave through shutdown, so release_tq5_objects
// can meet pointers that are still null.
tq5_state tq5;
product_form_data product_form;
int16_t product_action = ACTION_BROWSE;

namespace {

constexpr const char* MODULE = "TQ050: ";

// The state of an earlier run in the same process (tests) is not carried over.
void reset_state()
{
    // This overwrites the pointers and frees nothing; objects of an earlier run must already have
    // gone through release_tq5_objects.
    tq5 = tq5_state{};
    std::memset(&product_form, 0, sizeof product_form);
    std::memset(&tuote_rec, 0, sizeof tuote_rec);
    tuote_dba = 0;
    current_key = 0;
    product_action = ACTION_BROWSE;
}

// The format must take two strings and an int in that order, for example "TQ050: main Virhe menun
// lataamisessa, err=5".
void start_error(const char* fmt, int err)
{
    char text[120];
    std::snprintf(text, sizeof text, fmt, MODULE, "main", err);
    kit::console_printf("%s\n", text);
    kit::error_show(text, false, true);
}

// avaa_tietokanta has told the cause; the shop keeper also needs to know
// what to do.
void tell_open_failure(int16_t status)
{
    // The exclusive status is tested first, so the hint about a missing database appears only for
    // other statuses. A failure that is neither adds no text here.
    if (status == engine::E_EXCLUSIVE)
        kit::console_print("\nLopeta kassaohjelma tai toinen TQ5 ja käynnistä TQ5 uudelleen.\n");
    else if (engine::last_open_failure().missing)
        kit::console_print(
            "\nVihje: tietokanta alustamatta (tqdb init) tai käynnistys väärästä hakemistosta?\n");
}

// Step 15: what was loaded is released, the databases closed, the kit shut.
int shutdown(int code)
{
    // The order matters: the objects are released and the cursor restored through kit calls, so
    // kit::close comes last.
    release_tq5_objects();
    engine::close();
    kit::cursor_show(true);
    kit::console_goto(kit::screen_rows() - 1, 0);
    kit::close();
    return code;
}

}  // namespace

// The form was loaded from tq5.lib and given tq5.choices, so it goes before both. The final reset
// nulls the pointers, which keeps a second call from freeing the same objects again.
void release_tq5_objects()
{
    kit::form_free(tq5.tq52_fm);
    kit::menu_free(tq5.mn50);
    kit::close_library(tq5.lib);
    kit::mf_free(tq5.choices);
    // The kit owns the registered help file and frees it when it closes.
    tq5 = tq5_state{};
}

// The out buffer needs TQ5_DB_NAME_MAX + 1 bytes, 32 with the terminator. "/dTEST" gives "TEST",
// no option gives "tq5db", and a bare "/d" gives an empty name.
const char* tq5_database_name(int argc, char** argv, char* out)
{
    std::strcpy(out, "tq5db");
    if (argc < 2 || argv[1] == nullptr || std::strncmp(argv[1], "/d", 2) != 0)
        return out;
    const char* name = argv[1] + 2;
    while (*name == ' ')
        ++name;
    // A cut name would open (or fail to open) another database.
    if (std::strlen(name) > static_cast<size_t>(TQ5_DB_NAME_MAX))
        return nullptr;
    std::strcpy(out, name);
    return out;
}

int tq5_main(int argc, char** argv)
{
    // Must come before read_shop_params, because the reset also wipes tq5.shop and tq5.defaults.
    reset_state();
    if (kit::start(set_type_alignment) != 0)
        return 1;
    kit::clear_screen();
    views_init();
    kit::console_printf("TQ5: versio %s\n\n", TQ5_VERSION);
    kit::delay(250);
    print_free_memory_line();
    read_shop_params('0', &tq5.shop, &tq5.defaults);

    char db_name[TQ5_DB_NAME_MAX + 1];
    // A null result means argv[1] began with "/d", so argv[1] + 2 is the name as typed, leading
    // blanks included.
    if (tq5_database_name(argc, argv, db_name) == nullptr) {
        kit::console_printf("%smain: tietokannan nimi on yli %d merkkiä: '%s'\n", MODULE,
                            TQ5_DB_NAME_MAX, argv[1] + 2);
        return shutdown(1);
    }
    if (argc > 1 && std::strncmp(argv[1], "/d", 2) == 0)
        kit::console_printf("DB tobe in use='%s'\n", db_name);

    register_tq5db();
    int16_t open_status = avaa_tietokanta(db_name, "x");
    if (open_status != 0) {
        tell_open_failure(open_status);
        return shutdown(1);
    }
    engine::select_db(0);

    tq5.help = load_help_file("tq50.hlp");
    // Loaded before the form, since load_form is handed this pointer.
    tq5.choices = load_choice_file("tq50.cho");
    clear_tq52_fm();

    tq5.lib = kit::open_library(TQ5_LIBRARY);
    if (tq5.lib == nullptr) {
        start_error("%s%s Virhe näyttökirjaston avaamisessa, err=%d", kit::error());
        return shutdown(1);
    }
    tq5.tq52_fm = kit::load_form(tq5.lib, "tq52_fm", &product_form, &product_form_data_layout,
                                 tq5_names, tq5.choices);
    if (tq5.tq52_fm == nullptr) {
        char text[80];
        std::snprintf(text, sizeof text, "Muisti ei riitä näytön lataamiseen, err=%d ",
                      kit::error());
        kit::console_printf("%s\n", text);
        kit::error_show(text, false, true);
        return shutdown(1);
    }
    tq5.mn50 = kit::load_menu(tq5.lib, "mn50", tq5_names);
    if (tq5.mn50 == nullptr) {
        start_error("%s%s Virhe menun lataamisessa, err=%d", kit::error());
        return shutdown(1);
    }

    kit::clear_screen();
    kit::menu_run(tq5.mn50);
    return shutdown(0);
}
