// Start-up, menu loop and shutdown of tq8, the opening of its databases and
// the command-line flag.
#include <cstdio>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/memory_line.h"
#include "common/views.h"
#include "databases/tq1db.h"
#include "databases/tq7db.h"
#include "databases/tq9db.h"
#include "databases/tqXdb.h"
#include "engine/db.h"
#include "kit/dlb.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/menu.h"
#include "kit/window.h"
#include "reports/tq8.h"

tq8_state tq8;

namespace {

const char banner[] =
    "\n"
    "  ╔══════════════════════════════════════╗\n"
    "  ║   TQ  kassajärjestelmä  -  RAPORTIT  ║\n"
    "  ╚══════════════════════════════════════╝\n";

// Frees what start-up loaded (each only when it exists).
void release_files()
{
    kit::menu_free(tq8.menu);
    tq8.menu = nullptr;
    for (kit::MemFile** mf : {&tq8.choices, &tq8.sellers, &tq8.method_names, &tq8.method_groups}) {
        kit::mf_free(*mf);
        *mf = nullptr;
    }
    // The kit owns the registered help file.
    kit::help_set_file(nullptr);
}

// A start that cannot go on: the text in the error window and on the
// console (printed again once the terminal is restored), exit code 1.
[[noreturn]] void start_failure(const char* what, int err)
{
    char text[120];
    std::snprintf(text, sizeof text, "%s%s Virhe %s, err=%d", TQ8_MODULE, "main", what, err);
    kit::console_printf("%s\n", text);
    kit::error_show(text, true, true);
    engine::close();
    release_files();
    kit::terminate(1);
}

}  // namespace

char read_day_override(int argc, char** argv)
{
    if (argc < 2 || argv[1] == nullptr)
        return 0;
    return argv[1][0] == 'a' || argv[1][0] == 'A' ? 1 : 0;
}

int open_report_dbs()
{
    register_tq1db();
    register_tq7db();
    register_tq9db();
    register_tqXdb();
    if (avaa_tietokanta("tq1db;tq7db;tq9db;tqXdb", "x") != 0)
        return 0;
    engine::select_db(TQ8_DB_KASSA);
    return 1;
}

int tq8_main(int argc, char** argv)
{
    tq8 = tq8_state{};
    if (kit::start(set_type_alignment) != 0)
        return 1;
    views_init();
    kit::clear_screen();

    // A tq7db that cannot be opened (missing, or the till has it) fails the
    // start below as well: the user is told once, not by every list builder.
    bool params_open = read_shop_params('0', &tq8.company, &tq8.defaults) >= 0;
    kit::console_print(banner);
    kit::console_printf("\nTQ8 ver. %s\n", TQ8_VERSION);
    kit::delay(250);

    // Each opens and closes tq7db itself, before the program opens its own.
    if (params_open) {
        build_paymethod_lists(&tq8.method_names, &tq8.method_groups, "", 30);
        build_sellers_list(&tq8.sellers, 10);
    }
    if (!params_open || !open_report_dbs()) {
        // avaa_tietokanta has told the cause; this is what to do about it.
        if (engine::status_word == engine::E_EXCLUSIVE) {
            kit::console_print(
                "\nSulje ensin kassaohjelma tai muu ohjelma, jolla tietokanta on auki,"
                "\nja käynnistä TQ8 uudelleen.\n");
        } else {
            kit::console_print("\nTietokantaa tai sen määrityksiä ei löydy oletushakemistosta");
            kit::console_print(
                "\nVihje: tietokanta alustamatta tai käynnistys väärästä hakemistosta?\n");
        }
        engine::close();
        release_files();
        kit::terminate(1);
    }

    load_help_file("tq80.hlp");
    tq8.choices = load_choice_file("tq80.cho");
    tq8.day_override_flag = read_day_override(argc, argv);
    attach_cash_day_module();

    kit::console_print("\nOdota hetki...\n\n");
    kit::delay(100);
    print_free_memory_line();
    kit::delay(150);
    kit::clear_screen();
    // The last run ended at a commit the disk left unsettled.
    dd_commit_unknown_tell(nullptr);

    kit::Library* lib = kit::open_library(TQ8_LIBRARY);
    if (lib == nullptr)
        start_failure("näyttökirjaston avaamisessa", kit::error());
    tq8.menu = kit::load_menu(lib, "mn80", tq8_names);
    int err = kit::error();
    kit::close_library(lib);
    if (tq8.menu == nullptr)
        start_failure("menun lataamisessa", err);

    kit::menu_run(tq8.menu);

    kit::menu_free(tq8.menu);
    tq8.menu = nullptr;
    engine::close();
    kit::cursor_show(true);
    kit::console_goto(kit::screen_rows() - 1, 0);
    release_files();
    kit::close();
    return 0;
}
