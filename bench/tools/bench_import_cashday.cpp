// `tqdb import tq1db FILE` of 10 000, 100 000 and 1 000 000 cash-day
// records with their set connections, as `tqdb dump` writes them: days of
// 60 000 records (the day, then sales of a header and four lines), every
// record labelled with its address, each header in its day's PVM_MYY, each
// line in its day's PVM_TUO and its header's MYY_TUO.
// Figures: microseconds per record (wall clock, median of the turns) and the
// import's maximum resident set size. The import runs in a child process of
// its own, so that its peak is its own and not the benchmark's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/tools/tqdb_bench.h"
#include "databases/tq1db.h"

namespace {

using namespace tqdbbench;

constexpr int DAY_RECORDS = 60000;
constexpr int LINES_PER_SALE = 4;

void write_cashdays(const std::string& path, int n)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        die("import file");
    int day = 0, head = 0, voucher = 0, date = 0;
    for (int i = 0; i < n; ++i) {
        int dba = i + 1, at = i % DAY_RECORDS;
        if (at == 0) {
            day = dba;
            date = 19960000 + (i / DAY_RECORDS / 28 + 1) * 100 + i / DAY_RECORDS % 28 + 1;
            std::fprintf(f,
                         "mpv dba=%d kassapaiva=%d opened_by=\"1\" opened_date=%d "
                         "opened_time=800 first_voucher=%d opening_float=50000 closed_by=\"1\" "
                         "closed_date=%d closed_time=1805 last_voucher=%d cashier_code=\"1\" "
                         "@connect=sys_pvm_3:0\n",
                         dba, date, date, voucher + 1, date, voucher + DAY_RECORDS / 5);
        } else if ((at - 1) % (LINES_PER_SALE + 1) == 0) {
            head = dba;
            ++voucher;
            int total = 100 + voucher % 9000;
            std::fprintf(f,
                         "myy dba=%d myynti_nro=%d myynti_tapahtuma=1 cash_day=%d "
                         "time_hhmm=%d seller_code=\"%d\" cashier_code=\"1\" "
                         "slot[0].method_code=\"KATE\" slot[0].amount=%d total=%d "
                         "received=%d retail_sum=%d margin=%d net_total=%d net_margin=%d "
                         "@connect=PVM_MYY:%d\n",
                         dba, voucher, date, 800 + at / 100 % 1000, 1 + voucher % 9, total, total,
                         total, total, total / 3, total * 100 / 122, total / 4, day);
        } else {
            unsigned h = static_cast<unsigned>(i) * 2654435761u;
            int price = static_cast<int>(50 + h % 5000);
            std::fprintf(f,
                         "tuo dba=%d product_code=\"%u\" product_name=\"Tuote %u\" "
                         "seller_code=\"%d\" myynti_nro=%d quantity=1 unit_price=%d "
                         "line_total=%d retail_price=%d line_margin=%d line_vat=%d "
                         "unit_cost=%d cash_day=%d sort_code=\"ELIN\" item_class=\"ELIN\" "
                         "yksikko=\"kpl\" @connect=PVM_TUO:%d @connect=MYY_TUO:%d\n",
                         dba, 1000 + h % 5000, h % 5000, 1 + voucher % 9, voucher, price, price,
                         price, price / 3, price * 22 / 122, price * 2 / 3, date, day, head);
        }
    }
    if (std::fclose(f) != 0)
        die("import file");
}

// The import in a child process: its wall time and maximum resident set.
struct Run {
    double seconds;
    long max_rss_kb;
};
Run import_apart(const std::string& file)
{
    double t = now();
    pid_t pid = ::fork();
    if (pid < 0)
        die("fork");
    if (pid == 0)
        ::_exit(run_tqdb({"import", "tq1db", file}));
    int status = 0;
    rusage ru{};
    if (::wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("import");
    return {now() - t, ru.ru_maxrss};
}

struct Figures {
    double us;
    long max_rss_kb;
};
std::map<int, Figures> g_figures;

void BM_import_cashdays(benchmark::State& st)
{
    int n = static_cast<int>(st.range(0));
    std::string file = temp_file();
    write_cashdays(file, n);
    std::vector<double> took;
    long rss = 0;
    for (auto _ : st) {
        Dir d("tq1db");
        Run r = import_apart(file);
        took.push_back(r.seconds);
        rss = std::max(rss, r.max_rss_kb);
    }
    ::unlink(file.c_str());
    Figures f{median(took) * 1e6 / n, rss};
    g_figures[n] = f;
    st.counters["import_us"] = f.us;
    st.counters["max_rss_MB"] = static_cast<double>(f.max_rss_kb) / 1024;
}

BENCHMARK(BM_import_cashdays)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_cashdays)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_cashdays)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    run_benchmarks(register_tq1db, &argc, argv);
    if (g_figures.empty())
        return 0;
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    std::printf(
        "\nCash-day import, per record (us, wall clock, median of the turns) and the\n"
        "import's maximum resident set (MB; target: under 64 at every size).\n"
        "The benchmark itself, which the import starts from, holds %.1f MB.\n",
        static_cast<double>(self.ru_maxrss) / 1024);
    std::printf("%10s %8s %10s\n", "records", "import", "max RSS");
    for (auto& [n, f] : g_figures)
        std::printf("%10d %8.2f %10.1f\n", n, f.us, static_cast<double>(f.max_rss_kb) / 1024);
    return 0;
}
