// The cash statement KASSALASKELMA of one cash day: the totals, the output,
// the title, the statement lines with the figures derived from the method
// sums, the stored cumulative cash record, the check and the document list.
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/siv.h"
#include "common/strings.h"
#include "common/views.h"
#include "databases/tq1db.h"
#include "databases/tqXdb.h"
#include "engine/db.h"
#include "reports/statement.h"
#include "reports/tq8.h"

namespace {

// Turns the counted sums of one cash day into the printed statement and the stored record.
// print_statement_day finds the day, empties the scratch sums, counts the day and only then opens
// the output, so a day that cannot be counted leaves no started report. statement_lines both
// prints and computes: it fills the derived fields of the shared kum_kassa on the way down and
// stores the record at its end. The closing lines then check that same working record and add the
// document list.
bool group_begins(const kl& r, const char* prefix)
{
    return std::strncmp(r.group_code, prefix, std::strlen(prefix)) == 0;
}

bool group_is(const kl& r, const char* group)
{
    // The group is 8 bytes without a terminator when it fills them.
    return field_text(r.group_code, sizeof r.group_code) == group;
}

// Bounded by the field size, since a code that fills its field has no terminator.
bool method_is(const kl& r, const char* code)
{
    return std::strncmp(r.kl_mtapa, code, sizeof r.kl_mtapa) == 0;
}

// Every kl in the order of the group key.
std::vector<kl> method_sums()
{
    // Copied out once because the statement goes through the sums several times, in the same group
    // order each time.
    std::vector<kl> all;
    for (int16_t st = engine::keyfirst(tqXdb::GROUP_CODE, TQ8_DB_TMP); st == engine::DONE;
         st = engine::keynext(tqXdb::GROUP_CODE, TQ8_DB_TMP)) {
        kl r{};
        engine::recread(&r, TQ8_DB_TMP);
        all.push_back(r);
    }
    return all;
}

void method_line(const kl& r, int rule_after)
{
    char name[sizeof r.method_name + 1] = {};
    copy_field(name, sizeof name, r.method_name, sizeof r.method_name);
    format_statement_line(0, rule_after, 1, name, r.kl_amount, r.kl_count);
}

// The first kl of a group (as the group key finds it), printed.
void special_group(const std::vector<kl>& sums, const char* group, bool card)
{
    for (const kl& r : sums) {
        if (!group_is(r, group))
            continue;
        method_line(r, 1);
        // A card group counts twice on purpose of the record's layout: in the card sum and in the
        // sum of special groups.
        if (card)
            add_sum(kum_kassa.kortti_mk, r.kl_amount);
        add_sum(kum_kassa.special_groups_mk, r.kl_amount);
        // Later records of the same group are neither printed nor summed.
        return;
    }
}

void title_lines(const char* day_text)
{
    // Comes first, because it empties the title lines that the rest of the function fills.
    report_titles("KASSALASKELMA", "TQ01");
    put_at(siv_prms.titles[1], siv_prms.row_length - 10, TQ8_VERSION);
    std::strcpy(siv_prms.titles[2], "    ");
    put_at(siv_prms.titles[3], 45, day_text);
}

// The statement lines; the day's record is stored after the VAT line.
bool statement_lines(int32_t day)
{
    KumKassaLask& k = kum_kassa;
    format_statement_line(0, 0, 0, "Ensimmäinen tosite", k.first_voucher, 0);
    format_statement_line(0, 0, 0, "Viimeinen   tosite", k.last_voucher, 0);
    format_statement_line(1, 1, 0, "Tapahtumien lkm   ", k.voucher_count, 0);
    format_statement_line(0, 0, 1, "Käteistä", k.kateinen_mk, k.kateinen_kpl);

    const std::vector<kl> sums = method_sums();
    // The amount to the bank starts from cash and grows by each method in the "01" groups: 1000 in
    // cash and 250 in such methods make 1250.
    k.pankkiin_mk = k.kateinen_mk;
    k.pankkiin_kpl = k.kateinen_kpl;
    for (const kl& r : sums) {
        if (group_begins(r, "01")) {
            method_line(r, 0);
            add_sum(k.pankkiin_mk, r.kl_amount);
            add_sum(k.pankkiin_kpl, r.kl_count);
        }
        // Tested apart from the group above, so one record may count both there and in one of
        // these sums. Nothing is printed for them here.
        if (method_is(r, "PANK"))
            add_sum(k.kortti_mk, r.kl_amount);
        else if (method_is(r, "LAHJ"))
            add_sum(k.lahjak_maksut_mk, r.kl_amount);
        else if (method_is(r, "SHEK"))
            add_sum(k.kateinen_shekit_mk, r.kl_amount);
    }
    k.kateisvarat_mk = k.pankkiin_mk;
    // The bank amount plus the opening float: 1250 and a float of 500 give 1750. add_sum holds the
    // result at the 32-bit limit instead of letting it wrap.
    add_sum(k.kateisvarat_mk, k.opening_float);
    format_statement_line(1, 0, 1, "Viedään pankkiin ", k.pankkiin_mk, k.pankkiin_kpl);
    format_statement_line(0, 0, 1, "Pohjakassa       ", k.opening_float, 1);
    // The float counts as one item, as on its own line, and the count is widened before the 1 is
    // added so that it cannot overflow.
    format_statement_line(1, 1, 1, "Käteisvarat      ", k.kateisvarat_mk,
                          static_cast<int64_t>(k.pankkiin_kpl) + 1);

    special_group(sums, "02990", true);
    special_group(sums, "03990", false);
    for (const kl& r : sums) {
        if (group_begins(r, "04")) {
            method_line(r, 0);
            add_sum(k.luotto_mk, r.kl_amount);
            add_sum(k.luotto_kpl, r.kl_count);
        }
    }
    // The rule above is drawn only when credit sales are positive.
    format_statement_line(k.luotto_mk > 0, 1, 1, "Luottomyynti ", k.luotto_mk, k.luotto_kpl);
    format_statement_line(0, 0, 1, "Suoritukset kassaan", k.suoritukset_mk, k.suoritukset_kpl);
    format_statement_line(0, 0, 1, "Kassasta maksut    ", k.otot_mk, k.otot_kpl);
    format_statement_line(0, 0, 1, "Lahjakorttimyynti  ", k.lahjak_myynti_mk, k.lahjak_myynti_kpl);
    print_line("");
    k.myynti_mk = k.netto_myy_mk;
    // Net sales less both trade-in figures, so that the three lines below add up to the net line:
    // 10000 - 1500 - 2000 leaves 6500. Widening before the minus sign keeps the negation from
    // overflowing.
    add_sum(k.myynti_mk, -static_cast<int64_t>(k.vk_ostot_mk) - k.vk_myynti_mk);
    format_statement_line(0, 0, 1, "Myynti             ", k.myynti_mk,
                          static_cast<int64_t>(k.netto_myy_kpl) - k.vk_ostot_kpl - k.vk_myynti_kpl);
    format_statement_line(0, 0, 1, "Vaihtokonemyynti   ", k.vk_myynti_mk, k.vk_myynti_kpl);
    format_statement_line(0, 0, 1, "Vaihtokoneostot    ", k.vk_ostot_mk, k.vk_ostot_kpl);
    format_statement_line(1, 1, 1, "Päivän nettomyynti ", k.netto_myy_mk, k.netto_myy_kpl);
    print_line("");
    format_statement_line(0, 1, 1, "ALV myynnistä      ", k.alv_mk, k.alv_kpl);
    // Storing has to wait until the derived fields above are complete. A failed write is only
    // reported back, and the printout goes on.
    return talleta_recKumKassal(day) == 1;
}

void closing_lines(int32_t day)
{
    print_line("");
    print_line("");
    char line[SIV_LINE] = "";
    put_at(line, siv_prms.left_margin, "Kassalaatikkoon jäi .........  mk.");
    print_line(line);
    // Turns the result round: the check gives 1 for a balanced record, while the footer takes 0
    // for the signature line. It reads the working record, so it also runs when storing failed.
    int16_t failed = sis_tark_kumkassalask(&kum_kassa) == 1 ? 0 : 1;
    print_check_footer(failed);
    print_document_list(day);
}

// The format must hold exactly one %s, for the day; longer texts are cut to the buffer.
void tell(const char* format, const char* day_text)
{
    char text[120];
    std::snprintf(text, sizeof text, format, day_text);
    show_notice(text);
}

}  // namespace

