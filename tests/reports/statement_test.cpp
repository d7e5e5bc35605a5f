// The cash statement: the rich day's figures against a table reckoned by
// hand, its printout against a golden file, the stored record, the balance
// check with its log, empty and missing days, Esc, and a month of days.
#include "tests/reports/report_fixture.h"

#include <filesystem>

#include "common/strings.h"
#include "databases/tqXdb.h"
#include "tests/support/fault_vfs.h"

namespace tq8test {
namespace {

// Cash days are yyyymmdd numbers in the records, while the statement calls take the same day as
// text: 19960304 is "04.03.1996".
constexpr int32_t RICH_DAY = 19960304;
constexpr int32_t SMALL_DAY = 19960306;

// The rich day reckoned by hand from the fixture's comments: headers
// 40-46 and 49-51 count, 47 (voided) and 48 (its copy) do not.
KumKassaLask rich_day_by_hand()
{
    // Starts from zeros, so a figure not set below, such as special_groups_mk, is expected to be
    // 0.
    KumKassaLask k{};
    k.kum_kl_key = RICH_DAY;
    k.first_voucher = 40;
    k.last_voucher = 51;
    // 51 - 40 + 1: the count covers the whole run of numbers, 47 and 48 included, though they are
    // in none of the sums.
    k.voucher_count = 12;
    // received - change of 40, 42, 44, 49, 50 (12374) + cash in and out (6000)
    k.kateinen_mk = 18374;
    k.kateinen_kpl = 7;  // 40, 42, 44, 49, 50 with cash in slot 1; 45, 46
    // + bank cards (group 01100): 41 4590, 42 3000, 51 15000
    k.pankkiin_mk = 40964;
    k.pankkiin_kpl = 10;
    k.opening_float = 50000;
    k.kateisvarat_mk = 90964;
    // credit card 5000 (42), invoice 15000 (43), gift card taken 2000 (50)
    k.luotto_mk = 22000;
    k.luotto_kpl = 3;
    // 49964 + 5000 (trade-in bought) - 20000 (trade-in sold)
    k.myynti_mk = 34964;
    k.otot_mk = 6000;
    k.otot_kpl = 2;
    k.suoritukset_mk = 5000;
    k.suoritukset_kpl = 1;
    k.vk_ostot_mk = -5000;
    k.vk_ostot_kpl = 1;
    k.vk_myynti_mk = 20000;
    k.vk_myynti_kpl = 1;
    k.lahjak_myynti_mk = 2000;
    k.lahjak_myynti_kpl = 1;
    k.kortti_mk = 22590;
    k.lahjak_maksut_mk = 2000;
    k.kateinen_shekit_mk = 12374;
    // 1250 + 4590 + 10000 + 15000 + 2624 + 3500 + 15000, less the gift card
    k.netto_myy_mk = 49964;
    k.netto_myy_kpl = 7;
    // 225 + 828 + 1803 + 2705 + 112 + 631 + 2705; not the payment of 44
    k.alv_mk = 9009;
    k.alv_kpl = 7;
    return k;
}

// Turns the record into text, so that one EXPECT_EQ compares the figures and a failure shows them
// side by side. It reads 31 int32_t in a row from the key on, so the fields have to stay adjacent
// and of that type, and a figure added behind them needs the bound raised.
std::string fields_of(const KumKassaLask& k)
{
    std::string out;
    const int32_t* f = &k.kum_kl_key;
    for (int i = 0; i <= 30; ++i)
        out += std::to_string(f[i]) + (i % 10 == 9 ? "\n" : " ");
    return out;
}

// The defaulted == takes all five members, and comparing two vectors of these also checks the
// order of the methods.
struct MethodSum {
    std::string method, group, name;
    int32_t amount, count;
    bool operator==(const MethodSum&) const = default;
};

std::vector<MethodSum> method_sums_by_group()
{
    std::vector<MethodSum> out;
    for (int16_t st = engine::keyfirst(tqXdb::GROUP_CODE, TQ8_DB_TMP); st == engine::DONE;
         st = engine::keynext(tqXdb::GROUP_CODE, TQ8_DB_TMP)) {
        kl r{};
        engine::recread(&r, TQ8_DB_TMP);
        out.push_back({field_text(r.kl_mtapa, sizeof r.kl_mtapa),
                       field_text(r.group_code, sizeof r.group_code),
                       field_text(r.method_name, sizeof r.method_name), r.kl_amount, r.kl_count});
    }
    return out;
}

// The whole line of a text that holds `part`.
std::string line_with(const std::string& text, const std::string& part)
{
    // Takes the first match only. rfind finds the line break before it, or none on the first line;
    // without a break after it the count is huge and substr stops at the end of the text.
    size_t at = text.find(part);
    if (at == std::string::npos)
        return "";
    size_t begin = text.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(begin, text.find('\n', at) - begin);
}

class Statement : public Reports {
 protected:
    // The statement of a day into a new file; the file's text.
    std::string statement(const char* day, const char* file = "kassa.txt")
    {
        // Queued before the call, as the prompt for it comes up inside. The check of keys_left
        // then shows that the name was taken.
        file_name(file);
        EXPECT_EQ(cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO", day, day), 0);
        EXPECT_EQ(kit::test::keys_left(), 0);
        return slurp(file);
    }
};

// Runs the steps one by one instead of through cash_statement_day, to see kum_kassa after the
// walks and before printing completes it.
TEST_F(Statement, RichDayTotalsAgreeWithTheHandReckoning)
{
    prepare();
    ASSERT_EQ(del_tmp(), 0);
    ASSERT_EQ(laske_kassa(RICH_DAY), 0);
    ASSERT_EQ(laske_tuotteet(RICH_DAY), 0);
    // The figures of the walks; the rest come while printing.
    KumKassaLask want = rich_day_by_hand();
    want.kum_kl_key = 0;
    want.pankkiin_mk = want.pankkiin_kpl = want.kateisvarat_mk = 0;
    want.luotto_mk = want.luotto_kpl = want.myynti_mk = 0;
    want.kortti_mk = want.lahjak_maksut_mk = 0;
    EXPECT_EQ(fields_of(kum_kassa), fields_of(want));
    // Slots 2 and 3 by method, in the order of the group key.
    std::vector<MethodSum> want_sums = {
        {"PANK", "01100", "Pankkikortti", 22590, 3},
        {"LASK", "04100", "Lasku 14 pv netto", 15000, 1},
        {"LUOT", "04200", "Luottokortti", 5000, 1},
        {"LAHJ", "04900", "Lahjakortti", 2000, 1},
    };
    // The three 04 groups make up the later luotto_mk, 15000 + 5000 + 2000 = 22000, and the bank
    // cards kortti_mk. Cash in slot 1 has no row here: its 12374 is already in kateinen_shekit_mk.
    EXPECT_EQ(method_sums_by_group(), want_sums);
}

TEST_F(Statement, RichDayPrintsAsGoldenAndStoresItsBalancedRecord)
{
    prepare();
    std::string text = statement("04.03.1996");
    EXPECT_TRUE(tqtest::matches_golden("kassalaskelma_04031996.txt", text));
    KumKassaLask k{};
    ASSERT_TRUE(stored(RICH_DAY, &k));
    EXPECT_EQ(fields_of(k), fields_of(rich_day_by_hand()));
    // 40964 + 22000 = 62964 on one side; 5000 for the payment, 6000 cash in and out, 2000 for the
    // gift card sold and 49964 of sales on the other.
    EXPECT_EQ(kumkassa_difference(k), 0);
    EXPECT_NE(text.find("Tarkastettu  ..../...."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(KUMKASSA_LOG));
    // The till's own figures: what went to the bank and what was sold.
    EXPECT_EQ(k.pankkiin_mk + k.luotto_mk, 18374 + 22590 + 22000);
}

TEST_F(Statement, SecondStatementReplacesTheDaysRecord)
{
    prepare();
    statement("04.03.1996");
    // The cash put in is corrected before the day is reported again.
    int32_t voucher = 45, total = 12000;
    ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &voucher, TQ8_DB_KASSA), 0);
    ASSERT_EQ(engine::crwrite(tq1db::TOTAL, &total, TQ8_DB_KASSA), 0);
    statement("04.03.1996", "kassa2.txt");
    // Still one record for the day: the second statement replaces the first one's and does not add
    // to it.
    EXPECT_EQ(count_records(tq9db::KUM_KL_KEY, TQ8_DB_KUM), 1);
    KumKassaLask k{};
    ASSERT_TRUE(stored(RICH_DAY, &k));
    // Cash put in rises from 10000 to 12000, so otot_mk goes from 6000 to 8000, and the cash and
    // bank figures rise by the same 2000. The difference takes otot_mk off pankkiin_mk, so it
    // stays 0.
    EXPECT_EQ(k.otot_mk, 8000);
    EXPECT_EQ(k.kateinen_mk, 20374);
    EXPECT_EQ(k.pankkiin_mk, 42964);
    EXPECT_EQ(kumkassa_difference(k), 0);
}

TEST_F(Statement, RecordThatDoesNotBalanceIsShownAndLogged)
{
    // A method the shop's lists do not know has its code as its group and
    // falls in no figure of the check.
    add("tq1db",
        "mpv dba=d kassapaiva=19960312 first_voucher=90 last_voucher=90 @connect=sys_pvm_3:0\n"
        "myy myynti_nro=90 myynti_tapahtuma=1 cash_day=19960312 seller_code=\"1\" "
        "slot[1].method_code=\"XYZ\" slot[1].amount=2000 total=2000 net_total=1639 "
        "@connect=PVM_MYY:d\n");
    prepare();
    std::string window;
    file_name("kassa.txt");
    // The callback runs while the window waits, before the Enter queued behind it closes the
    // window. Waits are met in queue order, so the file name, asked for first, is queued first.
    kit::test::at_wait([&] { window = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    // The sale counts 2000 in netto_myy_mk but its payment is in no sum of the check, so the
    // difference is 0 - 2000, shown as -20,00.
    EXPECT_EQ(cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO", "12.03.1996", ""), 0);
    std::string text = slurp("kassa.txt");
    // (the window shows its text without the trailing blank)
    EXPECT_EQ(window, "Havaittu virhe kumkassalask. 19960312 sis. tarkastuksessa, erotus=-20,00");
    EXPECT_EQ(text.find("XYZ"), std::string::npos) << "a method of no group is not printed";
    EXPECT_NE(
        text.find(kit::to_utf8("        Havaittu virheitä, ilmoita ohjelman toimittajalle\n")),
        std::string::npos);
    EXPECT_TRUE(tqtest::matches_golden("KUMKASSA.LOG", slurp(KUMKASSA_LOG)));
    EXPECT_GE(kit::test::beeps(), 1);
}

TEST_F(Statement, LogEntryIsAppendedByteForByteAndAMissingLogIsSkipped)
{
    prepare();
    KumKassaLask k{};
    k.kum_kl_key = RICH_DAY;
    k.pankkiin_mk = 2000;
    // Listed in the entry but not counted: the difference stays 2000, not 2700 or 1300.
    k.lahjak_maksut_mk = 700;
    std::string shown;
    kit::test::at_wait([&] { shown = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(sis_tark_kumkassalask(&k), 0);
    EXPECT_EQ(shown, "Havaittu virhe kumkassalask. 19960304 sis. tarkastuksessa, erotus=20,00");
    const std::string entry =
        "\n--------------------------------- Mon Apr 10 16:13:14 1995\n"
        "sis_tark_kumkassalask\n"
        "recpKumKassaLask->kum_kl_key 19960304 \n"
        "\n"
        "  recpKumKassaLask->luotto_mk 0 \n"
        "+ recpKumKassaLask->pankkiin_mk 2000 \n"
        "+- recpKumKassaLask->lahjak_maksut_mk 700 \n"
        "- recpKumKassaLask->suoritukset_mk 0 \n"
        "- recpKumKassaLask->otot_mk 0 \n"
        "- recpKumKassaLask->netto_myy_mk 0 \n"
        " != 0L vaan 2000 \n"
        "\n";
    EXPECT_EQ(slurp(KUMKASSA_LOG), entry);

    // A log that cannot be opened: the window still, no entry, no crash.
    std::filesystem::remove(KUMKASSA_LOG);
    // A directory of that name makes the open fail whatever rights the test runs with.
    std::filesystem::create_directory(KUMKASSA_LOG);
    kit::test::at_wait([&] { shown = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    // Emptied so that the text of the first window cannot pass for that of the second.
    shown.clear();
    EXPECT_EQ(sis_tark_kumkassalask(&k), 0);
    EXPECT_NE(shown.find("erotus=20,00"), std::string::npos);
}

// Needs no shop, as the check is arithmetic on one record. Together the cases pin it down as
// pankkiin_mk + luotto_mk + special_groups_mk, less netto_myy_mk, lahjak_myynti_mk, otot_mk and
// suoritukset_mk.
TEST(BalanceCheck, WhatCountsInTheDifference)
{
    struct Case {
        const char* what;
        KumKassaLask rec;
        int64_t difference;
    };
    auto rec = [](auto set) {
        KumKassaLask k{};
        set(k);
        return k;
    };
    const Case cases[] = {
        {"gift card sold for cash", rec([](KumKassaLask& k) {
             k.pankkiin_mk = 2000;
             k.lahjak_myynti_mk = 2000;
         }),
         0},
        {"paid with a gift card taken as credit", rec([](KumKassaLask& k) {
             // lahjak_maksut_mk has to stay out: the 5000 in luotto_mk already covers the 5000
             // sold, and adding it would leave 5000 over.
             k.netto_myy_mk = 5000;
             k.luotto_mk = 5000;
             k.lahjak_maksut_mk = 5000;
         }),
         0},
        {"groups 02990 and 03990", rec([](KumKassaLask& k) {
             // The 3000 already holds the card's 1000, so kortti_mk is not added again.
             k.netto_myy_mk = 3000;
             k.special_groups_mk = 3000;
             k.kortti_mk = 1000;
         }),
         0},
        {"cash put in and taken out, a payment", rec([](KumKassaLask& k) {
             k.pankkiin_mk = 11000;
             k.otot_mk = 6000;
             k.suoritukset_mk = 5000;
         }),
         0},
        {"money missing", rec([](KumKassaLask& k) { k.netto_myy_mk = 100; }), -100},
        {"32-bit ends do not wrap", rec([](KumKassaLask& k) {
             // 2147483647 + 2147483648 = 4294967295 needs 64 bits; wrapped to 32 it would come out
             // as -1.
             k.pankkiin_mk = INT32_MAX;
             k.netto_myy_mk = INT32_MIN;
         }),
         int64_t{INT32_MAX} - INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kumkassa_difference(c.rec), c.difference) << c.what;
}

TEST_F(Statement, GroupsTwoNineNineZeroAndThreeNineNineZeroBalance)
{
    // A card and a cheque method of the special groups, kept in tq7db.
    add("tq7db",
        "payment_method_rec mtapakoodi=\"KORT\" method_name=\"Muu kortti\" group_code=\"02990\" "
        "order_no=6\n"
        "payment_method_rec mtapakoodi=\"SHEK\" method_name=\"Shekki\" group_code=\"03990\" "
        "order_no=7\n");
    add("tq1db",
        "mpv dba=d kassapaiva=19960320 first_voucher=60 last_voucher=61 opening_float=10000 "
        "@connect=sys_pvm_3:0\n"
        "myy myynti_nro=60 myynti_tapahtuma=1 cash_day=19960320 seller_code=\"1\" "
        "slot[1].method_code=\"KORT\" slot[1].amount=1000 total=1000 net_total=820 "
        "@connect=PVM_MYY:d\n"
        "myy myynti_nro=61 myynti_tapahtuma=1 cash_day=19960320 seller_code=\"2\" "
        "slot[1].method_code=\"SHEK\" slot[1].amount=2000 total=2000 net_total=1639 "
        "@connect=PVM_MYY:d\n");
    prepare();
    std::string text = statement("20.03.1996");
    // Both amounts start at the same column: 8 + 10 + 32 and 8 + 6 + 36 are both 50.
    EXPECT_EQ(line_with(text, "Muu kortti"),
              "        Muu kortti" + std::string(32, ' ') + "10,00   1");
    EXPECT_EQ(line_with(text, "Shekki"), "        Shekki" + std::string(36, ' ') + "20,00   1");
    EXPECT_NE(text.find("Tarkastettu"), std::string::npos);
    KumKassaLask k{};
    ASSERT_TRUE(stored(19960320, &k));
    EXPECT_EQ(k.kortti_mk, 1000);
    EXPECT_EQ(k.kateinen_shekit_mk, 2000);
    // 1000 + 2000. This sum, not kortti_mk or kateinen_shekit_mk, is what balances the 3000 in
    // netto_myy_mk.
    EXPECT_EQ(k.special_groups_mk, 3000);
    EXPECT_EQ(kumkassa_difference(k), 0);
}

// A last voucher one below the first marks a day without vouchers: 53 - 54 + 1 = 0.
TEST_F(Statement, DayWithoutTransactionsPrintsZerosAndStoresThem)
{
    add("tq1db",
        "mpv kassapaiva=19960311 first_voucher=54 last_voucher=53 opening_float=30000 "
        "@connect=sys_pvm_3:0\n");
    prepare();
    std::string text = statement("11.03.1996");
    EXPECT_TRUE(tqtest::matches_golden("kassalaskelma_tyhja.txt", text));
    // Delays are counted in hundredths of a second, and this notice goes away by itself, without a
    // key.
    EXPECT_NE(std::find(kit::test::delays().begin(), kit::test::delays().end(), 150),
              kit::test::delays().end())
        << "Kassapäivälle ei tapahtumia... for 1.5 s";
    KumKassaLask k{};
    ASSERT_TRUE(stored(19960311, &k));
    EXPECT_EQ(k.voucher_count, 0);
    EXPECT_EQ(k.kateisvarat_mk, 30000);
    EXPECT_EQ(k.netto_myy_mk, 0);
}

TEST_F(Statement, DateThatIsNoCashDayIsRefusedAndNothingIsStored)
{
    prepare();
    std::string notice;
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    // A refused day returns 0 as well, so the notice, the missing record and the missing file are
    // what show it. No file name is queued, as the day is looked up before the file is asked for.
    EXPECT_EQ(cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO", "05.03.1996", ""), 0);
    EXPECT_EQ(notice, "Kassapäivä 05.03.1996 ei löydy");
    EXPECT_EQ(count_records(tq9db::KUM_KL_KEY, TQ8_DB_KUM), 0);
    EXPECT_FALSE(std::filesystem::exists("kassa.txt"));
}

TEST_F(Statement, EscDuringTheWalkAbandonsTheDay)
{
    prepare();
    kit::test::key(kit::K_ESC);  // pressed while the lines are counted
    EXPECT_EQ(cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO", "04.03.1996", ""), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(count_records(tq9db::KUM_KL_KEY, TQ8_DB_KUM), 0);
    EXPECT_FALSE(std::filesystem::exists("kassa.txt"));
}

// Esc typed while the lines are walked stops the walk at the next line.
TEST_F(Statement, EscTypedDuringTheWalkStopsItAtTheNextLine)
{
    prepare();
    // The key arrives after the third poll, so the fourth is the one that sees it: 4 polls in all.
    // More would mean that the walk went on after Esc.
    kit::test::key_after_polls(3, kit::K_ESC);
    const int before = kit::test::polls();
    EXPECT_EQ(cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO", "04.03.1996", ""), 0);
    EXPECT_EQ(kit::test::polls() - before, 4);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(count_records(tq9db::KUM_KL_KEY, TQ8_DB_KUM), 0);
    EXPECT_FALSE(std::filesystem::exists("kassa.txt"));
}

TEST_F(Statement, FailedWriteOfTheMethodSumsAbandonsTheDayAndSaysSo)
{
    // Comes before prepare(), because a database opened earlier would keep the plain VFS and the
    // fault would not reach it.
    faultvfs::install();
    prepare();
    // The scratch database is empty: the first write is the day's sums.
    faultvfs::faults() = {};
    // Set only now, or a write made by prepare() could use it up. With 1 the very next write or
    // sync fails.
    faultvfs::faults().countdown = 1;
    // Two windows come in a row, the engine's own error and then the statement's notice, and each
    // needs its own callback and Enter.
    std::string engine_window, notice;
    kit::test::at_wait([&] { engine_window = screen_text(); });
    kit::test::key(kit::K_ENTER);
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO", "06.03.1996", ""), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_TRUE(faultvfs::faults().fired);
    EXPECT_NE(engine_window.find("database error"), std::string::npos) << engine_window;
    EXPECT_EQ(notice, "Kassalaskelma 06.03.1996: summia ei saatu laskettua. Paina <enter>");
    EXPECT_EQ(count_records(tq9db::KUM_KL_KEY, TQ8_DB_KUM), 0);
    EXPECT_EQ(count_records(tqXdb::KL_MTAPA, TQ8_DB_TMP), 0);
    EXPECT_FALSE(std::filesystem::exists("kassa.txt"));
}

// ---- a month of days

class Month : public Statement {
 protected:
    // Reads kuu.txt after the run, so a caller that expects output queues that name first.
    // statement_continues and siv_prms.open_code have to be 0 again however the range ended, or
    // the next statement would start with what this one left.
    std::string range(const char* start, const char* end)
    {
        EXPECT_EQ(cash_statement_range(0, "KASSALAS", "KUUKAUSI", "TIEDOSTO", start, end), 0);
        EXPECT_EQ(kit::test::keys_left(), 0);
        EXPECT_EQ(statement_continues, 0);
        EXPECT_EQ(siv_prms.open_code, 0);
        return slurp("kuu.txt");
    }
};

TEST_F(Month, EveryCashDayFollowsOnTheSameFileAndAMissingDayIsPassed)
{
    prepare();
    std::string one = statement("04.03.1996", "4.txt");
    std::string two = statement("06.03.1996", "6.txt");
    file_name("kuu.txt");  // asked once, for the first day
    // Equal to the single days put end to end, so nothing is added between them or after the last.
    // The 5th is no cash day and is passed without a notice.
    EXPECT_EQ(range("01.03.1996", "31.03.1996"), one + two);
    EXPECT_EQ(count_records(tq9db::KUM_KL_KEY, TQ8_DB_KUM), 2);
}

TEST_F(Month, StartAfterTheLastCashDayPrintsNothing)
{
    prepare();
    range("07.03.1996", "31.03.1996");
    EXPECT_FALSE(std::filesystem::exists("kuu.txt"));
}

TEST_F(Month, OpenDayStopsTheRangeUnlessTheFlagLetsItGoOn)
{
    // Voucher 59 after 60 makes the day an empty one; sys_pvm_2 is the set of open days, sys_pvm_3
    // that of closed ones.
    add("tq1db",
        "mpv dba=o kassapaiva=19960305 first_voucher=60 last_voucher=59 opening_float=0 "
        "@connect=sys_pvm_2:0\n");
    prepare();
    std::string one = statement("04.03.1996", "4.txt");
    std::string open_day = statement("05.03.1996", "5.txt");
    std::string two = statement("06.03.1996", "6.txt");

    std::string notice;
    file_name("kuu.txt");
    // Queued after the file name, because the 4th asks for the file before the 5th brings up the
    // notice. Without the flag Enter stops the range too, and what the 4th printed stays.
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(range("01.03.1996", "31.03.1996"), one);
    EXPECT_EQ(notice, "Sulje ensin raportoitava kassapäivä 05.03.1996 (Esc=Keskeytä)");

    // With the flag any key but Esc prints the open day too.
    tq8.day_override_flag = 1;
    std::filesystem::remove("kuu.txt");
    file_name("kuu.txt");
    kit::test::at_wait([] {});
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(range("01.03.1996", "31.03.1996"), one + open_day + two);

    // Esc at the notice stops it even with the flag; a range starting on
    // the open day prints nothing.
    std::filesystem::remove("kuu.txt");
    kit::test::at_wait([] {});
    kit::test::key(kit::K_ESC);
    range("05.03.1996", "31.03.1996");
    EXPECT_FALSE(std::filesystem::exists("kuu.txt"));
}

// Only one Esc is queued, so giving up the prompt on the 4th has to end the whole range and not go
// on to the 6th. Nothing is stored either for a day whose file was refused.
TEST_F(Month, FilePromptGivenUpStopsTheRange)
{
    prepare();
    kit::test::at_wait([] {});
    kit::test::key(kit::K_ESC);
    range("01.03.1996", "31.03.1996");
    EXPECT_FALSE(std::filesystem::exists("kuu.txt"));
    EXPECT_EQ(count_records(tq9db::KUM_KL_KEY, TQ8_DB_KUM), 0);
}

}  // namespace
}  // namespace tq8test
