// One keystroke through a form with a 10-row region, its handlers and the
// redraw, on the headless backend. Target: under 50 microseconds a key.
#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdint>
#include <cstring>

#include "kit/form.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/picture.h"

namespace {

#pragma pack(push, 2)
struct Row {
    char code[14];
    char name[32];
    int32_t qty;
    int32_t price;
    int32_t total;
    char extract[58];
};
struct Data {
    char seller[2];
    Row rows[10];
    int32_t sum;
};
#pragma pack(pop)

int g_calls = 0;
int hook(kit::Form*)
{
    return ++g_calls, 1;
}
int val(char*, kit::Field*, kit::Form*)
{
    return ++g_calls, 1;
}
// Recomputes the line and the sum as the till's handlers do.
int ef_sum(kit::Form* f)
{
    kit::Field* r = kit::form_item(f, "rows_sr");
    int row = kit::region_current_row(r);
    int64_t q = kit::region_cell_long(r, row, 2), p = kit::region_cell_long(r, row, 3);
    kit::region_put_cell_long(r, row, 4, q * p);
    int64_t s = 0;
    for (int i = 0; i < 10; ++i)
        s += kit::region_cell_long(r, i, 4);
    kit::form_put_long(f, "sum", s);
    return 1;
}

void BM_KeystrokeThroughRegion(benchmark::State& state)
{
    kit::test::start_headless();
    kit::set_decimal_char(',');
    kit::set_thousands_char('.');
    Data d{};
    kit::Form* f = kit::form_new({.name = "bench_fm",
                                  .row = 1,
                                  .col = 0,
                                  .height = 20,
                                  .width = 80,
                                  .border = kit::Border::Double,
                                  .title = " Myynti "});
    kit::FieldDesc s;
    s.name = "seller";
    s.data = d.seller;
    s.size = sizeof d.seller;
    kit::item_set_hook(kit::form_add_field(f, s), kit::HookSlot::EF, hook);
    kit::RegionDesc rs;
    rs.name = "rows_sr";
    rs.row = 2;
    rs.col = 1;
    rs.data = d.rows;
    rs.capacity = 10;
    rs.stride = sizeof(Row);
    rs.shown = 10;
    kit::Field* r = kit::form_add_region(f, rs);
    kit::item_set_hook(r, kit::HookSlot::BS, hook);
    kit::item_set_hook(r, kit::HookSlot::ES, hook);
    kit::item_set_hook(r, kit::HookSlot::ER, hook);
    struct Col {
        const char* name;
        int col;
        size_t off, size;
        kit::Type t;
        const char* pic;
    } cols[] = {{"code", 0, offsetof(Row, code), 14, kit::Type::Text, nullptr},
                {"name", 14, offsetof(Row, name), 32, kit::Type::Text, nullptr},
                {"qty", 46, offsetof(Row, qty), 4, kit::Type::Long, "####"},
                {"price", 51, offsetof(Row, price), 4, kit::Type::Long, "#####@##"},
                {"total", 60, offsetof(Row, total), 4, kit::Type::Long, "######@##"}};
    for (const Col& c : cols) {
        kit::Field* col = kit::region_add_column(
            r, {.name = c.name,
                .col = c.col,
                .offset = c.off,
                .type = c.t,
                .size = c.size,
                .pic = c.pic,
                .options = std::strcmp(c.name, "total") == 0 ? kit::OPT_SKIP : 0u});
        kit::item_set_hook(col, kit::HookSlot::BF, hook);
        kit::item_set_hook(col, kit::HookSlot::EF,
                           std::strcmp(c.name, "price") == 0 ? ef_sum : hook);
        kit::item_set_validator(col, val);
    }
    kit::FieldDesc sum;
    sum.name = "sum";
    sum.row = 13;
    sum.col = 60;
    sum.data = &d.sum;
    sum.type = kit::Type::Long;
    sum.size = 4;
    sum.pic = "######@##";
    kit::form_add_display(f, sum);
    kit::form_show(f);

    constexpr int keys_per_run = 2000;
    int64_t keys = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        kit::form_goto_item(f, r);
        // A digit typed and Tab to the next cell, over and over: every other
        // key leaves a cell (type check, store, VAL_, EF_, row and region
        // handlers at the row ends) and enters the next.
        for (int i = 0; i < keys_per_run / 2; ++i) {
            kit::test::key('1' + i % 9);
            kit::test::key(kit::K_TAB);
        }
        kit::test::key(kit::K_F10);
        benchmark::DoNotOptimize(kit::form_process(f, 1));
        keys += keys_per_run + 1;
    }
    state.SetItemsProcessed(keys);
    // Microseconds of the wall clock a key, as a plain number (a rate counter
    // would print it with the unit "s").
    double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    state.counters["us_per_key"] = keys > 0 ? us / static_cast<double>(keys) : 0;
    kit::form_free(f);
    kit::test::stop();
}
BENCHMARK(BM_KeystrokeThroughRegion)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
