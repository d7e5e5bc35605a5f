// The seller summary with the seller totals it stores, Esc that leaves a
// day's totals as they were, and the two cumulative reports over the rich
// days, with and without sales targets.
#include "tests/reports/report_fixture.h"

#include <filesystem>
#include <map>

#include "reports/period_reports.h"
#include "tests/support/fault_vfs.h"

namespace tq8test {
namespace {

// Member order matters: the expected values and seller_totals() both fill it by position. The
// defaulted equality lets whole maps be compared in one EXPECT_EQ.
struct Totals {
    int32_t total, margin, net_total, net_margin;
    bool operator==(const Totals&) const = default;
};
using TotalsBySeller = std::map<std::string, Totals>;

// Found by the test library through the argument's type, so a failed comparison prints the four
// sums instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Totals& t)
{
    return o << t.total << "/" << t.margin << "/" << t.net_total << "/" << t.net_margin;
}

// Walks the whole SELLER_DAY key and keeps the records of the one day. The loop ends at the first
// status other than DONE, so a day with nothing stored gives an empty map.
TotalsBySeller seller_totals(int32_t day)
{
    TotalsBySeller out;
    for (int16_t st = engine::keyfirst(tq9db::SELLER_DAY, TQ8_DB_KUM); st == engine::DONE;
         st = engine::keynext(tq9db::SELLER_DAY, TQ8_DB_KUM)) {
        seller_total_rec r{};
        engine::recread(&r, TQ8_DB_KUM);
        if (r.total_date == day)
            out[r.seller_code] = {r.total, r.margin, r.net_total, r.net_margin};
    }
    return out;
}

// The sale headers (type 1) of 04.03.1996 by seller, reckoned by hand:
// 1: 40, 42, 49; 2: 41, 43, 50 (47 was voided, 48 is its copy); 3: 51.
const TotalsBySeller rich_day_sellers = {
    {"1", {13874, 3600, 11734, 2951}},
    {"2", {23090, 6790, 18926, 5566}},
    {"3", {15000, 3500, 12295, 2869}},
    {"99", {51964, 13890, 42955, 11386}},
};

class PeriodReports : public Reports {
 protected:
    using report = int (*)(int, const char*, const char*, const char*, const char*, const char*);
    // A report into a new file; the file's text.
    std::string run(report r, const char* list, const char* period, const char* start,
                    const char* end, const char* file)
    {
        // The answer must be queued before the report runs, because the call does not return until
        // its prompt has been served.
        file_name(file);
        EXPECT_EQ(r(0, list, period, "TIEDOSTO", start, end), 0);
        // A key left over would be taken by the next report's prompt in the same test.
        EXPECT_EQ(kit::test::keys_left(), 0);
        return slurp(file);
    }
    std::string summary(const char* day, const char* file = "myyjat.txt")
    {
        return run(seller_summary_day, "MYYJAYHD", "PÄIVÄ", day, day, file);
    }
    // Both rich days summed up and stated.
    void report_both_days()
    {
        // Each run gets a file name of its own, so every prompt takes the new-file path that
        // file_name() answers.
        summary("04.03.1996", "s4.txt");
        summary("06.03.1996", "s6.txt");
        run(cash_statement_day, "KASSALAS", "PÄIVÄ", "04.03.1996", "", "k4.txt");
        run(cash_statement_day, "KASSALAS", "PÄIVÄ", "06.03.1996", "", "k6.txt");
    }
};

TEST_F(PeriodReports, SellerSummaryPrintsAsGoldenAndStoresEachSellersTotals)
{
    prepare();
    std::string text = summary("04.03.1996");
    EXPECT_TRUE(tqtest::matches_golden("myyjayhdistelma_04031996.txt", text));
    // The "99" entry is the sum of the three sellers: 13874 + 23090 + 15000 = 51964.
    EXPECT_EQ(seller_totals(19960304), rich_day_sellers);
    // Printed again, the day's totals are replaced, not added to.
    summary("04.03.1996", "again.txt");
    // Adding instead of replacing would give seller 1 a total of 27748 here.
    EXPECT_EQ(seller_totals(19960304), rich_day_sellers);
}

TEST_F(PeriodReports, EscHalfWayLeavesTheDaysTotalsAsTheyWere)
{
    prepare();
    summary("04.03.1996");
    // A sale of seller 1 changes; the summary is then stopped with Esc.
    int32_t voucher = 40, total = 99900;
    // keyfind makes the sale the current record, and crwrite then changes a single field of it.
    ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &voucher, TQ8_DB_KASSA), 0);
    // Without this change a rerun would store the same sums again, and the last check could not
    // tell kept totals from rewritten ones.
    ASSERT_EQ(engine::crwrite(tq1db::TOTAL, &total, TQ8_DB_KASSA), 0);
    std::string notice;
    file_name("esc.txt");
    kit::test::key(kit::K_ESC);  // pressed while the blocks print
    // Queued between the two keys so that the notice is read while it is on the screen, before
    // Enter dismisses it.
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    // A report stopped by the user still returns 0; only the notice tells that nothing was stored.
    EXPECT_EQ(seller_summary_day(0, "MYYJAYHD", "PÄIVÄ", "TIEDOSTO", "04.03.1996", ""), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(notice, "Päivän 04.03.1996 myyjäsummat: tietoja ei tallennettu. Paina <enter>");
    EXPECT_EQ(seller_totals(19960304), rich_day_sellers);
}

TEST_F(PeriodReports, FailedWriteLeavesTheDaysTotalsAsTheyWereAndSaysSo)
{
    // Comes before prepare(), which opens the databases.
    faultvfs::install();
    prepare();
    summary("06.03.1996");
    const TotalsBySeller before = seller_totals(19960306);
    // Guards the comparison at the end, since two empty maps would be equal too.
    ASSERT_EQ(before.size(), 3u);
    int32_t voucher = 52, total = 99900;
    ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &voucher, TQ8_DB_KASSA), 0);
    ASSERT_EQ(engine::crwrite(tq1db::TOTAL, &total, TQ8_DB_KASSA), 0);
    // The scratch database is empty: the first write is the day's totals.
    faultvfs::faults() = {};
    // Armed only after the test's own crwrite, which would otherwise use up the count.
    faultvfs::faults().countdown = 1;
    file_name("fail.txt");
    std::string notice;
    kit::test::key(kit::K_ENTER);  // the engine's window
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(seller_summary_day(0, "MYYJAYHD", "PÄIVÄ", "TIEDOSTO", "06.03.1996", ""), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    // Shows that the totals survived a write that really failed, not a run that never tried to
    // write.
    EXPECT_TRUE(faultvfs::faults().fired);
    EXPECT_EQ(notice, "Päivän 06.03.1996 myyjäsummat: tietoja ei tallennettu. Paina <enter>");
    EXPECT_EQ(seller_totals(19960306), before);
}

