// The seller summary MYYJÄYHDISTELMÄ of a day: a block per seller with the
// seller's sums, a line per product and the trade-in lines; the day's seller
// totals of tq9db rebuilt in one transaction as the blocks print.
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/siv.h"
#include "common/siv_layout.h"
#include "common/strings.h"
#include "common/views.h"
#include "databases/shopparams.h"
#include "databases/tq1db.h"
#include "engine/db.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "reports/period_reports.h"
#include "reports/statement.h"
#include "reports/tq8.h"

// Prints a day's seller summary and rebuilds the day's stored seller totals in the same pass.
// print_summary_day finds the cash day, opens the output and makes the day the owner of three
// sets, which the helpers then walk. print_blocks goes through the product lines and starts a
// block whenever the first character of the seller code changes; the block's head sums the
// seller's sales and stores them. Deleting the old totals and adding the new ones share one
// transaction, so Esc in the middle leaves the old ones in place. summary_continues keeps the
// output set-up from being repeated between the days of a range.
short summary_continues = 0;

namespace {

constexpr const char* MONEY = "#.###.###@##";

// One run of a day's summary.
struct summary_run {
    // Serves as the key of the cash day and as the date of the stored totals.
    int32_t day = 0;
    tuo block{};                   // seller_block_line
    engine::DbAddr block_dba = 0;  // the block's first line
    std::set<char> summed;         // sellers whose day sums are in the records
};

void put_money(char* line, int column, int64_t amount, const char* picture = MONEY)
{
    char text[20];
    format_amount(text, amount, picture);
    put_at(line, column, text);
}

void print_seller_margin(int with_vat, int64_t sales, int64_t margin)
{
    const int m = siv_prms.left_margin;
    char line[SIV_LINE] = "";
    put_at(line, m, with_vat ? "Myynti" : "Myynti ialv");
    put_money(line, m + 11, sales);
    put_at(line, m + 24, "Mk");
    put_at(line, m + 27, with_vat ? "Kate" : "Kate ialv");
    put_money(line, m + 38, margin);
    put_at(line, m + 51, "Mk");
    // The percentage is left out for zero sales and for sums beyond 32 bits, since margin_percent
    // is given int32_t values and a larger sum would be cut by the cast.
    if (sales != 0 && sales >= INT32_MIN && sales <= INT32_MAX && margin >= INT32_MIN &&
        margin <= INT32_MAX) {
        put_money(line, m + 54,
                  margin_percent(static_cast<int32_t>(sales), static_cast<int32_t>(margin)),
                  "####@##");
        put_at(line, m + 62, "%");
    }
    print_line(line);
}

// The seller's sales of the day (type 1 headers of the seller's first
// character), added to the seller's and the all-sellers' records once a run.
void sum_seller_sales(summary_run& run, const char* seller, int64_t sums[4])
{
    sums[0] = sums[1] = sums[2] = sums[3] = 0;
    // Walks the sale headers of the day that print_summary_day made the owner of PVM_MYY.
    for (int16_t st = engine::findfm(tq1db::PVM_MYY, TQ8_DB_KASSA); st == engine::DONE;
         st = engine::findnm(tq1db::PVM_MYY, TQ8_DB_KASSA)) {
        myy h{};
        engine::recread(&h, TQ8_DB_KASSA);
        // Sellers are told apart by the first character alone, the same test by which print_blocks
        // splits its blocks.
        if (h.myynti_tapahtuma != tq1db::T_SALE || h.seller_code[0] != seller[0])
            continue;
        sums[0] += h.total;
        sums[1] += h.margin;
        sums[2] += h.net_total;
        sums[3] += h.net_margin;
    }
    // A seller whose lines are not all together gets more than one block. The sums are printed in
    // each of them but stored at the first, or the records would count the sales twice.
    if (!run.summed.insert(seller[0]).second)
        return;
    add_seller_totals(run.day, seller, sums[0], sums[1], sums[2], sums[3]);
    // The same sums also go to the record "99", which so gathers the sales of every seller that
    // got a block.
    add_seller_totals(run.day, "99", sums[0], sums[1], sums[2], sums[3]);
}

// Gives "" for a class not in the table. The comparison stops at the field's width, so a class
// that fills the field without an ending zero still matches.
const char* trade_word(const tuo& t)
{
    static const char* const words[][2] = {
        {"VKOT", "Vaihtokoneotto"}, {"VKMY", "Vaihtokonemyynti"}, {"KULJ", "Kuljetus"},
        {"TSII", "Tulonsiirto"},    {"VUOK", "Vuokraus"},         {"KULU", "Kulu"},
    };
    for (auto& w : words)
        if (std::strncmp(t.item_class, w[0], sizeof t.item_class) == 0)
            return w[1];
    return "";
}

void print_seller_documents(const char* seller)
{
    const int m = siv_prms.left_margin;
    print_line("");
    bool started = false;
    for (int16_t st = engine::findfm(tq1db::PVM_ERI, TQ8_DB_KASSA); st == engine::DONE;
         st = engine::findnm(tq1db::PVM_ERI, TQ8_DB_KASSA)) {
        tuo t{};
        engine::recread(&t, TQ8_DB_KASSA);
        if (t.seller_code[0] != seller[0])
            continue;
        // The heading waits for the first line of this seller, so a seller without such lines gets
        // no empty table.
        if (!started) {
            started = true;
            print_line("");
            char head[SIV_LINE] = "";
            put_at(head, m, "Tosite  koodi    kpl         mk");
            print_line(head);
            print_line("");
        }
        // Moves from the line to the sale header that owns it, because the number printed first is
        // the header's. The header must be read after this call and not before.
        engine::findco(tq1db::MYY_TUO, TQ8_DB_KASSA);
        myy h{};
        engine::recread(&h, TQ8_DB_KASSA);
        char line[SIV_LINE] = "";
        put_count(line, m, h.myynti_nro);
        put_at(line, m + 8, field_text(t.product_code, sizeof t.product_code).c_str());
        put_count(line, m + 15, t.quantity);
        put_money(line, m + 23, t.line_total);
        put_at(line, m + 35, trade_word(t));
        print_line(line);
    }
    siv_prms.current_line[0] = '\0';
}

void print_block_head(summary_run& run)
{
    const int m = siv_prms.left_margin;
    const char first[2] = {run.block.seller_code[0], '\0'};
    char line[SIV_LINE] = "";
    put_at(line, m, first);
    char name[32];
    // Without a name in the sellers' choices the block is headed by the character alone.
    if (chon_selitys(tq8.sellers, "*MYYJAT", first, name, 31) == 0)
        put_at(line, m + 3, name);
    print_line(line);
    print_line("");
    // One byte longer than the field, so the code ends in a zero even when it fills the field.
    char code[sizeof run.block.seller_code + 1] = {};
    std::memcpy(code, run.block.seller_code, sizeof run.block.seller_code);
    int64_t sums[4];
    sum_seller_sales(run, code, sums);
    print_seller_margin(1, sums[0], sums[1]);
    print_seller_margin(0, sums[2], sums[3]);
    // Summing the sales moved the current record to the sale headers; this puts it back on the
    // block's first line.
    engine::crset(&run.block_dba, TQ8_DB_KASSA);
    print_line("");
}

void print_product_line(const tuo& t)
{
    const int m = siv_prms.left_margin;
    char line[SIV_LINE] = "";
    put_at(line, m, field_text(t.product_code, sizeof t.product_code).c_str());
    put_at(line, m + 10, field_text(t.product_name, sizeof t.product_name).c_str());
    put_count(line, m + 41, t.quantity);
    put_money(line, m + 47, t.line_total);
    put_money(line, m + 59, t.line_margin);
    print_line(line);
}

void print_trade_ins(const tuo& block)
{
    const char first[2] = {block.seller_code[0], '\0'};
    print_seller_documents(first);
    print_line("");
}

bool esc_waiting()
{
    if (kit::key_waiting() != kit::K_ESC)
        return false;
    // Takes the waiting Esc out, or the next check would find the same key again. Other keys are
    // left waiting.
    kit::wait_key();
    return true;
}

// The code, name and seller stay those of the first line of the run; the sums grow. Quantities 2
// and 3 make one printed line of 5.
void add_to_run(tuo& block, const tuo& t)
{
    // The line layout is packed: its fields are set, never bound.
    block.quantity = plus(block.quantity, t.quantity);
    block.line_total = plus(block.line_total, t.line_total);
    block.line_margin = plus(block.line_margin, t.line_margin);
}

// The blocks of the day's lines; false when the user stopped it with Esc.
bool print_blocks(summary_run& run)
{
    bool started = false;
    for (int16_t st = engine::findfm(tq1db::PVM_TUO, TQ8_DB_KASSA); st == engine::DONE;
         st = engine::findnm(tq1db::PVM_TUO, TQ8_DB_KASSA)) {
        tuo t{};
        engine::recread(&t, TQ8_DB_KASSA);
        engine::DbAddr dba = 0;
        engine::crget(&dba, TQ8_DB_KASSA);
        // Lines whose product code starts with a backslash and whose quantity is 0 are passed
        // over: they neither print nor start a block.
        if (t.product_code[0] == '\\' && t.quantity == 0)
            continue;
        if (t.seller_code[0] != run.block.seller_code[0]) {
            // Closes the block before: its last product line is still held in run.block, then come
            // the trade-in lines and the page end. The first block has nothing before it to close.
            if (started) {
                print_product_line(run.block);
                print_trade_ins(run.block);
                siv_prms.function_code = SIV_FLUSH_HOLD;
                _p_siv1("", output_kind);
                siv_prms.function_code = SIV_END_PAGE;
                _p_siv1("", output_kind);
            }
            engine::crset(&dba, TQ8_DB_KASSA);
            engine::recread(&run.block, TQ8_DB_KASSA);
            run.block_dba = dba;
            print_block_head(run);
        } else {
            if (esc_waiting())
                return false;
            // Lines are merged with their neighbour only. The order A, A, B, A prints A with the
            // sum of two, then B, then A again.
            if (std::strncmp(t.product_code, run.block.product_code, sizeof t.product_code) == 0) {
                add_to_run(run.block, t);
            } else {
                print_product_line(run.block);
                run.block = t;
            }
        }
        started = true;
        if (esc_waiting())
            return false;
    }
    // A product line prints when the next one differs, so the last one is still waiting when the
    // lines run out.
    if (started)
        print_product_line(run.block);
    print_trade_ins(run.block);
    return true;
}

void summary_titles(const char* day_text)
{
    // report_titles comes first because it empties the title lines that the next two statements
    // fill.
    report_titles("MYYJÄYHDISTELMÄ", "TQ02");
    put_at(siv_prms.titles[1], siv_prms.row_length - 10, TQ8_VERSION);
    put_at(siv_prms.titles[3], siv_prms.left_margin, day_text);
}

void tell_not_stored(const char* day_text)
{
    char text[120];
    std::snprintf(text, sizeof text, "Päivän %s myyjäsummat: tietoja ei tallennettu. Paina <enter>",
                  day_text);
    show_notice(text);
}

}  // namespace

