// The till's menu actions and the functions of other modules that the
// start-up, the menu bar and the sale call.
#pragma once
#include <cstdint>

namespace kit {
struct Menu;
}

// Menu bar actions; every one but that of "Q=POIS" returns 1: that one
// closes the bar, and the till then ends through bc00_quit.
int bc00_sale(kit::Menu* menu);               // "MYYNTI"
int bc00_reprint(kit::Menu* menu);            // "UUSIKUITTI"
int bc00_suoritus(kit::Menu* menu);           // "SUORITUS"
int bc00_void(kit::Menu* menu);               // "MITÄTÖI"
int bc00_otto(kit::Menu* menu);               // "OTTO"
int bc00_archive(kit::Menu* menu);            // "ARKISTOINTI"
int bc00_notices(kit::Menu* menu);            // "TIEDOITUS"
[[noreturn]] int bc00_quit(kit::Menu* menu);  // the exit of "Q=POIS"

// The cash-day dialog: mode 1 opens a day, any other mode closes the open
// one. Mode 1: 0 when no day was opened.
int16_t run_cash_day_dialog(int16_t mode);
// Tells the cash-day module where the till's lists and settings are.
void attach_cash_day_module();

// The document settings "tq14.cho": loaded at start-up, the advertisement
// lines built from it, freed by the exit action.
void load_document_file();
int build_advert_lines();
void free_document_file();
// Hands the shop's texts and lists to the document printing.
void attach_print_module();

// The alignment page of pre-printed invoice forms, offered once at start-up.
// Result 1.
int offer_alignment_test();

// Stores, after acceptance, the sale that the sales form holds (reminders,
// transaction "tall_myynti", posting, day record, documents) with header as
// the posting's copy of its header. A posting that does not commit stores
// nothing, prints nothing and is told to the cashier. Result 1.
int store_accepted_sale(struct myy* header);

// The notice that the cash-on-delivery form of the sale at sale_address is
// not printed by this version: on the message line until a key. Result 1.
int cod_form_not_in_use(int32_t sale_address);