int print_statement_day(const char* list, const char* period, const char* device,
                        const char* day_text)
{
    int32_t day = 0;
    // The key is searched only when the date could be read, and both failures give the same
    // notice.
    if (date_to_long(day_text, &day, "DD.MM.YYYY") != 1 ||
        engine::keyfind(tq1db::KASSAPAIVA, &day, TQ8_DB_KASSA) != engine::DONE) {
        tell("Kassapäivä %s ei löydy ", day_text);
        return STATEMENT_SKIPPED;
    }
    // The scratch sums are emptied first, because the method sums are added to whatever is already
    // there and would otherwise include the previous day's.
    if (del_tmp() != 0 || laske_kassa(day) != 0) {
        tell("Kassalaskelma %s: summia ei saatu laskettua. Paina <enter>", day_text);
        return STATEMENT_SKIPPED;
    }
    if (laske_tuotteet(day) == 1)
        return STATEMENT_SKIPPED;
    // Only the first day of a range prepares the output; while statement_continues is set, later
    // days go on with the same one.
    if (statement_continues == 0 &&
        kassa_prms(list, period, device, tq8.choices, &output_kind) != 0)
        return STATEMENT_NO_OUTPUT;

    if (!start_report())
        return STATEMENT_NO_OUTPUT;
    title_lines(day_text);
    bool stored = statement_lines(day);
    closing_lines(day);
    finish_report();
    // Told after the report is finished, so the notice does not come in the middle of the
    // printout. The day still counts as printed.
    if (!stored)
        tell("Kassalaskelma %s: tietoja ei tallennettu. Paina <enter>", day_text);
    return STATEMENT_PRINTED;
}

int cash_statement_day(int, const char* list, const char* period, const char* device,
                       const char* day_text, const char*)
{
    // The outcome is dropped: a skipped day and a refused output both end as 0 for the dialog.
    print_statement_day(list, period, device, day_text);
    return 0;
}
