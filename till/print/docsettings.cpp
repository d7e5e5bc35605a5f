// The till's document settings from "tq14.cho".
#include "till/print/docsettings.h"

#include "common/choice.h"
#include "common/fileprompt.h"
#include "common/printer.h"
#include "common/siv_layout.h"
#include "common/strings.h"
#include "kit/charset.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"

#include <cstdio>
#include <cstring>
#include <string>

// Holds the loaded settings file and the open stream; the stream is null when no document is open,
// and the writers below test it before use. layout_kind decides which sections and which printer
// are read, so it is set before the key readers run.
document_settings doc_settings;

namespace {

constexpr short VALUE_LEN = 80;
constexpr int ROW_BUF = 300;
constexpr int MAX_ROW = 999;
constexpr int MAX_COL = 127;
constexpr int NOTE_PAUSE = 150;  // hundredths

int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// A reported key: its integer, or the default after a timed note.
short reported_key(const char* section, const char* key, short def)
{
    char value[VALUE_LEN + 1];
    if (chon_selitys(doc_settings.mf, section, key, value, VALUE_LEN) == 0)
        return parse_short(value);
    char text[200];
    std::snprintf(text, sizeof text, "tq14.cho, %s, %s, ei löytynyt, oletus %d", section, key, def);
    kit::error_timed(text, NOTE_PAUSE);
    return def;
}

// Key numbers start at 1. A number outside the table, or one whose entry is null, gives null, and
// the readers then return the default without a note.
const char* key_of(const char* const* keys, int n, int index)
{
    return index >= 1 && index <= n ? keys[index - 1] : nullptr;
}

const char* row_section()
{
    return doc_settings.layout_kind == LAYOUT_INVOICE ? "*LASKU-RIV" : "*KUITTI-RIV";
}

const char* column_section()
{
    return doc_settings.layout_kind == LAYOUT_INVOICE ? "*LASKU-POS" : "*KUITTI-POS";
}

void write_bytes(const char* s)
{
    if (doc_settings.document_stream != nullptr)
        std::fputs(s, doc_settings.document_stream);
}

// Rows and columns from the file stay within what a page can take.
void keep_in_bounds()
{
    // The loops run over neighbouring enum slots, so a new row or column slot must lie inside its
    // own range in document_value to be bounded. The three format switches before DL_SIVUN_PITUUS
    // are left as read.
    short* v = doc_settings.document_layout;
    for (int i = DL_SIVUN_PITUUS; i <= DL_VIITE_RIVI; ++i)
        v[i] = static_cast<short>(clamp(v[i], 0, MAX_ROW));
    for (int i = DL_VASEN_MARGIN; i <= DL_PSIIRTO_VAS_M; ++i)
        v[i] = static_cast<short>(clamp(v[i], 0, MAX_COL));
    // Derived after the margin has been bounded: a width of 80 gives column 68, 40 gives 28, and
    // 12 or less gives 0.
    v[DL_SUMMA_POS] = static_cast<short>(clamp(v[DL_OIKEA_MARGIN] - 12, 0, MAX_COL));
}

}  // namespace

// The old memory file is released before the new one is read, so a failed load does not leave the
// former settings in use. The advertisement table is rebuilt in both cases, which clears the old
// lines after a failure too.
int load_document_settings(const char* file)
{
    if (doc_settings.mf != nullptr)
        kit::mf_free(doc_settings.mf);
    doc_settings.mf = load_choice_file(file);
    int n = rakenna_mainos_taulu();
    return doc_settings.mf != nullptr ? n : -1;
}

void free_document_settings()
{
    if (doc_settings.document_stream != nullptr) {
        close_output(doc_settings.document_stream);
        doc_settings.document_stream = nullptr;
    }
    kit::mf_free(doc_settings.mf);
    doc_settings.mf = nullptr;
}

