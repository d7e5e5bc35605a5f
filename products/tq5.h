// The product register tq5: its menus, the product form, the product table
// and the price and inventory lists, with the state they share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/strings.h"
#include "databases/shopparams.h"
#include "databases/tq5db_access.h"
#include "kit/layout.h"
#include "kit/names.h"

namespace kit {
struct Form;
struct Field;
struct Menu;
struct MemFile;
struct Library;
}  // namespace kit

constexpr const char* TQ5_VERSION = "3.11 (315)";
constexpr const char* TQ5_LIBRARY = "tq5.dlb";
constexpr int TQ5_DB_NAME_MAX = 31;

// ---- Form data areas

#pragma pack(push, 2)

struct product_form_data {
    char date[11];
    char marker_0;
    char tuotekdi[10];
    char marker_1;
    char EANkoodi[14];
    char marker_2;
    char nimike[31];
    char item_class[5];
    char yksikko[4];
    char vat_flag;
    char marker_3;
    char LAJITTELUKDI[12];
    char product_group[5];
    int32_t KH;
    int32_t alinMH;
    int32_t OVH;
    int32_t extra_longs[3];
    int32_t varasto_kpl;
    char zero_bytes[8];
    char history[50][16];
};

struct table_row {
    int16_t row_number;
    char LAJITTELUKDI[12];
    char tuotekdi[10];
    char nimike[31];
    int32_t KH;
    int32_t alinMH;
    int32_t OVH;
    int32_t varasto_kpl;
    char EANkoodi[14];
    char item_class[5];
    char yksikko[4];
    char vat_flag;
    char product_group[5];
    char row_tag[10];  // state (long), database address (long), 2 spare bytes
};

constexpr int TABLE_CAPACITY = 100;
constexpr int TABLE_ROWS = 30;

struct product_table_data {
    char date[11];
    char hakuavain[14];
    char taytto[2];  // one character; empty = prefix mode
    table_row rows[TABLE_CAPACITY];
};

// The list dialog's buffer, kept as "tq58_fm.sav" byte for byte.
struct list_dialog_data {
    char shop_name[33];
    char date[44];
    char unused_1[21];
    char unused_2[16];
    char list_code[9];
    char list_name[31];
    char order_code[9];
    char order_name[31];
    char device_code[9];
    char device_name[31];
    char paper_code[9];
    char paper_name[31];
    char first_sort[12];
    char last_sort[12];
};

#pragma pack(pop)

static_assert(sizeof(table_row) == 112);
static_assert(sizeof(list_dialog_data) == 298);
static_assert(offsetof(list_dialog_data, list_code) == 114);
static_assert(offsetof(list_dialog_data, paper_code) == 234);
static_assert(offsetof(list_dialog_data, first_sort) == 274);
static_assert(offsetof(list_dialog_data, last_sort) == 286);

TQ_LAYOUT(product_form_data, TQ_TEXT(date), TQ_CHAR(marker_0), TQ_TEXT(tuotekdi), TQ_CHAR(marker_1),
          TQ_TEXT(EANkoodi), TQ_CHAR(marker_2), TQ_TEXT(nimike), TQ_TEXT(item_class),
          TQ_TEXT(yksikko), TQ_CHAR(vat_flag), TQ_CHAR(marker_3), TQ_TEXT(LAJITTELUKDI),
          TQ_TEXT(product_group), TQ_LONG(KH), TQ_LONG(alinMH), TQ_LONG(OVH), TQ_LONG(varasto_kpl));
TQ_LAYOUT(table_row, TQ_SHORT(row_number), TQ_TEXT(LAJITTELUKDI), TQ_TEXT(tuotekdi),
          TQ_TEXT(nimike), TQ_LONG(KH), TQ_LONG(alinMH), TQ_LONG(OVH), TQ_LONG(varasto_kpl),
          TQ_TEXT(EANkoodi), TQ_TEXT(item_class), TQ_TEXT(yksikko), TQ_CHAR(vat_flag),
          TQ_TEXT(product_group));
TQ_LAYOUT(product_table_data, TQ_TEXT(date), TQ_TEXT(hakuavain), TQ_TEXT(taytto),
          TQ_ROWS(rows, table_row));
TQ_LAYOUT(list_dialog_data, TQ_TEXT(shop_name), TQ_TEXT(date), TQ_TEXT(list_code),
          TQ_TEXT(list_name), TQ_TEXT(order_code), TQ_TEXT(order_name), TQ_TEXT(device_code),
          TQ_TEXT(device_name), TQ_TEXT(paper_code), TQ_TEXT(paper_name), TQ_TEXT(first_sort),
          TQ_TEXT(last_sort));

// ---- Program state

