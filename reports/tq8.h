// The cash-day and report program tq8: its start-up and menu, the report
// selection dialog and the state they share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "databases/shopparams.h"
#include "kit/layout.h"
#include "kit/names.h"

namespace kit {
struct Form;
struct Field;
struct Menu;
struct MemFile;
}  // namespace kit

constexpr const char* TQ8_VERSION = "3.14 (319)";
constexpr const char* TQ8_LIBRARY = "tq8.dlb";
constexpr const char* TQ8_MODULE = "TQ080: ";
constexpr const char* TQ8_DIALOG_MODULE = "TQ081: ";

// Database numbers in the open list "tq1db;tq7db;tq9db;tqXdb".
constexpr int16_t TQ8_DB_KASSA = 0;  // tq1db, selected
constexpr int16_t TQ8_DB_PARAM = 1;  // tq7db
constexpr int16_t TQ8_DB_KUM = 2;    // tq9db
constexpr int16_t TQ8_DB_TMP = 3;    // tqXdb

// ---- Program state

struct tq8_state {
    shop_text_block company{};
    defaults_block defaults{};
    kit::MemFile* choices = nullptr;        // "tq80.cho"
    kit::MemFile* sellers = nullptr;        // "*MYYJAT" (limit 10)
    kit::MemFile* method_names = nullptr;   // "*MAKSUTAVAT": code  name (limit 30)
    kit::MemFile* method_groups = nullptr;  // "*MAKSUTAVAT": code  group
    kit::Menu* menu = nullptr;              // mn80
    char day_override_flag = 0;             // 1: a known day may be opened again
};
extern tq8_state tq8;

// The name table of mn80 and tq80_fm, sorted by name; the cash-day forms
// take EF_myyja_koodi from it.
extern const kit::NameEntry tq8_names[];

// ---- Start-up and menu

// The program: start-up, the menu, shutdown. Returns the exit code.
int tq8_main(int argc, char** argv);

// 1 when a first argument begins with 'a' or 'A'.
char read_day_override(int argc, char** argv);

// Opens "tq1db;tq7db;tq9db;tqXdb" (exclusive) as databases 0-3 and selects
// tq1db. 1 opened, else 0 (the open call has told why).
int open_report_dbs();

// Lends the cash-day module the program's names, lists, defaults, flag and
// choice file.
void attach_cash_day_module();

// The text in the error window until a key; the key.
int show_notice(const char* text);

int bc00_list(kit::Menu* menu);
int bc00_tyhjenna(kit::Menu* menu);

// Seller name from tq7db into myyja_nimi ("myyjän nimi" when not found).
int EF_myyja_koodi(kit::Form* form);
int EF_yht_mk(kit::Form* form);
int EF_kpl(kit::Form* form);

// ---- The report selection dialog

#pragma pack(push, 1)
struct report_dialog_data {
    char shop_name[33];
    char date_text[44];  // today "DD.MM.YYYY"
    char text_1[21];     // empty
    char text_2[16];     // empty
    char tlista[9];      // list code
    char tlista_nimi[31];
    char tjarj[9];  // period: "PÄIVÄ", "KUUKAUSI", "VUOSI"
    char tjarj_nimi[31];
    char tlaite[9];  // device code
    char tlaite_nimi[31];
    char tpaperi[9];  // paper code
    char tpaperi_nimi[31];
    char lpszAlkuPvm[11];   // start date "DD.MM.YYYY"
    char lpszLoppuPvm[11];  // end date
};
#pragma pack(pop)
static_assert(sizeof(report_dialog_data) == 296);
static_assert(offsetof(report_dialog_data, date_text) == 33);
static_assert(offsetof(report_dialog_data, text_1) == 77);
static_assert(offsetof(report_dialog_data, text_2) == 98);
static_assert(offsetof(report_dialog_data, tlista) == 114);
static_assert(offsetof(report_dialog_data, tlista_nimi) == 123);
static_assert(offsetof(report_dialog_data, tjarj) == 154);
static_assert(offsetof(report_dialog_data, tjarj_nimi) == 163);
static_assert(offsetof(report_dialog_data, tlaite) == 194);
static_assert(offsetof(report_dialog_data, tlaite_nimi) == 203);
static_assert(offsetof(report_dialog_data, tpaperi) == 234);
static_assert(offsetof(report_dialog_data, tpaperi_nimi) == 243);
static_assert(offsetof(report_dialog_data, lpszAlkuPvm) == 274);
static_assert(offsetof(report_dialog_data, lpszLoppuPvm) == 285);

