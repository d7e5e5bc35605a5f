// tq8's reports over big days: the cash statement of a day of 10 000
// transactions and 50 000 sale lines, and of a month of 30 such days, to a
// file; against walking the same headers and lines with the engine alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/choice.h"
#include "common/siv.h"
#include "common/siv_layout.h"
#include "common/views.h"
#include "databases/shopparams.h"
#include "databases/tq1db.h"
#include "databases/tq7db.h"
#include "databases/tq9db.h"
#include "databases/tqXdb.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "kit/headless.h"
#include "kit/memfile.h"
#include "reports/period_reports.h"
#include "reports/statement.h"
#include "reports/tq8.h"

namespace {

// Every benchmark here is timed by the wall clock (UseRealTime), so that its
// rates are per second of the wall clock: the reports write files.
constexpr int HEADERS = 10000;
constexpr int LINES_PER_HEADER = 5;
constexpr int DAYS = 30;
// Days are plain YYYYMMDD numbers, and later days are made by adding to this one. That stays a
// valid date because April has 30 days: FIRST_DAY + 29 is 19960430. More DAYS would run past the
// month's end.
constexpr int32_t FIRST_DAY = 19960401;
constexpr int YEAR_DAYS = 300;
constexpr int32_t YEAR_START = 19970101;  // stored figures of 300 days from here

std::string shop_dir;

// Runs through atexit, registered after shop_dir was constructed, so the string still exists when
// this reads it. The databases are closed before their directory is deleted.
void remove_shop()
{
    engine::close();
    if (!shop_dir.empty()) {
        std::string cmd = "rm -rf '" + shop_dir + "'";
        (void)std::system(cmd.c_str());
    }
}

// Zeroes the whole field, then copies at most size - 1 bytes, so the text is cut to fit and still
// ends in a null byte. size must be at least 1, since size - 1 would wrap around at 0.
void set_text(char* dst, size_t size, const char* src)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, src, strnlen(src, size - 1));
}

// One day: sales by cash, card and invoice, every tenth header a payment,
// cash in or out; every twentieth line a gift card or a trade-in.
void fill_day(int32_t day, int32_t* voucher)
{
    // The day record spans exactly the numbers the loop below hands out: the first day holds
    // vouchers 1 to 10000 and the second 10001 to 20000.
    mpv d{};
    d.kassapaiva = day;
    d.first_voucher = *voucher;
    d.last_voucher = *voucher + HEADERS - 1;
    d.opening_float = 50000;
    engine::fillnew(tq1db::MPV, &d, 0);
    engine::connect(tq1db::SYS_PVM_3, 0);
    // The day's address is kept because storing headers and lines moves the engine's current
    // record away from the day; the loop goes back to it with crset for each header.
    engine::DbAddr day_dba = 0;
    engine::crget(&day_dba, 0);
    static const char* const methods[] = {"PANK", "LUOT", "LASK", "LAHJ"};
    for (int h = 0; h < HEADERS; ++h, ++*voucher) {
        myy m{};
        m.myynti_nro = *voucher;
        m.cash_day = day;
        // Out of ten headers, 0 to 6 become type 1, 7 type 2, 8 type 4 and 9 type 5.
        const int kind = h % 10;
        m.myynti_tapahtuma = kind == 7 ? 2 : kind == 8 ? 4 : kind == 9 ? 5 : 1;
        std::snprintf(m.seller_code, sizeof m.seller_code, "%d", h % 4);
        int32_t total = 0;
        tuo lines[LINES_PER_HEADER]{};
        for (int l = 0; l < LINES_PER_HEADER; ++l) {
            tuo& t = lines[l];
            std::snprintf(t.product_code, sizeof t.product_code, "%05d", (h * 7 + l) % 3000);
            set_text(t.product_name, sizeof t.product_name, "Tuote");
            set_text(t.seller_code, sizeof t.seller_code, m.seller_code);
            t.myynti_nro = m.myynti_nro;
            t.quantity = 1;
            t.line_total = 100 + (h + l) % 900;
            t.cash_day = day;
            // c is the line's place in the day modulo 20, and 20 lines are four headers. So
            // headers 0, 4, 8 and so on start with a LAHJ and a VKMY line. As the seller is h % 4,
            // both classes fall to seller 0.
            const int c = (h * LINES_PER_HEADER + l) % 20;
            set_text(t.item_class, sizeof t.item_class, c == 0 ? "LAHJ" : c == 1 ? "VKMY" : "MYYN");
            total += t.line_total;
        }
        // Type 5 turns the sign of the total, and a net total is given to type 1 alone. Header 0
        // has lines of 100 to 104, so its total is 510 and its net 510 - 510 / 6 = 425.
        m.total = m.myynti_tapahtuma == 5 ? -total : total;
        m.net_total = m.myynti_tapahtuma == 1 ? total - total / 6 : 0;
        // Every third header is paid in slot 1 by a method picked with h % 4. As 3 and 4 share no
        // factor, all four come up in turn: headers 0, 3, 6 and 9 get PANK, LAHJ, LASK and LUOT.
        if (h % 3 == 0) {
            set_text(m.slot[1].method_code, sizeof m.slot[1].method_code, methods[h % 4]);
            m.slot[1].amount = total;
        } else {
            set_text(m.slot[0].method_code, sizeof m.slot[0].method_code, "KÄTE");
            m.slot[0].amount = m.total;
            m.received = m.total;
        }
        // The day is made current again so that it can own both day sets for this header. MYY_TUO
        // can get its owner only after the header itself has been stored, hence the later setor.
        engine::crset(&day_dba, 0);
        engine::setor(tq1db::PVM_MYY, 0);
        engine::setor(tq1db::PVM_TUO, 0);
        engine::fillnew(tq1db::MYY, &m, 0);
        engine::connect(tq1db::PVM_MYY, 0);
        engine::setor(tq1db::MYY_TUO, 0);
        // Each line is stored once and linked twice, under its header and directly under the day.
        // The second link lets the walks below read a day's 50 000 lines without going through the
        // headers.
        for (tuo& t : lines) {
            engine::fillnew(tq1db::TUO, &t, 0);
            engine::connect(tq1db::MYY_TUO, 0);
            engine::connect(tq1db::PVM_TUO, 0);
        }
    }
}

