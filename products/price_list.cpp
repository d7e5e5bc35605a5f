// The price list and the inventory list through the page engine.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "common/report_output.h"
#include "common/siv.h"
#include "common/strings.h"
#include "common/viewer.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "products/tq5.h"

namespace {

constexpr const char* MODULE = "TQ058: ";
// The nullptr marks the end, since no count is given with the array.
const char* const list_codes[] = {"HINNASTO", "INVENTAA", nullptr};
const report_program lists = {MODULE, "hinnasto_prms", list_codes};

// Classes the inventory leaves out: costs and services.
constexpr const char* NOT_IN_INVENTORY = "ALEN,HOIT,KORK,KULU,KULJ,LISA,VAKU,TSII,";

enum line_kind { HEADING = 0, PRODUCT = 1, SUBTOTAL = 2, GRAND_TOTAL = 3 };

// A product line, or the sums of a group, a subtotal or the whole list:
// value sums of 32-bit prices times stock need 64 bits.
struct list_line {
    char sort_code[12];
    char code[10];
    char name[31];
    // A product line holds unit prices here, a sum line holds prices times stock; both are printed
    // in the same columns.
    int64_t KH, alinMH, OVH;
    int64_t stock;
};

// Room for eight characters and the NUL, as in HINNASTO and INVENTAA. It must be set before the
// first line is printed, because inventory() reads it to choose the amount mask, the columns and
// the classes left out.
char current_list_code[9];
// Set by hinnasto_prms and then walked by print_product_list.
int32_t list_key_field = 0;
char list_output_kind = 'L';

bool inventory()
{
    return std::strcmp(current_list_code, "INVENTAA") == 0;
}

// The text is appended first and the line cut afterwards, so the buffer must be longer than a row;
// print_list_line gives SIV_LINE * 2. A row_length outside 1 to SIV_LINE - 1 is replaced by
// SIV_LINE - 1.
void put_text_at_column(char* line, const char* text, int column)
{
    pad_and_append(line, text, column);
    int row = siv_prms.row_length > 0 && siv_prms.row_length < SIV_LINE ? siv_prms.row_length
                                                                        : SIV_LINE - 1;
    if (static_cast<int>(std::strlen(line)) > row)
        line[row] = '\0';
}

// n must stay below 32, the size of the local buffer. A cut to 9 keeps a heading within its
// column: " alin myyntihi" becomes " alin myy" at column 60, and the next heading starts at 69.
void put_cut(char* line, const char* text, int n, int column)
{
    char cut[32];
    copy_max(cut, text, n);
    put_text_at_column(line, cut, column);
}

void put_amount(char* line, int64_t amount, int column)
{
    char text[32];
    // The price columns stand 9 apart, which the short mask fills exactly. The inventory has no
    // columns after 51, so there the 14 characters of the long mask have room for value sums.
    format_amount(text, amount, inventory() ? "###.###.###@##" : "######@##");
    put_text_at_column(line, text, column);
}

void put_stock(char* line, int64_t stock)
{
    char text[24];
    // Pads to at least four characters, the distance from column 47 to 51: a stock of 7 gives "
    // 7" and -5 gives "  -5".
    std::snprintf(text, sizeof text, "% 4" PRId64, stock);
    put_text_at_column(line, text, 47);
}

void send(const char* line)
{
    // _p_siv1 finds its task in siv_prms, so the code is set again before each line.
    siv_prms.function_code = SIV_PRINT;
    _p_siv1(line, list_output_kind);
}

// Subtotals and the grand total share the default branch. In the TUOTERYH order the group sums
// also arrive as PRODUCT, with an empty code and name. Lines of the other kinds are followed by an
// empty line.
void print_list_line(int kind, const list_line& r)
{
    char line[SIV_LINE * 2] = "";
    bool prices = !inventory();
    switch (kind) {
    case HEADING:
        put_text_at_column(line, "ryhmittely", 1);
        put_cut(line, "tuotekoodi", 9, 13);
        put_text_at_column(line, "nimike", 23);
        put_text_at_column(line, " kpl", 47);
        put_cut(line, " keskihinta", 9, 51);
        if (prices) {
            put_cut(line, " alin myyntihi", 9, 60);
            put_cut(line, " ohjevähittais", 9, 69);
        }
        break;
    case PRODUCT:
        put_text_at_column(line, r.sort_code, 1);
        put_text_at_column(line, r.code, 13);
        put_cut(line, r.name, 23, 23);
        put_stock(line, r.stock);
        put_amount(line, r.KH, 51);
        if (prices) {
            put_amount(line, r.alinMH, 60);
            put_amount(line, r.OVH, 69);
        }
        break;
    default:
        put_text_at_column(line, kind == SUBTOTAL ? "   Yhteensä:" : "   Loppusumma:", 23);
        put_stock(line, r.stock);
        put_amount(line, r.KH, 51);
        if (prices && kind == SUBTOTAL) {
            put_amount(line, r.alinMH, 60);
            put_amount(line, r.OVH, 69);
        }
        break;
    }
    send(line);
    if (kind != PRODUCT)
        send("");
}

list_line product_line(const struct tuote_rec& p)
{
    list_line l{};
    copy_max(l.sort_code, p.LAJITTELUKDI, sizeof l.sort_code - 1);
    copy_max(l.code, p.tuotekdi, sizeof l.code - 1);
    copy_max(l.name, p.nimike, sizeof l.name - 1);
    l.KH = p.KH;
    l.alinMH = p.alinMH;
    l.OVH = p.OVH;
    l.stock = p.varasto_kpl;
    return l;
}

void add_list_totals(list_line* totals, const struct tuote_rec& p)
{
    // Seven characters keep the first two parts of the sort code: "123 456 789" is shown as "123
    // 456".
    copy_max(totals->sort_code, p.LAJITTELUKDI, 7);
    // The 64-bit copy makes the products below 64-bit too. A price of 2500000 times a stock of
    // 1000 is 2500000000, more than 32 signed bits can hold.
    int64_t stock = p.varasto_kpl;
    totals->OVH += p.OVH * stock;
    totals->alinMH += p.alinMH * stock;
    totals->KH += p.KH * stock;
    totals->stock += stock;
}

bool left_out(const struct tuote_rec& p)
{
    char probe[8];
    // The comma is part of the search text, so a class must end where a listed one ends: "KUL," is
    // not found although KULU and KULJ are listed.
    std::snprintf(probe, sizeof probe, "%s,", p.item_class);
    return inventory() && std::strstr(NOT_IN_INVENTORY, probe) != nullptr;
}

}  // namespace