TQ_LAYOUT(report_dialog_data, TQ_TEXT(shop_name), TQ_TEXT(date_text), TQ_TEXT(text_1),
          TQ_TEXT(text_2), TQ_TEXT(tlista), TQ_TEXT(tlista_nimi), TQ_TEXT(tjarj),
          TQ_TEXT(tjarj_nimi), TQ_TEXT(tlaite), TQ_TEXT(tlaite_nimi), TQ_TEXT(tpaperi),
          TQ_TEXT(tpaperi_nimi), TQ_TEXT(lpszAlkuPvm), TQ_TEXT(lpszLoppuPvm));

constexpr const char* TQ80_SAVE_FILE = "tq80_fm.sav";

// The dialog of the menu action: returns 1.
int tq80_list(kit::Menu* menu);

// 1 loaded, else 0 after a message that waits for a key.
int init_tq80_fm(kit::Form** form, report_dialog_data* data);
// Defaults (the list MYYJAYHD, the period PÄIVÄ, the choice file's device,
// today). Result 1.
int clear_tq80_fm(kit::Form* form, report_dialog_data* data);
// The names of the codes now in the buffer; for PÄIVÄ both dates the latest
// cash day. Result 1.
int latest_day_tq80_fm(kit::Form* form, report_dialog_data* data);
// "tq80_fm.sav": the buffer's 296 bytes, replaced whole; a file that cannot
// be written is skipped silently. Result 1.
int save_tq80_fm(kit::Form* form, report_dialog_data* data);
// The codes and dates of the last report started, when "tq80_fm.sav" holds
// a sound image of them; the shop name and date text are left as they are.
// 1 taken, 0 (the buffer untouched) when the file is missing or unsound.
int load_tq80_fm(report_dialog_data* data);

// The end date (and the start's day) from the period; the end date field is
// skipped for every period but PÄIVÄ. Result 1.
int set_period_dates(kit::Form* form);
// The skip option of the end date field by the period alone.
void set_end_date_option(kit::Form* form);

int EF_tlista(kit::Form* form);
int EF_tjarj(kit::Form* form);
int EF_tlaite(kit::Form* form);
int EF_tpaperi(kit::Form* form);
int EF_lista_pvm(kit::Form* form);
int VAL_lista_pvm(char* text, kit::Field* field, kit::Form* form);
// F10: the start date is checked also when the cursor never was on it.
int VAL_tq80_fm(char* text, kit::Field* field, kit::Form* form);

// Why the start date of the period and list cannot be reported (the text
// for the error window), or nullptr when it can.
const char* start_date_refusal(const char* start, const char* period, const char* list, char* out,
                               size_t size);

// ---- The reports

// The output of a report from the dialog's device code ('N' screen, 'P'
// printer, 'L' file, into *output_kind) and its page layout in siv_prms from
// the report defaults and the list's section of the choice file. The period
// is not used. 0 to go on, -1 when the user gave up the file or the printer.
short kassa_prms(const char* list_code, const char* period, const char* device, kit::MemFile* mf,
                 char* output_kind);

// A report of the dialog: (0, list code, period, device, start, end).
using report_function = int (*)(int, const char* list, const char* period, const char* device,
                                const char* start, const char* end);

// Runs the report of the list code by the period; a code of no report is
// told ("tuntematon listatunnus").
void run_report(const report_dialog_data* data);
