// A 10 000-line list to a file (target: 200 000 lines a second or more) and
// the viewer opening one page (target: under 10 ms).
#include "common/siv.h"
#include "common/viewer.h"
#include "common/views.h"
#include "kit/headless.h"
#include "kit/kit.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The layout lives in the shared siv_prms, which is cleared first so that nothing set for an
// earlier list carries over. The titles come out numbered 1 to 4.
void report_layout(const char* file)
{
    siv_reset();
    siv_prms.row_length = 80;
    siv_prms.page_length = 72;
    siv_prms.top_skip = 2;
    siv_prms.title_lines = 4;
    siv_prms.title_skip = 2;
    siv_prms.pageno_row = 3;
    siv_prms.pageno_col = 72;
    siv_prms.bottom_skip = 2;
    for (int i = 0; i < 4; ++i)
        std::snprintf(siv_prms.titles[i], SIV_LINE, "KASSALASKELMA, otsikkorivi %d", i + 1);
    std::strcpy(siv_prms.file_name, file);
}

// The function code goes in through siv_prms, not as an argument, so it is set before each call.
short run(short code, const char* line, char kind)
{
    siv_prms.function_code = code;
    return _p_siv1(line, kind);
}

void BM_ListToFile(benchmark::State& state)
{
    kit::test::start_headless(25, 80, set_type_alignment);
    // The process id keeps two runs at the same time from writing one file.
    std::string file = "/tmp/bench_page_" + std::to_string(getpid()) + ".txt";
    char line[96];
    for (auto _ : state) {
        report_layout(file.c_str());
        run(SIV_INIT, "", 'L');
        for (int i = 0; i < 10000; ++i) {
            // Row 123 gives 861 after Tuote and 1599,23 as the amount. The text is 66 bytes long,
            // within both the buffer and the 80-column row.
            std::snprintf(line, sizeof line, "%6d  Tuote %-30d %12d,%02d  K\x8eTE", i, i * 7,
                          i * 13, i % 100);
            run(SIV_PRINT, line, 'L');
        }
        run(SIV_CLOSE, "", 'L');
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    unlink(file.c_str());
    siv_reset();
    kit::test::stop();
}
// Lines per second of the wall clock (the file is written, not just computed).
BENCHMARK(BM_ListToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page is printed once before the loop, so the timing covers only the key and the viewer.
void BM_ViewerOpensPage(benchmark::State& state)
{
    kit::test::start_headless(25, 80, set_type_alignment);
    report_layout("TQLISTA.$$$");
    siv_prms.row_length = 133;
    run(SIV_INIT, "", 'N');
    std::string wide(133, '-');
    for (int i = 0; i < 60; ++i)
        run(SIV_PRINT, wide.c_str(), 'N');  // fills the page less the header
    run(SIV_CLOSE, "", 'N');
    for (auto _ : state) {
        // F10 is given before the call, as this thread can type nothing while the viewer runs.
        kit::test::key(kit::K_F10);
        SIV_nayta_sivu();
    }
    siv_reset();
    kit::test::stop();
}
BENCHMARK(BM_ViewerOpensPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
