// tq5 over a shop of 100 000 products on the headless kit (the start-up's
// pauses are not waited there): a browse step, a search, the product
// table's page load and scroll, the price list of every product to a file,
// and the start-up to the menu.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/choice.h"
#include "common/siv.h"
#include "common/siv_layout.h"
#include "common/views.h"
#include "databases/tq5db.h"
#include "databases/tq7db.h"
#include "engine/admin.h"
#include "bench/common/bench_shop.h"
#include "engine/db.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "products/tq5.h"

namespace {

constexpr int PRODUCTS = 100000;

void product_code(int i, char* code)
{
    std::snprintf(code, 10, "%07d", i);
}

void make_shop()
{
    if (!benchshop::make("tq_bench_tq5", {"tq5.dlb", "tq50.hlp", "tq50.cho"}))
        return;
    register_tq5db();
    register_tq7db();
    engine::create_database("tq5db", nullptr);
    engine::create_database("tq7db", nullptr);
    engine::open("tq5db;tq7db", "x");
    engine::tx_begin("bench");
    for (int i = 1; i <= PRODUCTS; ++i) {
        struct tuote_rec p {};
        char code[10];
        product_code(i, code);
        benchshop::set_text(p.tuotekdi, sizeof p.tuotekdi, code);
        std::snprintf(p.EANkoodi, sizeof p.EANkoodi, "64%011d", 99999999 - i);
        std::snprintf(p.nimike, sizeof p.nimike, "Tuote numero %d", i);
        std::snprintf(p.LAJITTELUKDI, sizeof p.LAJITTELUKDI, "%03d-%03d-%03d", i % 1000,
                      i / 1000 % 1000, i % 7);
        benchshop::set_text(p.yksikko, sizeof p.yksikko, "kpl");
        benchshop::set_text(p.product_group, sizeof p.product_group, "0100");
        p.vat_flag = 'K';
        p.OVH = 100 + i % 5000;
        p.alinMH = 90 + i % 5000;
        p.KH = 60 + i % 3000;
        p.varasto_kpl = i % 50;
        benchshop::set_text(p.item_class, sizeof p.item_class, "MYYN");
        engine::fillnew(tq5db::TUOTE_REC, &p, 0);
    }
    company_rec c{};
    c.kauppa_kdi = '0';
    benchshop::set_text(c.shop_name, sizeof c.shop_name, "Vertailukauppa");
    engine::fillnew(tq7db::COMPANY_REC, &c, 1);
    engine::tx_end();
    engine::close();
}

// tq5 as its main leaves it at the menu: the database open, the library,
// the choice file and the product form loaded on the headless screen.
void open_register()
{
    make_shop();
    kit::test::start_headless(25, 80, set_type_alignment);
    views_init();
    engine::open("tq5db", "x");
    tq5.choices = load_choice_file("tq50.cho");
    tq5.lib = kit::open_library("tq5.dlb");
    tq5.tq52_fm = kit::load_form(tq5.lib, "tq52_fm", &product_form, &product_form_data_layout,
                                 tq5_names, tq5.choices);
    if (tq5.tq52_fm == nullptr)
        std::abort();
}

void close_register()
{
    release_tq5_objects();
    kit::test::stop();
    engine::close();
}

// seur_act: the next key, the product read, the form filled and redrawn.
void BM_BrowseStep(benchmark::State& state)
{
    open_register();
    kit::form_show(tq5.tq52_fm);
    current_key = tq5db::NIMIKE;
    engine::keyfirst(current_key, 0);
    for (auto _ : state)
        seur_act(nullptr);
    close_register();
}
BENCHMARK(BM_BrowseStep)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A search by code: the key found, the product read and shown.
void BM_SearchByCode(benchmark::State& state)
{
    open_register();
    kit::form_show(tq5.tq52_fm);
    current_key = tq5db::TUOTEKDI;
    int i = 1;
    for (auto _ : state) {
        char code[10];
        product_code(i, code);
        if (dd_keyfind(tq5db::TUOTEKDI, code) != 0)
            state.SkipWithError("not found");
        clear_tq52_fm();
        fill_tq52_fm();
        kit::form_redraw(tq5.tq52_fm);
        i = (i + 7919) % PRODUCTS + 1;
    }
    close_register();
}
BENCHMARK(BM_SearchByCode)->Unit(benchmark::kMicrosecond);

// The product table: 30 products from a sort code into the rows and the
// table drawn (a refill), then a scroll of a page.
void BM_TablePageLoad(benchmark::State& state)
{
    open_register();
    std::memset(&product_table, 0, sizeof product_table);
    kit::Form* f = kit::load_form(tq5.lib, "tq55_fm", &product_table, &product_table_data_layout,
                                  tq5_names, tq5.choices);
    kit::Field* reg = kit::form_item(f, "tuote_sr");
    kit::region_set_data_rows(reg, TABLE_ROWS);
    kit::form_show(f);
    int i = 0;
    for (auto _ : state) {
        char key[12];
        std::snprintf(key, sizeof key, "%03d", i % 1000);
        fill_product_table(tq5db::TUOTE_REC, tq5db::LAJITTELUKDI, key, 1, product_table.rows,
                           TABLE_ROWS, reg);
        kit::region_scroll_to(reg, 0);
        kit::form_redraw(f);
        i += 37;
    }
    kit::form_free(f);
    close_register();
}
BENCHMARK(BM_TablePageLoad)->Unit(benchmark::kMicrosecond);

void BM_TableScroll(benchmark::State& state)
{
    open_register();
    std::memset(&product_table, 0, sizeof product_table);
    kit::Form* f = kit::load_form(tq5.lib, "tq55_fm", &product_table, &product_table_data_layout,
                                  tq5_names, tq5.choices);
    kit::Field* reg = kit::form_item(f, "tuote_sr");
    kit::region_set_data_rows(reg, TABLE_ROWS);
    fill_product_table(tq5db::TUOTE_REC, tq5db::LAJITTELUKDI, "100", 1, product_table.rows,
                       TABLE_ROWS, reg);
    kit::form_show(f);
    int top = 0;
    for (auto _ : state) {
        top = (top + 8) % 23;
        kit::region_scroll_to(reg, top);
        kit::form_redraw(f);
    }
    kit::form_free(f);
    close_register();
}
BENCHMARK(BM_TableScroll)->Unit(benchmark::kMicrosecond);

// The price list of all 100 000 products to a file; lines per second of the
// wall clock (the file is written, not just computed).
void BM_PriceListToFile(benchmark::State& state)
{
    open_register();
    size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink("hinnasto.txt");
        siv_reset();
        char name[32], paper[16];
        SIV_laitetunnus("TIEDOSTO", name, paper, tq5.choices);
        siv_paper("A4-PYSTY", name, tq5.choices);
        kit::test::type("hinnasto.txt");
        kit::test::key(kit::K_ENTER);
        state.ResumeTiming();
        print_price_list("HINNASTO", "LAJITKDI", "TIEDOSTO", "000-000-000", "999-999-999");
        state.PauseTiming();
        FILE* fp = std::fopen("hinnasto.txt", "r");
        size_t n = 0;
        for (int c; fp && (c = std::fgetc(fp)) != EOF;)
            n += c == '\n';
        if (fp)
            std::fclose(fp);
        lines += n;
        state.ResumeTiming();
    }
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    close_register();
}
BENCHMARK(BM_PriceListToFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From main to the main menu waiting for its first key; then "Lopetus".
void BM_StartToMenu(benchmark::State& state)
{
    make_shop();
    for (auto _ : state) {
        kit::test::start_headless(25, 80, set_type_alignment);
        kit::test::set_now(19960305, 81502);
        auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        bool at_menu = false;
        kit::test::at_wait([&] {
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            at_menu = kit::test::find("Tuoterekisteri");
        });
        kit::test::key('l');
        char prog[] = "tq5";
        char* argv[] = {prog, nullptr};
        tq5_main(1, argv);
        kit::test::stop();
        if (!at_menu)
            state.SkipWithError("the first key wait was not at the menu");
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
