// Screen output: what a flush costs and how many cells it sends.
#include <benchmark/benchmark.h>

#include "kit/cell_diff.h"
#include "kit/headless.h"
#include "kit/window.h"

namespace {

// One keystroke's worth of change (a typed character and the cursor cell).
void BM_DiffOneCellChanged(benchmark::State& state)
{
    kit::CellDiff d;
    d.resize(25, 80);
    std::vector<kit::Cell> frame(25 * 80, kit::Cell{' ', 0x17});
    d.apply(frame, [](int, int, kit::Cell) {});
    std::size_t written = 0;
    unsigned char ch = 'a';
    for (auto _ : state) {
        frame[10 * 80 + 20].ch = ch++;
        written += d.apply(frame, [](int, int, kit::Cell c) { benchmark::DoNotOptimize(c); });
    }
    state.counters["cells_per_flush"] =
        benchmark::Counter(static_cast<double>(written) / state.iterations());
}
BENCHMARK(BM_DiffOneCellChanged);

void BM_DiffUnchanged(benchmark::State& state)
{
    kit::CellDiff d;
    d.resize(25, 80);
    std::vector<kit::Cell> frame(25 * 80, kit::Cell{' ', 0x17});
    d.apply(frame, [](int, int, kit::Cell) {});
    std::size_t written = 0;
    for (auto _ : state)
        written += d.apply(frame, [](int, int, kit::Cell) {});
    state.counters["cells_per_flush"] =
        benchmark::Counter(static_cast<double>(written) / state.iterations());
}
BENCHMARK(BM_DiffUnchanged);

// Composing the screen with a few stacked windows (the work of every key wait).
void BM_ComposeAndFlush(benchmark::State& state)
{
    kit::test::start_headless();
    kit::Window* back = kit::window_new(0, 0, 25, 80, 1, kit::Border::Double, " Myynti ", false);
    kit::Window* mid = kit::window_new(5, 10, 12, 60, 2, kit::Border::Single, nullptr, true);
    kit::Window* top = kit::window_new(8, 13, 12, 44, 3, kit::Border::Single, " Kysymys ", true);
    for (kit::Window* w : {back, mid, top}) {
        for (int r = 0; r < kit::window_rows(w); ++r)
            kit::window_print(w, "rivi rivi rivi rivi\n");
        kit::window_show(w);
    }
    for (auto _ : state)
        kit::screen_refresh();
    for (kit::Window* w : {back, mid, top})
        kit::window_free(w);
    kit::test::stop();
}
BENCHMARK(BM_ComposeAndFlush);

}  // namespace

BENCHMARK_MAIN();
