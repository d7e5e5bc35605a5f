// The parameter program tq7: its menu, its four editors over tq7db and the
// state they share (the forms loaded at start-up and their data areas).
#pragma once
#include <cstdint>

#include "databases/shopparams.h"
#include "engine/db.h"
#include "kit/layout.h"
#include "kit/names.h"

namespace kit {
struct Form;
struct Menu;
struct MemFile;
struct Library;
}  // namespace kit

constexpr const char* TQ7_VERSION = "3.10";
constexpr const char* TQ7_LIBRARY = "tq7.dlb";
constexpr const char* TQ7_MODULE = "TQ070: ";

// ---- Form data areas

#pragma pack(push, 2)

// One row of the seller form.
struct seller_row {
    char seller_code[3];  // up to 2 characters
    char seller_name[30];
};
constexpr int SELLER_ROWS = 30;
struct seller_form_data {
    seller_row rows[SELLER_ROWS];
};

// One row of the payment-method table.
struct payment_row {
    char code[5];
    char name[26];
    char kind[5];
    int32_t min_amount;  // penni
    int32_t id_limit;    // penni
    int32_t auth_limit;  // penni
    int16_t copies;
    char group_code[8];
    int16_t order_no;
};
constexpr int PAYMENT_ROWS = 30;
struct payment_table {
    payment_row rows[PAYMENT_ROWS];
};

#pragma pack(pop)

static_assert(sizeof(seller_row) == 33);
static_assert(sizeof(payment_row) == 60);

TQ_LAYOUT(seller_row, TQ_TEXT(seller_code), TQ_TEXT(seller_name));
TQ_LAYOUT(seller_form_data, TQ_ROWS(rows, seller_row));
TQ_LAYOUT(payment_row, TQ_TEXT(code), TQ_TEXT(name), TQ_TEXT(kind), TQ_LONG(min_amount),
          TQ_LONG(id_limit), TQ_LONG(auth_limit), TQ_SHORT(copies), TQ_TEXT(group_code),
          TQ_SHORT(order_no));
TQ_LAYOUT(payment_table, TQ_ROWS(rows, payment_row));
TQ_LAYOUT(defaults_block, TQ_LONG(vat_rate), TQ_LONG(opening_float), TQ_LONG(extra_long_1),
          TQ_LONG(extra_long_2), TQ_TEXT(default_char), TQ_SHORT(delivery_list_mode),
          TQ_SHORT(extra_short_1), TQ_SHORT(extra_short_2));
// The company block's bank lines are an array; the form names them
// bank_account_1 .. bank_account_5.
extern const kit::Layout shop_text_block_layout;

// ---- Program state

struct tq7_state {
    kit::MemFile* help = nullptr;
    kit::MemFile* choices = nullptr;  // tq70.cho, the choice source of every form
    kit::Menu* menu = nullptr;        // mn70
    kit::Form* myyjat_fm = nullptr;
    kit::Form* maksutavat_fm = nullptr;
    kit::Form* yritys_fm = nullptr;

    seller_form_data sellers{};
    engine::DbAddr seller_addr[SELLER_ROWS]{};
    payment_table methods{};
    engine::DbAddr method_addr[PAYMENT_ROWS]{};
    char method_stored_code[PAYMENT_ROWS][5]{};  // code of each row's record as read
    shop_text_block company{};
};
extern tq7_state tq7;

// The name table of the menu's and forms' handlers, sorted by name.
extern const kit::NameEntry tq7_names[];

// ---- Start-up and menu

// Loads the menu and the three resident forms from an open library onto the
// program's data areas. 0 done, else the kit error number; *what names the
// step that failed ("menun" or "näytön").
int load_tq7_objects(const kit::Library* lib, const char** what);
void free_tq7_objects();

// Opens tq7db (exclusive) as database 0 and makes it current. On failure
// prints "Virhe %d parametritietokannan avauksessa\n" and ends with code 1.
void open_param_db();

// The program: start-up, the menu, shutdown. Returns the exit code.
int tq7_main();

int bc70_mainos(kit::Menu* menu);

// ---- Editors

// Run the form (already shown, resp. show-run-hide) from start_item with
// Esc and F10 bound to the store question; return the ending action.
int run_form_ask_save(short start_item, kit::Form* form);
int show_form_ask_save(short start_item, kit::Form* form);

// Shows "Tiedot päivitetty tietokantaan... " or "Tietoja ei päivitetty
// tietokantaan... " on the message line for 2 seconds.
void show_store_outcome(bool stored);

int bc70_myyja_kdit(kit::Menu* menu);
int bc70_maksutavat(kit::Menu* menu);
int bc70_yritys(kit::Menu* menu);
int bc70_oletusarvo(kit::Menu* menu);

// Company and defaults records of shop_code: the status of the write (0
// stored); a transaction that could not be committed gives a nonzero status.
short store_yritys_fm(char shop_code, const shop_text_block* block, int dbn);
short store_oletus_fm(char shop_code, const defaults_block* block, int dbn);
// Loads oletus_fm from the library onto block (cleared first): 1 loaded, 0 not.
int init_oletus_fm(kit::Form** form, defaults_block* block);

// Handlers bound by name.
int VAL_yritys(char* text, kit::Field* field, kit::Form* form);
int EF_yritys(kit::Form* form);
int VAL_myyja_koodi(char* text, kit::Field* field, kit::Form* form);
int VAL_myyjat(char* text, kit::Field* field, kit::Form* form);
int VAL_mtapakoodi(char* text, kit::Field* field, kit::Form* form);
int VAL_maksutavat(char* text, kit::Field* field, kit::Form* form);
int BR_myyjat_sr(kit::Form* form);
int BR_maksutavat_sr(kit::Form* form);

// ---- What the seller and payment-method tables share

// Shows the table from its first row (column 0), runs it with the store
// question and, when it is accepted, runs store() in the transaction tx;
// tells the outcome (stored only when store() wrote and the transaction
// committed) and hides the form. Returns 0: the menu stays.
int edit_table(kit::Form* form, kit::Field* reg, const char* tx, bool (*store)());
// A cell validator's result: 1 when why is nullptr, else why in the error
// window and 0.
int cell_verdict(const char* why);
// The cursor to the cell (row, col) of the table and why in the error window.
void refuse_at(kit::Form* form, kit::Field* reg, int row, int col, const char* why);
// Deletes the record at addr from database 0; what names the step in the
// status checks ("crset: " + what for the crset).
void delete_row_record(const engine::DbAddr* addr, const char* what);

// ---- Code checks shared by the seller and payment-method editors

// Why a code cannot be stored: nullptr when it can. An empty code is not
// refused here (the row rules decide).
const char* code_refusal(const char* code);
// The code without trailing blanks, at most size - 1 bytes.
void code_text(char* out, int size, const char* code, int width);