// Works through a selection kept in the memory file: the section is selected, the key is looked up
// in it, and the selection is cleared on the ways out that follow, so that later lookups do not
// start from this section.
short GetPrivateMfpInt(const char* section, const char* key, short def, kit::MemFile* mf)
{
    if (mf == nullptr || kit::mf_select(mf, section) != 0)
        return def;
    int row = kit::mf_find(mf, key);
    if (row < 0) {
        kit::mf_clear_selection(mf);
        return def;
    }
    char buf[ROW_BUF];
    buf[0] = '\0';
    // An error left from an earlier call would otherwise be taken for a failure of this read.
    kit::reset_error();
    if (kit::mf_get_row(mf, row, buf, sizeof buf) < 0 || kit::error() != 0) {
        char text[200];
        std::snprintf(text, sizeof text, "GetPrivateMfpInt: SK_ERR=%d, %s, %s, oletus %d",
                      kit::error(), section, key, def);
        text[78] = '\0';
        kit::error_show(text, false, true);
        kit::mf_clear_selection(mf);
        return def;
    }
    kit::mf_clear_selection(mf);
    size_t klen = std::strlen(key);
    // The value is what follows the key's own characters, so the row is taken to start with the
    // key. A row no longer than the key passes an empty string to parse_short and does not fall
    // back to def.
    return parse_short(std::strlen(buf) > klen ? buf + klen : "");
}

short read_invoice_format_key(int index, short def)
{
    static const char* const keys[] = {"PSIIRTO-MUOTO", "PSIIRTO-ESIP", "MAKSUN-SAAJA"};
    const char* key = key_of(keys, 3, index);
    return key != nullptr ? reported_key("*LASKU-MUO", key, def) : def;
}

short read_row_key(int index, short def)
{
    // The null entries hold places 5, 6 and 8, so that later keys keep their numbers; asking for 5
    // returns def silently.
    static const char* const keys[] = {
        "SIVUN-PITUUS", "PVM-RIVI", "TUOTE-RIVI", "TUOTE-VIIMRIV", nullptr,     nullptr,
        "KUITTI-RIVI",  nullptr,    "LOGO-RIVI",  "ASIAKAS-RIVI",  "VIITE-RIVI"};
    const char* key = key_of(keys, 11, index);
    return key != nullptr ? reported_key(row_section(), key, def) : def;
}

short read_column_key(int index, short def)
{
    static const char* const keys[] = {"VASEN-MARGIN", "OIKEA-MARGIN", "TAPAHTUMA-POS", "PVM-POS",
                                       "LASKUNO-POS"};
    const char* key = key_of(keys, 5, index);
    return key != nullptr ? reported_key(column_section(), key, def) : def;
}

void load_invoice_layout()
{
    doc_settings.layout_kind = LAYOUT_INVOICE;
    short* v = doc_settings.document_layout;
    std::memset(v, 0, sizeof doc_settings.document_layout);
    v[DL_PSIIRTO_MUOTO] = read_invoice_format_key(1, 0);
    v[DL_PSIIRTO_ESIP] = read_invoice_format_key(2, 0);
    v[DL_MAKSUN_SAAJA] = read_invoice_format_key(3, 0);
    v[DL_SIVUN_PITUUS] = read_row_key(1, 72);
    v[DL_PVM_RIVI] = read_row_key(2, 2);
    v[DL_TUOTE_RIVI] = read_row_key(3, 4);
    v[DL_TUOTE_VIIMRIV] = read_row_key(4, 46);
    v[DL_KUITTI_RIVI] = read_row_key(7, 24);
    v[DL_LOGO_RIVI] = read_row_key(9, 50);
    v[DL_ASIAKAS_RIVI] = read_row_key(10, 55);
    v[DL_VIITE_RIVI] = read_row_key(11, 55);
    v[DL_VASEN_MARGIN] = read_column_key(1, 4);
    v[DL_OIKEA_MARGIN] = read_column_key(2, 80);
    v[DL_TAPAHTUMA_POS] = read_column_key(3, 45);
    v[DL_PVM_POS] = read_column_key(4, 40);
    v[DL_LASKUNO_POS] = read_column_key(5, 60);
    v[DL_MAKSUTAPA_POS] = GetPrivateMfpInt("*LASKU-POS", "MAKSUTAPA-POS", 44, doc_settings.mf);
    v[DL_PSIIRTO_VAS_M] = GetPrivateMfpInt("*LASKU-POS", "PSIIRTO-VAS-M", 9, doc_settings.mf);
    keep_in_bounds();
}

