// The till's document settings "tq14.cho": printers and their init strings,
// receipt and invoice layouts, the cash drawer, the paper cut, the delivery
// list switch, the form mapping and the advertisement lines.
#pragma once
#include <cstdio>

namespace kit {
struct MemFile;
}

constexpr short LAYOUT_RECEIPT = 1;  // printer key "KUITTI"
constexpr short LAYOUT_INVOICE = 2;  // printer key "LASKU"

// Slots of document_layout.
enum document_value : int {
    DL_PSIIRTO_MUOTO = 0,  // giro form switch
    DL_PSIIRTO_ESIP,       // pre-printed forms
    DL_MAKSUN_SAAJA,       // pre-printed payee
    DL_SIVUN_PITUUS,       // page length (0: none)
    DL_PVM_RIVI,           // heading row
    DL_TUOTE_RIVI,         // first line row
    DL_TUOTE_VIIMRIV,      // last line row
    DL_KUITTI_RIVI,        // giro row
    DL_LOGO_RIVI,          // shop block row
    DL_ASIAKAS_RIVI,       // customer block row
    DL_VIITE_RIVI,         // reference row
    DL_VASEN_MARGIN,       // left margin
    DL_OIKEA_MARGIN,       // line width after the margin
    DL_TAPAHTUMA_POS,      // read, places nothing
    DL_PVM_POS,            // date column
    DL_LASKUNO_POS,        // voucher number column
    DL_MAKSUTAPA_POS,      // label column
    DL_PSIIRTO_VAS_M,      // giro left margin
    DL_SUMMA_POS,          // amount column = OIKEA-MARGIN - 12
    DL_SLOTS = 30
};

constexpr int PRINTER_NAME_LEN = 30;
constexpr int ADVERT_LINES = 5;
constexpr int ADVERT_LEN = 70;

// Delivery list switch (*KIRJOITTIMET TOIMITUS-LISTA).
constexpr short DELIVERY_NEVER = 0;  // "TILA"
constexpr short DELIVERY_AUTO = 1;   // "AUTO"
constexpr short DELIVERY_ASK = 2;    // anything else

struct document_settings {
    kit::MemFile* mf = nullptr;  // "tq14.cho" in memory
    short layout_kind = LAYOUT_RECEIPT;
    char printer_name[PRINTER_NAME_LEN + 1] = {};
    char printer_init[PRINTER_NAME_LEN + 1] = {};
    short document_layout[DL_SLOTS] = {};
    char advert_lines[ADVERT_LINES][ADVERT_LEN + 1] = {};
    short advert_count = 0;
    FILE* document_stream = nullptr;
    short page_line = 0;  // lines since the page began
};

// The till's one set of document settings.
extern document_settings doc_settings;

// Loads the settings file into doc_settings.mf (replacing one loaded before)
// and builds the advertisement table. Returns the number of advertisement
// lines; -1 when the file could not be loaded (noted by the loader).
int load_document_settings(const char* file);
// Frees the memory file and closes an open document stream.
void free_document_settings();

// The integer of a key: the default when the section or key is missing
// (silently) or the row cannot be read (after a note).
short GetPrivateMfpInt(const char* section, const char* key, short def, kit::MemFile* mf);

// Reporting readers of the current layout kind: a missing key shows
// "tq14.cho, <section>, <key>, ei löytynyt, oletus <default>" for 1.5 s.
// Invoice format keys: 1 PSIIRTO-MUOTO, 2 PSIIRTO-ESIP, 3 MAKSUN-SAAJA.
short read_invoice_format_key(int index, short def);
// Row keys: 1 SIVUN-PITUUS, 2 PVM-RIVI, 3 TUOTE-RIVI, 4 TUOTE-VIIMRIV,
// 7 KUITTI-RIVI, 9 LOGO-RIVI, 10 ASIAKAS-RIVI, 11 VIITE-RIVI.
short read_row_key(int index, short def);
// Column keys: 1 VASEN-MARGIN, 2 OIKEA-MARGIN, 3 TAPAHTUMA-POS, 4 PVM-POS,
// 5 LASKUNO-POS.
short read_column_key(int index, short def);

// Clear document_layout and read the layout of the kind (sets layout_kind).
// Rows are kept within 0..999 and columns within 0..127.
void load_invoice_layout();
void load_receipt_layout();

// *KIRJOITTIMET: the printer of a layout kind into name (30) and its
// "-INIT" string into init (30). A missing printer key leaves the key's own
// text ("KUITTI", "LASKU"), after a note.
void read_printer_setting(short kind, char* name, char* init);

// The cash-drawer byte of *LAATIKKO AVAA-1-KOODI into the document stream
// (nothing for 0).
void open_cash_drawer();
// Receipts only: KATKAISU-SIIRTO empty lines (counted in page_line), then
// on a device the bytes of KATKAISU-KOODI ("027,105").
void cut_paper();
// Builds advert_lines from *MAINOS keys 0..4; returns their count.
int rakenna_mainos_taulu();

short read_delivery_list_switch();
// The layout of *LOMAKKEET for a provisional kind: LAYOUT_RECEIPT when the
// value begins with 'K', else LAYOUT_INVOICE (also for a missing key).
short read_form_choice(short provisional_kind);

// Results of open_document_stream.
constexpr int DOC_OPEN = 0;
constexpr int DOC_DECLINED = -1;     // the printer was not ready and the user gave up
constexpr int DOC_CANNOT_OPEN = -2;  // the file or device refused

// Reads the printer of layout_kind, checks a device's readiness, opens the
// document stream (a file is emptied) and writes the init string.
int open_document_stream();
// Flushes and closes the stream: 0 done, -1 when a write or the close failed
// (the document did not reach the printer or file).
int close_document_stream();
// True when printer_name is a device name (else it is shown after printing).
bool document_to_device();
// The init-only occasion: the receipt printer's init string to the device
// alone. 0 done or nothing to send, -1 when it could not be sent.
int send_receipt_init();