struct tq5_state {
    kit::MemFile* help = nullptr;
    kit::MemFile* choices = nullptr;  // tq50.cho
    kit::Library* lib = nullptr;      // tq5.dlb, open for the whole run
    kit::Form* tq52_fm = nullptr;
    kit::Menu* mn50 = nullptr;
    shop_text_block shop{};
    defaults_block defaults{};
};
extern tq5_state tq5;

extern product_form_data product_form;
extern product_table_data product_table;
extern list_dialog_data list_dialog;

// The product action in progress: 1000 new product, other values a change.
extern int16_t product_action;
constexpr int16_t ACTION_BROWSE = 0;
constexpr int16_t ACTION_TABLE = 1;
constexpr int16_t ACTION_NEW = 1000;
constexpr int16_t ACTION_CHANGE = 1001;
constexpr int16_t ACTION_DELETE = 1002;
constexpr int16_t ACTION_NEXT = 1005;
constexpr int16_t ACTION_PREVIOUS = 1006;

// The name table of the menus' and forms' handlers, sorted by name.
extern const kit::NameEntry tq5_names[];

// The program: start-up, the menu, shutdown. Returns the exit code.
int tq5_main(int argc, char** argv);
// Frees the menu, the product form, the library and the choice file (also
// after an exit through the status question, which leaves them to the
// process's end).
void release_tq5_objects();
// The database name of the command line ("/d" option), nullptr when the
// name is longer than the engine takes.
const char* tq5_database_name(int argc, char** argv, char* out);

// ---- Menu actions

int tuote_act(kit::Menu* menu);
int seur_act(kit::Menu* menu);
int edell_act(kit::Menu* menu);
int uusi_act(kit::Menu* menu);
int muuta_act(kit::Menu* menu);
int poista_act(kit::Menu* menu);
int hae_tuotekdi(kit::Menu* menu);
int hae_EANkoodi(kit::Menu* menu);
int hae_nimike(kit::Menu* menu);
int hae_lajittelukd(kit::Menu* menu);
int ens_act(kit::Menu* menu);
int viim_act(kit::Menu* menu);
int toplevel_act(kit::Menu* menu);
int tuotetaulu_act(kit::Menu* menu);
int listaa_act(kit::Menu* menu);

// ---- Product form

int clear_tq52_fm();
int fill_tq52_fm();
int store_tq52_fm();
int ask_search_key(int32_t key_type);
// Whether the product can be stored: the key checks of every field, also
// those the cursor never visited.
int VAL_tq52_fm(char* text, kit::Field* field, kit::Form* form);

// The handlers of the fields, columns and region that accept whatever
// they get (EF_OVH, VAL_KH, BS_tuote_sr, ...): the name table binds each
// of those names to one of these.
int accept_field(kit::Form* form);
int accept_value(char* text, kit::Field* field, kit::Form* form);
int VAL_tuotekdi(char* text, kit::Field* field, kit::Form* form);
int VAL_EANkoodi(char* text, kit::Field* field, kit::Form* form);
int VAL_lajkdi(char* text, kit::Field* field, kit::Form* form);

// ---- Product table

int clear_table_row(table_row* row, int16_t index);
int fill_product_table(int16_t record_type, int32_t key_field, const char* text, char fill,
                       table_row* rows, int16_t capacity, kit::Field* region);
int save_table_row(table_row* row);
int normalise_sort_code(char* out, const char* in);
int check_table_duplicate(kit::Form* form, int32_t key_field, const char* label, int16_t database);
int32_t row_state(const table_row* row);
int32_t row_dba(const table_row* row);
void set_row_tag(table_row* row, int32_t state, int32_t dba);
void set_row_state(table_row* row, int32_t state);

int EF_hakuavain(kit::Form* form);
int EF_taytto(kit::Form* form);
int ES_tuote_sr(kit::Form* form);
int ER_tuote_sr(kit::Form* form);
int VAL_tuotekdi_sr(char* text, kit::Field* field, kit::Form* form);
int VAL_EANkoodi_sr(char* text, kit::Field* field, kit::Form* form);
int VAL_lajkdi_sr(char* text, kit::Field* field, kit::Form* form);

// ---- Price and inventory lists

int tq58_list();
// The saved dialog into the buffer: every text field ends inside its width.
// A missing, short, long or garbage file leaves the defaults where it has
// nothing.
void read_tq58_sav(list_dialog_data* d, const char* file);
void write_tq58_sav(const list_dialog_data* d, const char* file);
void tq58_defaults(list_dialog_data* d);

short hinnasto_prms(const char* list_code, const char* order, const char* device, kit::MemFile* mf,
                    int32_t* key_field, char* output_kind);
int print_price_list(const char* list, const char* order, const char* device, const char* first,
                     const char* last);
int print_product_list(const char* order, const char* first, const char* last);
int check_esc_key();

int EF_tlista(kit::Form* form);
int EF_tjarj(kit::Form* form);
int EF_tlaite(kit::Form* form);
int EF_tpaperi(kit::Form* form);