// Slots not read here stay 0 from the memset, among them TUOTE-VIIMRIV, KUITTI-RIVI and
// ASIAKAS-RIVI. With the default page length 0, check_page_break does not break the page and
// end_page does not pad.
void load_receipt_layout()
{
    doc_settings.layout_kind = LAYOUT_RECEIPT;
    short* v = doc_settings.document_layout;
    std::memset(v, 0, sizeof doc_settings.document_layout);
    v[DL_SIVUN_PITUUS] = GetPrivateMfpInt("*KUITTI-RIV", "SIVUN-PITUUS", 0, doc_settings.mf);
    v[DL_PVM_RIVI] = read_row_key(2, 3);
    v[DL_TUOTE_RIVI] = read_row_key(3, 5);
    v[DL_LOGO_RIVI] = read_row_key(9, 1);
    v[DL_VASEN_MARGIN] = GetPrivateMfpInt("*KUITTI-POS", "VASEN-MARGIN", 0, doc_settings.mf);
    v[DL_OIKEA_MARGIN] = read_column_key(2, 40);
    v[DL_TAPAHTUMA_POS] = read_column_key(3, 25);
    v[DL_PVM_POS] = read_column_key(4, 25);
    v[DL_LASKUNO_POS] = read_column_key(5, 1);
    v[DL_MAKSUTAPA_POS] = GetPrivateMfpInt("*KUITTI-POS", "MAKSUTAPA-POS", 12, doc_settings.mf);
    keep_in_bounds();
}

void read_printer_setting(short kind, char* name, char* init)
{
    const char* section = "*KIRJOITTIMET";
    const char* key = kind == LAYOUT_INVOICE ? "LASKU" : "KUITTI";
    if (chon_selitys(doc_settings.mf, section, key, name, PRINTER_NAME_LEN) != 0) {
        char text[200];
        std::snprintf(text, sizeof text, "tq14.cho, %s, %s, ei löytynyt, oletus %s", section, key,
                      name);
        kit::error_timed(text, NOTE_PAUSE);
    }
    std::string init_key = std::string(key) + "-INIT";
    GetPrivateMfpString(section, init_key.c_str(), "", init, PRINTER_NAME_LEN, doc_settings.mf);
    size_t n = std::strlen(init);
    // Trailing blanks go, so an init string of blanks becomes empty and the callers send nothing
    // for it.
    while (n > 0 && init[n - 1] == ' ')
        init[--n] = '\0';
}

void open_cash_drawer()
{
    short code = GetPrivateMfpInt("*LAATIKKO", "AVAA-1-KOODI", 0, doc_settings.mf);
    if (code != 0 && doc_settings.document_stream != nullptr) {
        // Just the low byte is sent: a code of 283 would go out as 27.
        char byte = static_cast<char>(code & 0xff);
        output_put_raw(doc_settings.document_stream, &byte, 1);
    }
}

void cut_paper()
{
    if (doc_settings.layout_kind != LAYOUT_RECEIPT || doc_settings.document_stream == nullptr)
        return;
    // Bounded to 0..999, so a negative setting feeds nothing and a huge one cannot feed paper
    // without end.
    int feed =
        clamp(GetPrivateMfpInt("*KUITTI-RIV", "KATKAISU-SIIRTO", 4, doc_settings.mf), 0, MAX_ROW);
    for (int i = 0; i < feed; ++i) {
        write_bytes("\n");
        ++doc_settings.page_line;
    }
    // Output to a file gets the feed lines but not the control codes.
    if (!is_printer_name(doc_settings.printer_name))
        return;
    char codes[128];
    GetPrivateMfpString("*KUITTI-RIV", "KATKAISU-KOODI", "000", codes, 127, doc_settings.mf);
    if (std::strncmp(codes, "000", 3) == 0)
        return;
    // Three-digit codes joined by commas: "027,105" sends 27 and 105.
    char f[5][4] = {};
    // n counts the codes read, at most five; an empty string gives a negative n and the loop is
    // skipped. A code followed by another needs three digits: in "27,105" the first field would
    // take the comma as well, and reading would stop there.
    int n = std::sscanf(codes, "%3s,%3s,%3s,%3s,%3s", f[0], f[1], f[2], f[3], f[4]);
    // Control bytes go out as they are (a 10 must not become CR LF).
    for (int i = 0; i < n; ++i) {
        char byte = static_cast<char>(parse_short(f[i]) & 0xff);
        output_put_raw(doc_settings.document_stream, &byte, 1);
    }
}