// Deletes by walking the date key. When the day itself is not found, the walk starts from the next
// key; earlier dates are passed over and the first later date ends it.
int clear_seller_totals(int32_t day)
{
    int16_t st = engine::keyfind(tq9db::TOTAL_DATE, &day, TQ8_DB_KUM);
    if (st != engine::DONE)
        st = engine::keynext(tq9db::TOTAL_DATE, TQ8_DB_KUM);
    while (st == engine::DONE) {
        seller_total_rec r{};
        engine::recread(&r, TQ8_DB_KUM);
        if (r.total_date > day)
            break;
        if (r.total_date == day)
            engine::disdel(TQ8_DB_KUM);
        st = engine::keynext(tq9db::TOTAL_DATE, TQ8_DB_KUM);
    }
    return 1;
}

// Adds to what is stored, so a day must be cleared with clear_seller_totals before it is summed
// again, or its figures double. With 1000 stored, a total of 250 leaves 1250.
int add_seller_totals(int32_t day, const char* seller, int64_t total, int64_t margin,
                      int64_t net_total, int64_t net_margin)
{
#pragma pack(push, 1)
    // The key is compared as bytes in this layout: four for the code, then the day. It starts as
    // zeros, so a short code is padded the same way each time; the code is cut to three
    // characters.
    struct {
        char code[4];
        int32_t day;
    } key{};
#pragma pack(pop)
    copy_max(key.code, seller, sizeof key.code - 1);
    key.day = day;
    seller_total_rec r{};
    r.total_date = day;
    std::memcpy(r.seller_code, key.code, sizeof r.seller_code);
    const bool found = engine::keyfind(tq9db::SELLER_DAY, &key, TQ8_DB_KUM) == engine::DONE;
    // The stored record replaces the prepared one. A new record keeps the zero sums set above and
    // so starts from the amounts added.
    if (found)
        engine::recread(&r, TQ8_DB_KUM);
    add_sum(r.total, total);
    add_sum(r.margin, margin);
    add_sum(r.net_total, net_total);
    add_sum(r.net_margin, net_margin);
    if (found)
        engine::recwrite(&r, TQ8_DB_KUM);
    else
        engine::fillnew(tq9db::SELLER_TOTAL_REC, &r, TQ8_DB_KUM);
    return 0;
}

