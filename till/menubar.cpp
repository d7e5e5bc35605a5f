/*
 * Builds the menu bar from a table and carries out the end of the program. build_transaction_menu
 * turns each row of bar_items into a menu item whose action runs the chosen function. Leaving
 * takes two steps: the last item's action only closes the bar, and bc00_quit does the rest
 * afterwards. It settles the open cash day while the databases are still open, then closes them,
 * writes the start log, releases the forms and files and terminates.
 */
#include "till/menubar.h"

#include "common/panels.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "till/actions.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "databases/tq1db_access.h"

kit::Menu* transaction_menu = nullptr;

namespace {

// Q=POIS closes every menu, the bar with it, so that the screen the exit
// clears is empty; the menu processor then returns and main runs bc00_quit.
int leave_bar(kit::Menu*)
{
    return -2;
}

struct bar_item {
    int column;
    const char* label;
    const char* desc;
    const char* help;
    kit::MenuAction action;
    int mark_pos;  // -1: the kit's default mark
};

// Each column is the one before plus that label's length in characters plus one blank: MYYNTI at 1
// takes six, so the next starts at 8. A longer label moves all the items after it.
const bar_item bar_items[] = {
    {1, "MYYNTI", "Tuotteiden myynti", "*MYYNTI", bc00_sale, -1},
    {8, "UUSIKUITTI", "Kaksoiskuitin tulostus", "*UUSIKUITTI", bc00_reprint, -1},
    {19, "SUORITUS", "Velan suorittaminen kassaan", "*SUORITUS", bc00_suoritus, -1},
    {28, "MITÄTÖI", "Kassatapahtuman mitätöinti", "*MITATOI", bc00_void, 1},
    {36, "OTTO", "Rahan otto kassasta sekä palautus kassaan", "*OTTO", bc00_otto, -1},
    {41, "ARKISTOINTI", "Arkistointitositteen kirjoitus", "*ARKISTOINTI", bc00_archive, 1},
    {53, "TIEDOITUS", "Tiedoituksia", "*TIEDOITUS", bc00_notices, -1},
    {63, "Q=POIS", "Paluu käyttöjärjestelmään", "*POIS", leave_bar, -1},
};

constexpr unsigned MENU_OPTION_0X200 = 0x200;
constexpr int MARK_ATTR = 14;

}  // namespace

kit::Menu* build_transaction_menu()
{
    // A second call frees the earlier bar, so a pointer kept from the first call is no longer
    // valid.
    if (transaction_menu != nullptr)
        kit::menu_free(transaction_menu);
    transaction_menu = kit::menu_new({.name = "tq1_bar",
                                      .kind = kit::MenuKind::Bar,
                                      .row = 0,
                                      .col = 0,
                                      .width = 80,
                                      .attr = 1,
                                      .border = kit::Border::None,
                                      .help = "*VALIKKO"});
    if (transaction_menu == nullptr)
        return nullptr;
    kit::menu_clear_options(transaction_menu, MENU_OPTION_0X200);
    for (const bar_item& b : bar_items) {
        // Only items with a mark position of their own get MARK_ATTR; the others pass -1 for both
        // values.
        kit::menu_add_item(transaction_menu, {.label = b.label,
                                              .desc = b.desc,
                                              .help = b.help,
                                              .action = b.action,
                                              .column = b.column,
                                              .mark_pos = b.mark_pos,
                                              .mark_attr = b.mark_pos >= 0 ? MARK_ATTR : -1});
    }
    return transaction_menu;
}

int bc00_quit(kit::Menu*)
{
    kit::clear_screen();
    if (quit_note != nullptr)
        kit::console_print(quit_note);
    // With no open day there is nothing to ask and the exit goes straight to closing the
    // databases.
    if (current_day_address != 0) {
        char answer = kysy_KE('e', "/Suljetaanko kassapäivä?", "", "/(Suljettua kassapäivää ei voi",
                              "/enää avata uudelleen.)");
        bool closed = false;
        if (answer == 'k') {
            kit::clear_screen();
            // The dialog's result is not used: the cashier may leave it without closing the day,
            // so the database is asked instead.
            run_cash_day_dialog(0);
            // Closed only when no day is open any more.
            closed = engine::findfm(tq1db::SYS_PVM_2, tq1db::DB_KASSA) != engine::DONE;
        }
        kit::console_print(closed ? "\n\n\nKassapäivä suljettiin...\n"
                                  : "\n\n\nKassapäivä jäi avoimeksi...\n");
    }
    // Must come after the day question, because both the dialog and the findfm above need the open
    // database.
    close_databases();
    write_start_log("s");
    release_tq10_fm();
    release_startup_files();
    kit::terminate(0);
}