// A missing key ends the table, so later keys are not looked at, while an empty value is skipped
// without using a slot: texts at 0 and 2 with an empty 1 fill slots 0 and 1.
int rakenna_mainos_taulu()
{
    doc_settings.advert_count = 0;
    std::memset(doc_settings.advert_lines, 0, sizeof doc_settings.advert_lines);
    if (doc_settings.mf == nullptr) {
        kit::error_show("rakenna_mainos_taulu: tq14_clist_mfp on muodostamatta", false, true);
        return 0;
    }
    static const char* const keys[ADVERT_LINES] = {"0 ", "1", "2", "3", "4"};
    for (const char* key : keys) {
        char value[100];
        if (chon_selitys(doc_settings.mf, "*MAINOS", key, value, 99) != 0)
            break;
        if (value[0] != '\0')
            copy_max(doc_settings.advert_lines[doc_settings.advert_count++], value, ADVERT_LEN);
    }
    return doc_settings.advert_count;
}

// Compares the first four characters. A missing key takes the default and so gives DELIVERY_AUTO,
// not DELIVERY_ASK.
short read_delivery_list_switch()
{
    char value[VALUE_LEN + 1];
    GetPrivateMfpString("*KIRJOITTIMET", "TOIMITUS-LISTA", "AUTO", value, VALUE_LEN,
                        doc_settings.mf);
    if (std::strncmp(value, "TILA", 4) == 0)
        return DELIVERY_NEVER;
    if (std::strncmp(value, "AUTO", 4) == 0)
        return DELIVERY_AUTO;
    return DELIVERY_ASK;
}

short read_form_choice(short provisional_kind)
{
    char value[VALUE_LEN + 1];
    const char* key = provisional_kind == LAYOUT_RECEIPT ? "KUITTI" : "LASKU";
    GetPrivateMfpString("*LOMAKKEET", key, "LASKU", value, VALUE_LEN, doc_settings.mf);
    return value[0] == 'K' ? LAYOUT_RECEIPT : LAYOUT_INVOICE;
}

bool document_to_device()
{
    return is_printer_name(doc_settings.printer_name) != 0;
}

// layout_kind must be set before the call, as it selects the printer. A document still open is
// closed first, so its handle is not lost. On either failure document_stream stays null and the
// writers drop their output.
int open_document_stream()
{
    document_settings& d = doc_settings;
    if (d.document_stream != nullptr) {
        close_output(d.document_stream);
        d.document_stream = nullptr;
    }
    read_printer_setting(d.layout_kind, d.printer_name, d.printer_init);
    if (document_to_device() && siv_printer_ready(d.printer_name) != 0)
        return DOC_DECLINED;
    // A file name from the settings is CP437 text; the file system's names
    // are UTF-8 (device names are plain ASCII).
    d.document_stream = open_output(kit::to_utf8(d.printer_name).c_str(), "w", true);
    if (d.document_stream == nullptr)
        return DOC_CANNOT_OPEN;
    // Counting starts before the init string, whose newline is left out of page_line; rows are
    // thus reckoned from after it.
    d.page_line = 0;
    if (d.printer_init[0] != '\0') {
        write_bytes(d.printer_init);
        write_bytes("\n");
    }
    return DOC_OPEN;
}

int close_document_stream()
{
    FILE* f = doc_settings.document_stream;
    // Cleared before closing, so that no later write reaches a closed file and a second call
    // simply returns 0.
    doc_settings.document_stream = nullptr;
    if (f == nullptr)
        return 0;
    // The flush brings out errors of buffered writes, and ferror those of earlier ones. The close
    // is done even after a failure, to release the file.
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    if (close_output(f) != 0)
        ok = false;
    return ok ? 0 : -1;
}

// Uses a stream of its own and leaves document_stream alone, but overwrites layout_kind and the
// printer fields in doc_settings. document_layout is not reloaded, so a document afterwards needs
// its layout loaded first.
int send_receipt_init()
{
    document_settings& d = doc_settings;
    d.layout_kind = LAYOUT_RECEIPT;
    read_printer_setting(LAYOUT_RECEIPT, d.printer_name, d.printer_init);
    if (!document_to_device() || d.printer_init[0] == '\0')
        return 0;
    // A spool queue would make a job of its own of it.
    printer_target t;
    if (resolve_printer(d.printer_name, &t) && t.kind == PRINTER_COMMAND)
        return 0;
    FILE* f = open_output(d.printer_name, "w", false);
    if (f == nullptr)
        return -1;
    std::fputs(d.printer_init, f);
    std::fputc('\n', f);
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    if (close_output(f) != 0)
        ok = false;
    return ok ? 0 : -1;
}