// Does not wait when no key has been pressed. A waiting key is taken out of the queue even if it
// is not Esc, and then counts for nothing.
int check_esc_key()
{
    if (kit::key_waiting() == 0)
        return 0;
    return kit::wait_key() == kit::K_ESC ? 1 : 0;
}

short hinnasto_prms(const char* list_code, const char* order, const char* device, kit::MemFile* mf,
                    int32_t* key_field, char* output_kind)
{
    // Both orders walk the same key; print_product_list tells them apart by the order text and
    // prints either products or group sums. For another order nothing is written to the outputs,
    // and -1 stops print_price_list before SIV_INIT.
    if (std::strcmp(order, "LAJITKDI") == 0 || std::strcmp(order, "TUOTERYH") == 0) {
        *key_field = tq5db::LAJITTELUKDI;
    } else {
        // Another key would print a list that looks whole but is not.
        char text[100];
        std::snprintf(text, sizeof text, "%s%s järjestystieto '%s' tuntematon ", MODULE,
                      "hinnasto_prms", order);
        kit::message_show(text);
        return -1;
    }
    return report_output_prms(lists, list_code, device, mf, output_kind);
}

int print_price_list(const char* list, const char* order, const char* device, const char* first,
                     const char* last)
{
    copy_max(current_list_code, list, sizeof current_list_code - 1);
    if (hinnasto_prms(list, order, device, tq5.choices, &list_key_field, &list_output_kind) < 0)
        return 0;
    siv_prms.function_code = SIV_INIT;
    _p_siv1("", list_output_kind);
    if (siv_prms.return_code != SIV_OK)
        return 0;

    char(*t)[SIV_LINE] = siv_prms.titles;
    // The titles are built by appending, so text left from an earlier list would stay in front of
    // the new one.
    for (int i = 0; i < SIV_MAX_LINES; ++i)
        t[i][0] = '\0';
    siv_prms.headings[0][0] = '\0';
    pad_and_append(t[0], tq5.shop.shop_name, siv_prms.left_margin);
    append_at_column(t[0], 45, "HINNASTO");
    append_at_column(t[0], siv_prms.row_length - 10, "TQ50");
    append_at_column(t[1], 45, first);
    std::strcat(t[1], "...");
    std::strcat(t[1], last);
    char date[12];
    long_to_date(date, kit::today(), "DD.MM.YYYY");
    append_at_column(t[3], 45, date);

    print_product_list(order, first, last);
    return 0;
}

// Needs SIV_INIT done by the caller and sends SIV_CLOSE itself, also when there was nothing to
// print. The walk starts at the first key and skips products below first; both limits belong to
// the range.
int print_product_list(const char* order, const char* first, const char* last)
{
    bool groups = std::strcmp(order, "TUOTERYH") == 0;
    list_line grand{};
    int16_t s = engine::keyfirst(list_key_field, 0);
    if (s == engine::DONE) {
        list_line group{}, sub{};
        char previous[12] = "";
        int n = 0;
        while (s == engine::DONE) {
            struct tuote_rec p {};
            engine::recread(&p, 0);
            if (std::strcmp(p.LAJITTELUKDI, last) > 0)
                break;
            if (!left_out(p) && std::strcmp(p.LAJITTELUKDI, first) >= 0) {
                // A change in the first three characters ends the block: after "123 900 001" the
                // product "124 100 001" brings out the sums first. This has to come before the new
                // product is added, or it would count in the old block. With n at 0 there is no
                // block to end.
                if (n > 0 && std::strncmp(p.LAJITTELUKDI, previous, 3) != 0) {
                    if (groups) {
                        print_list_line(PRODUCT, group);
                        group = list_line{};
                    }
                    print_list_line(SUBTOTAL, sub);
                    sub = list_line{};
                }
                // Printed with the first accepted product, so an empty range gives no heading.
                if (n == 0)
                    print_list_line(HEADING, list_line{});
                if (groups)
                    add_list_totals(&group, p);
                else
                    print_list_line(PRODUCT, product_line(p));
                add_list_totals(&sub, p);
                add_list_totals(&grand, p);
                copy_max(previous, p.LAJITTELUKDI, sizeof previous - 1);
                ++n;
            }
            // Esc ends the walk, but the sums of the products handled so far are still printed
            // below.
            if (check_esc_key())
                break;
            s = engine::keynext(list_key_field, 0);
        }
        // The last block has no following product to bring out its sums, so they are printed here.
        if (n > 0) {
            if (groups)
                print_list_line(PRODUCT, group);
            print_list_line(SUBTOTAL, sub);
            if (inventory())
                print_list_line(GRAND_TOTAL, grand);
        }
    }
    siv_prms.function_code = SIV_CLOSE;
    _p_siv1(" ", list_output_kind);
    // The pages are shown after SIV_CLOSE, when the list is complete.
    if (list_output_kind == 'N')
        SIV_nayta_sivu();
    return 1;
}