TEST_F(PeriodReports, SummaryOfNoCashDayOrADayWithoutLinesTellsSo)
{
    // The voucher range 54 to 53 is empty, which makes a cash day without sales. It has to be
    // added before prepare() opens the databases.
    add("tq1db", "mpv kassapaiva=19960311 first_voucher=54 last_voucher=53 @connect=sys_pvm_3:0\n");
    prepare();
    std::string notice;
    // No file name is queued for the missing day: it is refused before the file prompt. The day
    // without lines gets as far as the prompt, so that run needs one.
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(seller_summary_day(0, "MYYJAYHD", "PÄIVÄ", "TIEDOSTO", "05.03.1996", ""), 0);
    EXPECT_EQ(notice, "Kassapäivä 05.03.1996 ei löydy");
    file_name("tyhja.txt");
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(seller_summary_day(0, "MYYJAYHD", "PÄIVÄ", "TIEDOSTO", "11.03.1996", ""), 0);
    EXPECT_EQ(notice, "TQ085: Ei tapahtumia halutulle päivälle!");
    EXPECT_TRUE(seller_totals(19960311).empty());
}

TEST_F(PeriodReports, MonthOfSummariesFollowsOnOneFile)
{
    prepare();
    std::string one = summary("04.03.1996", "4.txt");
    std::string two = summary("06.03.1996", "6.txt");
    // The range must equal the two single reports byte for byte, with nothing between them or for
    // the days without a cash day.
    EXPECT_EQ(
        run(seller_summary_range, "MYYJAYHD", "KUUKAUSI", "01.03.1996", "31.03.1996", "kuu.txt"),
        one + two);
    // Both must be back at 0, or the next report would carry on from this one.
    EXPECT_EQ(summary_continues, 0);
    EXPECT_EQ(siv_prms.open_code, 0);
}