int print_summary_day(const char* list, const char* period, const char* device,
                      const char* day_text)
{
    summary_run run;
    if (date_to_long(day_text, &run.day, "DD.MM.YYYY") != 1 ||
        engine::keyfind(tq1db::KASSAPAIVA, &run.day, TQ8_DB_KASSA) != engine::DONE) {
        char text[80];
        std::snprintf(text, sizeof text, "Kassapäivä %s ei löydy ", day_text);
        show_notice(text);
        return STATEMENT_SKIPPED;
    }
    // The set-up runs while summary_continues is 0. Its address goes to walk_cash_days, so within
    // a range the later days can go on with the same output.
    if (summary_continues == 0 && kassa_prms(list, period, device, tq8.choices, &output_kind) != 0)
        return STATEMENT_NO_OUTPUT;
    if (!start_report())
        return STATEMENT_NO_OUTPUT;
    summary_titles(day_text);
    del_tmp();

    // The day's totals are replaced whole or not at all.
    dd_tx_begin("myyjayhd");
    clear_seller_totals(run.day);
    // The cash day must be the current record when setor runs, since setor makes that record the
    // owner of each set. Without this the walks below would not be over this day's records.
    engine::keyfind(tq1db::KASSAPAIVA, &run.day, TQ8_DB_KASSA);
    for (int32_t set : {tq1db::PVM_TUO, tq1db::PVM_MYY, tq1db::PVM_ERI})
        engine::setor(set, TQ8_DB_KASSA);
    bool finished = true;
    // A day without lines prints no blocks but still ends its transaction, so the totals stored
    // earlier for it are gone.
    if (engine::findfm(tq1db::PVM_TUO, TQ8_DB_KASSA) != engine::DONE) {
        char text[80];
        std::snprintf(text, sizeof text, "%sEi tapahtumia halutulle päivälle!", "TQ085: ");
        show_notice(text);
        finished = false;
    } else if (!print_blocks(run)) {
        // Esc brings back the totals deleted above along with dropping the new ones. The output is
        // closed without showing the last page.
        engine::tx_abort();
        finish_report(false);
        tell_not_stored(day_text);
        return STATEMENT_SKIPPED;
    }
    bool committed = false;
    engine::tx_end(&committed);
    // Comes after tx_end, so the transaction is not held open while the user looks at the last
    // page.
    finish_report(finished);
    if (!committed && engine::commit_unknown())
        dd_commit_unknown(("päivän " + std::string(day_text) + " myyjäsummat").c_str());
    if (!committed)
        tell_not_stored(day_text);
    return STATEMENT_PRINTED;
}

// The end date is not used, and the result is 0 even when the day was not printed.
int seller_summary_day(int, const char* list, const char* period, const char* device,
                       const char* start_text, const char*)
{
    print_summary_day(list, period, device, start_text);
    return 0;
}

int seller_summary_range(int, const char* list, const char* period, const char* device,
                         const char* start_text, const char* end_text)
{
    return walk_cash_days(device, start_text, end_text, &summary_continues,
                          [&](const char* day_text) -> int {
                              // Esc between two days gives the same answer as an output that did
                              // not open; Esc inside a day gives STATEMENT_SKIPPED from
                              // print_summary_day.
                              if (esc_waiting())
                                  return STATEMENT_NO_OUTPUT;
                              return print_summary_day(list, period, device, day_text);
                          });
}