// Builds the shop once per process. The benchmark library may call a function several times while
// it settles the iteration count, and the early return spares those calls the storing of 300 000
// headers and 1 500 000 lines.
void make_shop()
{
    if (!shop_dir.empty())
        return;
    char tmpl[] = "/tmp/tq_bench_reports_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr)
        std::abort();
    shop_dir = tmpl;
    std::atexit(remove_shop);
    // The choice file is copied because the process moves to the new directory next and prepare
    // opens the file by its bare name.
    std::string cmd = std::string("cp '") + TQ_DATA_DIR + "/tq80.cho' '" + shop_dir + "/'";
    (void)std::system(cmd.c_str());
    if (::chdir(shop_dir.c_str()) != 0)
        std::abort();
    ::setenv("DBFPATH", shop_dir.c_str(), 1);
    ::setenv("TQ_PRN", (shop_dir + "/PRN.out").c_str(), 1);
    register_tq1db();
    register_tq7db();
    register_tq9db();
    register_tqXdb();
    for (const char* name : {"tq1db", "tq7db", "tq9db", "tqXdb"})
        engine::create_database(name, nullptr);
    engine::open("tq7db", "x");
    company_rec c{};
    c.kauppa_kdi = '0';
    set_text(c.shop_name, sizeof c.shop_name, "Vertailukauppa");
    engine::fillnew(tq7db::COMPANY_REC, &c, 0);
    const char* groups[][2] = {
        {"PANK", "01100"}, {"LUOT", "04200"}, {"LASK", "04100"}, {"LAHJ", "04900"}};
    int order = 1;
    for (auto& g : groups) {
        payment_method_rec m{};
        set_text(m.mtapakoodi, sizeof m.mtapakoodi, g[0]);
        set_text(m.method_name, sizeof m.method_name, g[0]);
        set_text(m.group_code, sizeof m.group_code, g[1]);
        m.order_no = order++;
        engine::fillnew(tq7db::PAYMENT_METHOD_REC, &m, 0);
    }
    engine::close();
    // 300 days of stored statements and seller totals (5 sellers and "99").
    engine::open("tq9db", "x");
    engine::tx_begin("bench");
    for (int d = 0; d < YEAR_DAYS; ++d) {
        // Twelve months of 25 days each, which avoids month lengths altogether: d = 0 gives
        // 19970101, d = 24 gives 19970125, d = 25 gives 19970201 and d = 299 gives 19971225.
        const int32_t day = 19970000 + (d / 25 + 1) * 100 + d % 25 + 1;
        KumKassaLask k{};
        k.kum_kl_key = day;
        k.pankkiin_mk = k.netto_myy_mk = k.kateinen_shekit_mk = 100000 + d;
        k.lahjak_myynti_mk = d % 3 == 0 ? 2000 : 0;
        // Added after the three figures were set alike, so this one differs from the others on
        // every third day: for d = 0 it is 102000 while they stay 100000.
        k.pankkiin_mk += k.lahjak_myynti_mk;
        engine::fillnew(tq9db::KUMKASSALASK, &k, 0);
        for (const char* seller : {"0", "1", "2", "3", "4", "99"}) {
            seller_total_rec r{};
            r.total_date = day;
            set_text(r.seller_code, sizeof r.seller_code, seller);
            r.total = 20000 + d;
            r.net_total = 16000 + d;
            r.net_margin = 4000;
            engine::fillnew(tq9db::SELLER_TOTAL_REC, &r, 0);
        }
    }
    engine::tx_end();
    engine::close();
    engine::open("tq1db", "x");
    int32_t voucher = 1;
    for (int d = 0; d < DAYS; ++d) {
        engine::tx_begin("bench");
        fill_day(FIRST_DAY + d, &voucher);
        engine::tx_end();
    }
    engine::close();
}