TEST_F(PeriodReports, CumulativeCashOverTheMonthAndTheYear)
{
    prepare();
    report_both_days();
    std::string month = run(cumulative_cash_statement, "KUMKASSA", "KUUKAUSI", "01.03.1996",
                            "31.03.1996", "kum.txt");
    EXPECT_TRUE(tqtest::matches_golden("kumkassa_kuukausi.txt", month));
    // The year runs from the given start over the turn of the calendar year, not from January.
    std::string year = run(cumulative_cash_statement, "KUMKASSA", "VUOSI", "01.03.1996",
                           "28.02.1997", "vuosi.txt");
    EXPECT_TRUE(tqtest::matches_golden("kumkassa_vuosi.txt", year));
    EXPECT_FALSE(std::filesystem::exists(KUMKASSA_LOG));
}

TEST_F(PeriodReports, CumulativeCashWithoutGiftCardsHasNoThirdPass)
{
    prepare();
    // Only the 6th is stated, so the cumulative report has this one day to draw on.
    run(cash_statement_day, "KASSALAS", "PÄIVÄ", "06.03.1996", "", "k6.txt");
    std::string text =
        run(cumulative_cash_statement, "KUMKASSA", "PÄIVÄ", "06.03.1996", "06.03.1996", "kum.txt");
    EXPECT_EQ(text.find("Lahjak.    \n"), std::string::npos);
    EXPECT_EQ(text.find(" - "), std::string::npos) << "one day: the date alone";
    // A positive match, because the two searches above would also succeed on an empty text.
    EXPECT_NE(text.find("Tarkastettu"), std::string::npos);
}

TEST_F(PeriodReports, SellersCumulativeWithTargetsAndAverages)
{
    // A month's target is keyed as a date with day 00. Sellers 2 and 3 get none, so the golden
    // file covers rows with and without a target.
    add("tq7db",
        "sales_target_rec target_period=19960300 seller_code=\"1\" total=300000 "
        "net_total=245900 net_margin=60000\n"
        "sales_target_rec target_period=19960300 seller_code=\"99\" total=1000000 "
        "net_total=819700 net_margin=200000\n");
    prepare();
    report_both_days();
    std::string text = run(sellers_cumulative_sales, "KUMMYYJA", "KUUKAUSI", "01.03.1996",
                           "31.03.1996", "kum.txt");
    EXPECT_TRUE(tqtest::matches_golden("kummyyja_kuukausi.txt", text));
    // Seller 1 on two days: 13874 + 9180; "ka. 25 pv" = 23054 / 2 * 25.
    EXPECT_NE(text.find("        ka. 25 pv        2.881,75"), std::string::npos) << text;
}

TEST_F(PeriodReports, SellersCumulativeOfADayHasThePlainTotalLine)
{
    prepare();
    report_both_days();
    // Both days are stored but the period covers one, so the figures of the 6th must stay out.
    std::string text =
        run(sellers_cumulative_sales, "KUMMYYJA", "PÄIVÄ", "04.03.1996", "04.03.1996", "paiva.txt");
    EXPECT_TRUE(tqtest::matches_golden("kummyyja_paiva.txt", text));
    // No target records were added in this test, so the word must not appear at all.
    EXPECT_EQ(text.find("Tavoite"), std::string::npos);
}

}  // namespace
}  // namespace tq8test
