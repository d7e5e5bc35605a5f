// The cash-day module: opening and closing the shop's cash day (the mpv
// record of tq1db, database 0) through the forms tq81_fm and tq82_fm of
// "tq8.dlb". The till and the report program link it; each tells it once,
// with cashday_attach, where its own seller list, defaults, override flag,
// choice file and name table are.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kit/layout.h"
#include "kit/names.h"

namespace kit {
struct Form;
struct Field;
struct Menu;
struct MemFile;
}  // namespace kit
struct defaults_block;

// What the running program lends the module. Pointers to the program's own
// variables, so that they may be filled after cashday_attach.
struct cashday_host {
    // The program's name table; the forms bind its EF_myyja_koodi (the
    // till's puts the seller's name from "*MYYJAT" into myyja_nimi, the
    // report program's reads it from tq7db). Nothing else is taken from it.
    const kit::NameEntry* names = nullptr;
    kit::MemFile* const* sellers = nullptr;    // "*MYYJAT" of the program
    const defaults_block* defaults = nullptr;  // opening_float
    const char* day_override_flag = nullptr;   // 1: a known day may be opened again
    // "tq80.cho" of a program that loaded it at start-up; nullptr for the
    // till, whose dialog runner loads it for the time of one dialog.
    kit::MemFile* const* choices = nullptr;
};

// Keeps the pointer (the host must outlive every dialog).
void cashday_attach(const cashday_host* host);

// The data of both cash-day forms, cleared whole before each use.
#pragma pack(push, 2)
struct cashday_form_data {
    char seller_code[2];    // myyja_koodi
    char seller_name[31];   // myyja_nimi
    char cashier_code[9];   // kassa_koodi; at most 3 are stored
    char date_text[12];     // kassapaiva, "DD.MM.YYYY"
    int32_t opening_float;  // vaihtokassa, penni
    int32_t voucher;        // kuitti_nro: first voucher (opening), last (closing)
};
#pragma pack(pop)
static_assert(offsetof(cashday_form_data, seller_name) == 2);
static_assert(offsetof(cashday_form_data, cashier_code) == 33);
static_assert(offsetof(cashday_form_data, date_text) == 42);
static_assert(offsetof(cashday_form_data, opening_float) == 54);
static_assert(offsetof(cashday_form_data, voucher) == 58);
static_assert(sizeof(cashday_form_data) == 62);

TQ_LAYOUT(cashday_form_data, TQ_TEXT(seller_code), TQ_TEXT(seller_name), TQ_TEXT(cashier_code),
          TQ_TEXT(date_text), TQ_LONG(opening_float), TQ_LONG(voucher));

// The till's entry: loads "tq80.hlp" and "tq80.cho" for the dialog, runs
// the opening (mode 1) or the closing (any other mode), frees both files and
// gives the kit back the help file it had. 1 when afterwards a day is open
// (mode 1), or when the day that was open is closed now (other modes); else 0.
int16_t run_cash_day_dialog(int16_t mode);

// Menu actions (the report program binds them by name). bc00_avaus: 0 when
// the opening form was quit, else 1; bc00_sulku: always 1.
int bc00_avaus(kit::Menu* menu);
int bc00_sulku(kit::Menu* menu);

// Form set-up: 1 loaded (seller list attached to myyja_koodi), 0 not (after
// a message that waits for a key).
int init_tq81_fm(kit::Form** form, cashday_form_data* data, kit::MemFile* sellers);
int init_tq82_fm(kit::Form** form, cashday_form_data* data, kit::MemFile* sellers);

// Opening defaults: seller "0", today, the defaults' float, the first free
// voucher number. Result 1.
int clear_tq81_fm(kit::Form* form, cashday_form_data* data);
// The first free voucher number: the larger of "tosnro.log" + 1 (1 without
// it) and the highest stored voucher number + 1.
int32_t first_free_voucher();

// Closing defaults: zeroed, seller "0"; then the day buffer's date, float and
// last voucher. Result 1.
int clear_closing_form(kit::Form* form, cashday_form_data* data);
int close_form_defaults(kit::Form* form, cashday_form_data* data);

// Field rules of the opening form.
int VAL_avaus_pvm(char* text, kit::Field* field, kit::Form* form);
int VAL_avaus_nro(char* text, kit::Field* field, kit::Form* form);

// Store the opening / the closing inside one transaction each. 1 stored; 0
// when nothing was stored (the user has been told, the day buffer is as it
// was).
int avaa_paiva(cashday_form_data* data);
int sulje_paiva(cashday_form_data* data);

// The module's own names on the cash-day forms (sorted). With the host's
// EF_myyja_koodi they are every handler name tq81_fm and tq82_fm may give.
extern const kit::NameEntry cashday_names[];