// Sets up what a benchmark needs before its timed loop and must be paired with finish. tq8 is
// cleared before the calls that write their results into that global.
void prepare()
{
    make_shop();
    kit::test::start_headless(25, 80, set_type_alignment);
    views_init();
    tq8 = tq8_state{};
    read_shop_params('0', &tq8.company, &tq8.defaults);
    build_paymethod_lists(&tq8.method_names, &tq8.method_groups, "", 30);
    build_sellers_list(&tq8.sellers, 10);
    open_report_dbs();
    tq8.choices = load_choice_file("tq80.cho");
    siv_reset();
    char name[32], paper[16], paper_name[32];
    SIV_laitetunnus("PRN", name, paper, tq8.choices);
    siv_paper(paper, paper_name, tq8.choices);
}

void finish()
{
    engine::close();
    // The four files loaded or built in prepare are freed while tq8 still points to them; clearing
    // tq8 first would lose the pointers.
    for (kit::MemFile* mf : {tq8.choices, tq8.sellers, tq8.method_names, tq8.method_groups})
        kit::mf_free(mf);
    tq8 = tq8_state{};
    siv_reset();
    kit::test::stop();
}

// A last line without a newline counts too, and a file that cannot be opened gives 0.
int count_lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

// Runs the day report for one day and the range report otherwise. The end date is the last day
// itself: for 30 days it is FIRST_DAY + 29, written as 30.04.1996.
void statements(benchmark::State& state, int days)
{
    prepare();
    const std::string out = shop_dir + "/PRN.out";
    char start[11], end[11];
    long_to_date(start, FIRST_DAY, "DD.MM.YYYY");
    long_to_date(end, FIRST_DAY + days - 1, "DD.MM.YYYY");
    int lines = 0;
    for (auto _ : state) {
        // The old output is removed first, so that the count cannot include lines left from an
        // earlier iteration. Both the removal and the counting are inside the timed loop.
        std::remove(out.c_str());
        if (days == 1)
            cash_statement_day(0, "KASSALAS", "PÄIVÄ", "PRN", start, start);
        else
            cash_statement_range(0, "KASSALAS", "KUUKAUSI", "PRN", start, end);
        lines = count_lines(out);
    }
    // The figure is what one iteration yields; this counter kind multiplies it by the iterations
    // and divides by the time. It must therefore not be summed up in the loop.
    state.counters["report_lines/s"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["transactions/s"] = benchmark::Counter(
        static_cast<double>(HEADERS) * days, benchmark::Counter::kIsIterationInvariantRate);
    finish();
}

// The same headers and lines read with the engine alone.
void walk(benchmark::State& state, int days)
{
    prepare();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int d = 0; d < days; ++d) {
            int32_t day = FIRST_DAY + d;
            // The day found by its key becomes the owner of both sets, and the member loops below
            // depend on that. A status other than 0 ends a loop, so an empty set is left after one
            // call.
            engine::keyfind(tq1db::KASSAPAIVA, &day, 0);
            engine::setor(tq1db::PVM_MYY, 0);
            engine::setor(tq1db::PVM_TUO, 0);
            for (int16_t st = engine::findfm(tq1db::PVM_MYY, 0); st == 0;
                 st = engine::findnm(tq1db::PVM_MYY, 0)) {
                myy m;
                engine::recread(&m, 0);
                sum += m.total;
            }
            for (int16_t st = engine::findfm(tq1db::PVM_TUO, 0); st == 0;
                 st = engine::findnm(tq1db::PVM_TUO, 0)) {
                tuo t;
                engine::recread(&t, 0);
                sum += t.line_total;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["transactions/s"] = benchmark::Counter(
        static_cast<double>(HEADERS) * days, benchmark::Counter::kIsIterationInvariantRate);
    finish();
}

// The reads the statement's steps prescribe, with the engine alone: the
// headers and the lines with each line's sale for the totals, then both
// sets again for the document list.
void BM_EngineWalkAsTheStatementReads(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        int64_t sum = 0;
        int32_t day = FIRST_DAY;
        engine::keyfind(tq1db::KASSAPAIVA, &day, 0);
        engine::setor(tq1db::PVM_MYY, 0);
        engine::setor(tq1db::PVM_TUO, 0);
        // Two rounds read 2 x 60 000 records, and the first adds an owner lookup for each of the
        // 50 000 lines.
        for (int round = 0; round < 2; ++round) {
            for (int16_t st = engine::findfm(tq1db::PVM_MYY, 0); st == 0;
                 st = engine::findnm(tq1db::PVM_MYY, 0)) {
                myy m;
                engine::recread(&m, 0);
                sum += m.total;
            }
            for (int16_t st = engine::findfm(tq1db::PVM_TUO, 0); st == 0;
                 st = engine::findnm(tq1db::PVM_TUO, 0)) {
                tuo t;
                engine::recread(&t, 0);
                sum += t.line_total;
                if (round == 0)
                    engine::findco(tq1db::MYY_TUO, 0);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["transactions/s"] =
        benchmark::Counter(HEADERS, benchmark::Counter::kIsIterationInvariantRate);
    finish();
}
BENCHMARK(BM_EngineWalkAsTheStatementReads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatementOfADay(benchmark::State& state)
{
    statements(state, 1);
}
BENCHMARK(BM_StatementOfADay)->Unit(benchmark::kMillisecond)->UseRealTime();

// The walks of the totals alone (no printing, nothing stored).
void BM_TotalsOfADay(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        del_tmp();
        laske_kassa(FIRST_DAY);
        laske_tuotteet(FIRST_DAY);
    }
    state.counters["transactions/s"] =
        benchmark::Counter(HEADERS, benchmark::Counter::kIsIterationInvariantRate);
    finish();
}
BENCHMARK(BM_TotalsOfADay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineWalkOfADay(benchmark::State& state)
{
    walk(state, 1);
}
BENCHMARK(BM_EngineWalkOfADay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatementsOfAMonth(benchmark::State& state)
{
    statements(state, DAYS);
}
// Fixing the iterations at 1 stops the library from repeating the month until a minimum time is
// reached; the five repetitions give it samples for mean, median and deviation instead.
BENCHMARK(BM_StatementsOfAMonth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

void BM_EngineWalkOfAMonth(benchmark::State& state)
{
    walk(state, DAYS);
}
BENCHMARK(BM_EngineWalkOfAMonth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);

// The seller summary of the big day, its seller totals rebuilt.
void BM_SellerSummaryOfADay(benchmark::State& state)
{
    prepare();
    const std::string out = shop_dir + "/PRN.out";
    char day[11];
    long_to_date(day, FIRST_DAY, "DD.MM.YYYY");
    int lines = 0;
    for (auto _ : state) {
        std::remove(out.c_str());
        seller_summary_day(0, "MYYJAYHD", "PÄIVÄ", "PRN", day, day);
        lines = count_lines(out);
    }
    state.counters["report_lines/s"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["sale_lines/s"] = benchmark::Counter(
        HEADERS * LINES_PER_HEADER, benchmark::Counter::kIsIterationInvariantRate);
    finish();
}
BENCHMARK(BM_SellerSummaryOfADay)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the summary must read: the day's lines, and its headers once per
// seller block (4 sellers).
void BM_EngineWalkForTheSummary(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        int64_t sum = 0;
        int32_t day = FIRST_DAY;
        engine::keyfind(tq1db::KASSAPAIVA, &day, 0);
        engine::setor(tq1db::PVM_MYY, 0);
        engine::setor(tq1db::PVM_TUO, 0);
        for (int16_t st = engine::findfm(tq1db::PVM_TUO, 0); st == 0;
             st = engine::findnm(tq1db::PVM_TUO, 0)) {
            tuo t;
            engine::recread(&t, 0);
            sum += t.line_total;
        }
        // Each pass starts over with findfm; the set's owner was chosen above and is not set
        // again. Four passes over 10 000 headers plus the 50 000 lines make 90 000 reads per
        // iteration.
        for (int seller = 0; seller < 4; ++seller)
            for (int16_t st = engine::findfm(tq1db::PVM_MYY, 0); st == 0;
                 st = engine::findnm(tq1db::PVM_MYY, 0)) {
                myy m;
                engine::recread(&m, 0);
                sum += m.total;
            }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["sale_lines/s"] = benchmark::Counter(
        HEADERS * LINES_PER_HEADER, benchmark::Counter::kIsIterationInvariantRate);
    finish();
}
BENCHMARK(BM_EngineWalkForTheSummary)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shared by the two year reports, which pass in their own function and list name. The date range
// takes in all 300 stored days, 19970101 to 19971225.
void cumulative(benchmark::State& state, report_function report, const char* list,
                const char* period)
{
    prepare();
    const std::string out = shop_dir + "/PRN.out";
    int lines = 0;
    for (auto _ : state) {
        std::remove(out.c_str());
        report(0, list, period, "PRN", "01.01.1997", "31.12.1997");
        lines = count_lines(out);
    }
    state.counters["report_lines/s"] = benchmark::Counter(
        static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    finish();
}

void BM_CumulativeCashOfAYear(benchmark::State& state)
{
    cumulative(state, cumulative_cash_statement, "KUMKASSA", "KUUKAUSI");
}
BENCHMARK(BM_CumulativeCashOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SellersCumulativeOfAYear(benchmark::State& state)
{
    cumulative(state, sellers_cumulative_sales, "KUMMYYJA", "KUUKAUSI");
}
BENCHMARK(BM_SellersCumulativeOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stored records of the year read by their keys: three passes over the
// statements, one over the seller totals.
void BM_EngineWalkOfAYear(benchmark::State& state)
{
    prepare();
    for (auto _ : state) {
        int64_t sum = 0;
        // No set is used here: the records are reached in key order, 3 x 300 statements and 1800
        // seller totals, 2700 reads per iteration.
        for (int pass = 0; pass < 3; ++pass)
            for (int16_t st = engine::keyfirst(tq9db::KUM_KL_KEY, TQ8_DB_KUM); st == 0;
                 st = engine::keynext(tq9db::KUM_KL_KEY, TQ8_DB_KUM)) {
                KumKassaLask k;
                engine::recread(&k, TQ8_DB_KUM);
                sum += k.pankkiin_mk;
            }
        for (int16_t st = engine::keyfirst(tq9db::SELLER_DAY, TQ8_DB_KUM); st == 0;
             st = engine::keynext(tq9db::SELLER_DAY, TQ8_DB_KUM)) {
            seller_total_rec r;
            engine::recread(&r, TQ8_DB_KUM);
            sum += r.total;
        }
        benchmark::DoNotOptimize(sum);
    }
    finish();
}
BENCHMARK(BM_EngineWalkOfAYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// Wall time per iteration of each benchmark run, for the ratios at the end.
class Collect : public benchmark::ConsoleReporter {
 public:
    Collect() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Aggregates such as mean and median are left out, as are runs without iterations. With
        // repetitions the last one overwrites the earlier ones. The function name carries no
        // suffix such as /real_time, so main can look it up by the plain name.
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration)
                ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

}  // namespace

// Written out instead of BENCHMARK_MAIN because the results have to pass through Collect before
// the ratios can be printed. A ratio over its target prints OVER but leaves the exit status at 0.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    // The names must match the benchmark functions exactly, since they are the keys of Collect's
    // map. A target of 0 means the ratio is printed without a verdict.
    struct {
        const char* what;
        const char* report;
        const char* walk;
        double target;
    } rows[] = {
        {"seller summary / its engine walk", "BM_SellerSummaryOfADay", "BM_EngineWalkForTheSummary",
         1.2},
        {"day's statement / bare engine walk", "BM_StatementOfADay", "BM_EngineWalkOfADay", 4.0},
        {"day's statement / the reads it must make", "BM_StatementOfADay",
         "BM_EngineWalkAsTheStatementReads", 0.0},
    };
    std::printf("\nWall-time ratios of this run:\n");
    for (auto& row : rows) {
        auto a = rep.ms.find(row.report), b = rep.ms.find(row.walk);
        // A row is skipped when either benchmark did not run, for instance under a name filter,
        // and when the walk's time could not serve as a divisor.
        if (a == rep.ms.end() || b == rep.ms.end() || b->second <= 0)
            continue;
        double ratio = a->second / b->second;
        if (row.target > 0)
            std::printf("%-42s %6.2f  target %4.1f %s\n", row.what, ratio, row.target,
                        ratio <= row.target ? "ok" : "OVER");
        else
            std::printf("%-42s %6.2f\n", row.what, ratio);
    }
    benchmark::Shutdown();
    return 0;
}
