// The till over a shop of 100 000 products: a typed code or EAN looked up,
// the F2 pick list opened, and the start-up up to the menu bar (the pauses
// of the start-up are not waited in the headless kit).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/views.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "till/sale_lines.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "till/tq1_app.h"
#include "databases/tq1db.h"
#include "databases/tq1db_access.h"

namespace {

constexpr int PRODUCTS = 100000;

void set_text(char* dst, size_t size, const char* src)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, src, strnlen(src, size - 1));
}

void product_code(int i, char* code, char* ean)
{
    std::snprintf(code, 10, "%07d", i);
    std::snprintf(ean, 14, "64%011d", 99999999 - i);
}

// The shop directory, made once per run and removed at exit.
std::string shop_dir;

void remove_shop()
{
    engine::close();
    if (!shop_dir.empty()) {
        std::string cmd = "rm -rf '" + shop_dir + "'";
        (void)std::system(cmd.c_str());
    }
}

void make_shop()
{
    if (!shop_dir.empty())
        return;
    char tmpl[] = "/tmp/tq_bench_till_XXXXXX";
    if (::mkdtemp(tmpl) == nullptr)
        std::abort();
    shop_dir = tmpl;
    std::atexit(remove_shop);
    for (const char* f : {"tq1.dlb", "tq10.hlp", "tq10.cho", "tq14.cho"}) {
        std::string cmd =
            std::string("cp '") + TQ_DATA_DIR + "/" + f + "' '" + shop_dir + "/' 2>/dev/null";
        (void)std::system(cmd.c_str());
    }
    if (::chdir(shop_dir.c_str()) != 0)
        std::abort();
    ::setenv("DBFPATH", shop_dir.c_str(), 1);
    register_tq1db();
    register_tq5db();
    register_tq7db();
    for (const char* name : {"tq1db", "tq5db", "tq7db"})
        engine::create_database(name, nullptr);
    engine::open("tq1db;tq5db;tq7db", "x");
    engine::tx_begin("bench");
    for (int i = 1; i <= PRODUCTS; ++i) {
        struct tuote_rec p {};
        char code[10], ean[14];
        product_code(i, code, ean);
        set_text(p.tuotekdi, sizeof p.tuotekdi, code);
        set_text(p.EANkoodi, sizeof p.EANkoodi, ean);
        std::snprintf(p.nimike, sizeof p.nimike, "Tuote numero %d", i);
        std::snprintf(p.LAJITTELUKDI, sizeof p.LAJITTELUKDI, "%03d-%03d-%03d", i % 1000,
                      i / 1000 % 1000, i % 7);
        p.vat_flag = 'K';
        p.OVH = 100 + i % 5000;
        p.varasto_kpl = 5;
        set_text(p.item_class, sizeof p.item_class, "MYYN");
        engine::fillnew(tq5db::TUOTE_REC, &p, 1);
    }
    company_rec c{};
    c.kauppa_kdi = '0';
    set_text(c.shop_name, sizeof c.shop_name, "Vertailukauppa");
    engine::fillnew(tq7db::COMPANY_REC, &c, 2);
    myyja_r s{};
    set_text(s.seller_code, sizeof s.seller_code, "0");
    set_text(s.seller_name, sizeof s.seller_name, "Kassa");
    engine::fillnew(tq7db::MYYJA_R, &s, 2);
    payment_method_rec m{};
    set_text(m.mtapakoodi, sizeof m.mtapakoodi, "KÄTE");
    engine::fillnew(tq7db::PAYMENT_METHOD_REC, &m, 2);
    mpv d{};
    d.kassapaiva = 19960305;
    d.first_voucher = 1;
    engine::fillnew(tq1db::MPV, &d, 0);
    engine::connect(tq1db::SYS_PVM_2, 0);
    engine::tx_end();
    engine::close();
}

void open_shop()
{
    make_shop();
    engine::open("tq1db;tq5db;tq7db", "x");
}

// Products found by their code or EAN through the till's lookup, spread
// over the whole table.
void lookup_products(benchmark::State& state, bool by_ean)
{
    open_shop();
    int i = 1;
    for (auto _ : state) {
        char code[10], ean[14];
        product_code(i, code, ean);
        struct tuote_rec p;
        int32_t dba = 0;
        if (dd_find_tuote_varastodb(by_ean ? ean : code, &p, &dba, tq1db::DB_VARASTO) != 0)
            state.SkipWithError("not found");
        i = (i + 7919) % PRODUCTS + 1;
    }
    engine::close();
}

void BM_LookupByCode(benchmark::State& state)
{
    lookup_products(state, false);
}
BENCHMARK(BM_LookupByCode)->Unit(benchmark::kMicrosecond);

void BM_LookupByEan(benchmark::State& state)
{
    lookup_products(state, true);
}
BENCHMARK(BM_LookupByEan)->Unit(benchmark::kMicrosecond);

// F2 in a code cell: the key positioned on the typed text, 49 products read
// into the list, the list form built and shown, left with Esc.
void BM_OpenPickList(benchmark::State& state)
{
    open_shop();
    kit::test::start_headless(25, 80, set_type_alignment);
    views_init();
    int i = 1;
    for (auto _ : state) {
        char code[10], ean[14];
        product_code(i, code, ean);
        code[5] = '\0';  // a prefix, as typed so far
        if (engine::keyfind(tq5db::TUOTEKDI, code, tq1db::DB_VARASTO) != 0)
            engine::keynext(tq5db::TUOTEKDI, tq1db::DB_VARASTO);
        kit::test::key(kit::K_ESC);
        char chosen[10];
        valitse_va_rec(chosen, 0, tq5db::TUOTE_REC, tq1db::DB_VARASTO);
        i = (i + 7919) % (PRODUCTS - 100) + 1;
    }
    kit::test::stop();
    engine::close();
}
BENCHMARK(BM_OpenPickList)->Unit(benchmark::kMicrosecond);

// From main to the menu bar waiting for its first key; then "Q=POIS".
void BM_StartToMenuBar(benchmark::State& state)
{
    make_shop();
    for (auto _ : state) {
        engine::close();
        kit::test::start_headless(25, 80, set_type_alignment);
        kit::test::throw_on_terminate();
        kit::test::set_now(19960305, 81502);
        auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        bool at_menu = false;
        kit::test::at_wait([&] {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            at_menu = kit::test::row(0).find("Q=POIS") != std::string::npos;
        });
        kit::test::keys({'Q', 'e'});
        char prog[] = "tq1";
        char opt[] = "11100";  // day, sale and line logs on; start log and voucher file off
        char* argv[] = {prog, opt, nullptr};
        try {
            tq1_main(2, argv);
        } catch (const kit::test::Terminated&) {
        }
        release_tq10_fm();
        release_startup_files();
        kit::test::stop();
        if (!at_menu)
            state.SkipWithError("the first key wait was not at the menu bar");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToMenuBar)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
