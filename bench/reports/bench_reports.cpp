// tq8's reports over big days: the cash statement of a day of 10 000
// transactions and 50 000 sale lines, and of a month of 30 such days, to a
// file; against walking the same headers and lines with the engine alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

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
#include "reports/statement.h"
#include "reports/tq8.h"

namespace {

constexpr int HEADERS = 10000;
constexpr int LINES_PER_HEADER = 5;
constexpr int DAYS = 30;
constexpr int32_t FIRST_DAY = 19960401;

std::string shop_dir;

void remove_shop()
{
    engine::close();
    if (!shop_dir.empty()) {
        std::string cmd = "rm -rf '" + shop_dir + "'";
        (void)std::system(cmd.c_str());
    }
}

void set_text(char* dst, size_t size, const char* src)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, src, strnlen(src, size - 1));
}

// One day: sales by cash, card and invoice, every tenth header a payment,
// cash in or out; every twentieth line a gift card or a trade-in.
void fill_day(int32_t day, int32_t* voucher)
{
    mpv d{};
    d.kassapaiva = day;
    d.first_voucher = *voucher;
    d.last_voucher = *voucher + HEADERS - 1;
    d.opening_float = 50000;
    engine::fillnew(tq1db::MPV, &d, 0);
    engine::connect(tq1db::SYS_PVM_3, 0);
    engine::DbAddr day_dba = 0;
    engine::crget(&day_dba, 0);
    static const char* const methods[] = {"PANK", "LUOT", "LASK", "LAHJ"};
    for (int h = 0; h < HEADERS; ++h, ++*voucher) {
        myy m{};
        m.myynti_nro = *voucher;
        m.cash_day = day;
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
            const int c = (h * LINES_PER_HEADER + l) % 20;
            set_text(t.item_class, sizeof t.item_class, c == 0 ? "LAHJ" : c == 1 ? "VKMY" : "MYYN");
            total += t.line_total;
        }
        m.total = m.myynti_tapahtuma == 5 ? -total : total;
        m.net_total = m.myynti_tapahtuma == 1 ? total - total / 6 : 0;
        if (h % 3 == 0) {
            set_text(m.slot[1].method_code, sizeof m.slot[1].method_code, methods[h % 4]);
            m.slot[1].amount = total;
        } else {
            set_text(m.slot[0].method_code, sizeof m.slot[0].method_code, "KÄTE");
            m.slot[0].amount = m.total;
            m.received = m.total;
        }
        engine::crset(&day_dba, 0);
        engine::setor(tq1db::PVM_MYY, 0);
        engine::setor(tq1db::PVM_TUO, 0);
        engine::fillnew(tq1db::MYY, &m, 0);
        engine::connect(tq1db::PVM_MYY, 0);
        engine::setor(tq1db::MYY_TUO, 0);
        for (tuo& t : lines) {
            engine::fillnew(tq1db::TUO, &t, 0);
            engine::connect(tq1db::MYY_TUO, 0);
            engine::connect(tq1db::PVM_TUO, 0);
        }
    }
}

void make_shop()
{
    if (!shop_dir.empty())
        return;
    char tmpl[] = "/tmp/tq_bench_reports_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr)
        std::abort();
    shop_dir = tmpl;
    std::atexit(remove_shop);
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
    engine::open("tq1db", "x");
    int32_t voucher = 1;
    for (int d = 0; d < DAYS; ++d) {
        engine::tx_begin("bench");
        fill_day(FIRST_DAY + d, &voucher);
        engine::tx_end();
    }
    engine::close();
}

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
    for (kit::MemFile* mf : {tq8.choices, tq8.sellers, tq8.method_names, tq8.method_groups})
        kit::mf_free(mf);
    tq8 = tq8_state{};
    siv_reset();
    kit::test::stop();
}

int count_lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

void statements(benchmark::State& state, int days)
{
    prepare();
    const std::string out = shop_dir + "/PRN.out";
    char start[11], end[11];
    long_to_date(start, FIRST_DAY, "DD.MM.YYYY");
    long_to_date(end, FIRST_DAY + days - 1, "DD.MM.YYYY");
    int lines = 0;
    for (auto _ : state) {
        std::remove(out.c_str());
        if (days == 1)
            cash_statement_day(0, "KASSALAS", "PÄIVÄ", "PRN", start, start);
        else
            cash_statement_range(0, "KASSALAS", "KUUKAUSI", "PRN", start, end);
        lines = count_lines(out);
    }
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

void BM_StatementOfADay(benchmark::State& state)
{
    statements(state, 1);
}
BENCHMARK(BM_StatementOfADay)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_TotalsOfADay)->Unit(benchmark::kMillisecond);

void BM_EngineWalkOfADay(benchmark::State& state)
{
    walk(state, 1);
}
BENCHMARK(BM_EngineWalkOfADay)->Unit(benchmark::kMillisecond);

void BM_StatementsOfAMonth(benchmark::State& state)
{
    statements(state, DAYS);
}
BENCHMARK(BM_StatementsOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EngineWalkOfAMonth(benchmark::State& state)
{
    walk(state, DAYS);
}
BENCHMARK(BM_EngineWalkOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
