/*
 * Runs the till from an empty state to the exit action. tq1_main clears the shared day and sale
 * state, starts the screen kit, lets till_startup open the databases and the day, then builds the
 * menu and the sales form. Control stays in the menu until it returns, and bc00_quit then ends the
 * program.
 */
#include "till/tq1_app.h"

#include <cstdio>
#include <cstring>

#include "common/memory_line.h"
#include "common/views.h"
#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/menu.h"
#include "till/actions.h"
#include "till/menubar.h"
#include "till/options.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "databases/tq1db_access.h"

const char* const TQ1_VERSION = "3.15 (327)";

namespace {

const char banner[] =
    "\n"
    "  ╔══════════════════════════════════════╗\n"
    "  ║   TQ  kassajärjestelmä  -  KASSA     ║\n"
    "  ╚══════════════════════════════════════╝\n";

void print_display_type()
{
    switch (kit::video_mode()) {
    case 2: kit::console_print("B&W80 näyttötyyppi havaittu \n"); break;
    case 3: kit::console_print("Color80 näyttötyyppi havaittu \n"); break;
    case 7: kit::console_print("Monochrome näyttötyyppi havaittu \n"); break;
    // Other video modes print nothing.
    default: break;
    }
}

// The state of an earlier run in the same process (tests) is not carried over.
void reset_state()
{
    std::memset(&day_buffer, 0, sizeof day_buffer);
    current_day_address = 0;
    current_sale_address = 0;
    operation_mode = 0;
    quit_note = nullptr;
}

}  // namespace

int tq1_main(int argc, char** argv)
{
    reset_state();
    // Nothing has been opened yet, so a plain return is enough here; later failures need
    // till_exit.
    if (kit::start(set_type_alignment) != 0)
        return 1;
    views_init();
    kit::clear_screen();
    kit::console_print(banner);
    kit::console_printf("\nTQ1 ver. %s\n", TQ1_VERSION);
    kit::delay(250);
    read_option_string(argc > 1 ? argv[1] : nullptr);
    till_startup();
    kit::console_printf("\n%s\n", shop_texts.shop_name);
    build_transaction_menu();
    // The databases are open by now, so till_exit closes them before ending with code 1.
    if (init_tq10_fm() == 0)
        till_exit(1);
    offer_alignment_test();
    // A test grid has neither memory nor a display type to tell.
    bool headless = kit::backend() != nullptr && kit::backend()->headless();
    if (!headless) {
        print_free_memory_line();
        print_display_type();
    }
    kit::delay(100);
    clear_tq10_fm(tq10_fm, &sale_form);
    kit::clear_screen();
    kit::menu_run(transaction_menu, 0);
    bc00_quit(nullptr);
}
