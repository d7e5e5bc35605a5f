// tqdb's bulk work over a product register of 10 000, 100 000 and
// 1 000 000 products:
// - import: `tqdb import tq5db FILE` of a file of product lines, against raw
//   SQLite loading the same records with the same keys (unique and plain
//   indexes) in one transaction in the same layout (one file in
//   write-ahead-log mode, synchronous=FULL); also the engine's calls alone
//   (fillnew of the same records in one transaction, no parsing), and raw
//   SQLite loading the very rows the engine stores (record and key entries);
// - check: `tqdb check tq5db` against SQLite's own integrity_check of the
//   raw file (which also verifies every index entry against its row).
// Each size runs in a fresh directory; engine and raw alternate which goes
// first. Times are by the wall clock, per record.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/common/raw_sqlite.h"
#include "bench/tools/tqdb_bench.h"
#include "databases/tq5db.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "tools/tqdb.h"

namespace {

using namespace rawbench;
using namespace tqdbbench;

// Product i: codes in file order, EAN codes, names and sort codes scattered
// (a scrambling bijection), so that three of the four keys go in at random
// places as they do in a real register.
tuote_rec make_product(int i)
{
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    tuote_rec p{};
    std::snprintf(p.tuotekdi, sizeof p.tuotekdi, "%07u", static_cast<unsigned>(i) % 10000000u);
    std::snprintf(p.EANkoodi, sizeof p.EANkoodi, "64%010u", h);
    std::snprintf(p.nimike, sizeof p.nimike, "Tuote %u %s", h % 50000, i % 2 ? "iso" : "pieni");
    char sort[40];
    std::snprintf(sort, sizeof sort, "%03u-%03u-%03u", h % 1000, (h >> 10) % 1000,
                  (h >> 20) % 1000);
    std::memcpy(p.LAJITTELUKDI, sort, sizeof p.LAJITTELUKDI - 1);
    std::strcpy(p.yksikko, "kpl");
    p.vat_flag = 'K';
    p.OVH = static_cast<int32_t>(100 + h % 100000);
    p.KH = p.OVH / 2;
    p.varasto_kpl = static_cast<int32_t>(h % 500);
    std::strcpy(p.item_class, "MYYN");
    return p;
}

void write_import_file(const std::string& path, int n)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        die("import file");
    for (int i = 0; i < n; ++i) {
        tuote_rec p = make_product(i);
        std::fprintf(f,
                     "tuote_rec tuotekdi=\"%s\" EANkoodi=\"%s\" nimike=\"%s\" LAJITTELUKDI=\"%s\" "
                     "yksikko=\"%s\" vat_flag=\"K\" OVH=%d KH=%d varasto_kpl=%d "
                     "item_class=\"%s\"\n",
                     p.tuotekdi, p.EANkoodi, p.nimike, p.LAJITTELUKDI, p.yksikko, p.OVH, p.KH,
                     p.varasto_kpl, p.item_class);
    }
    if (std::fclose(f) != 0)
        die("import file");
}

// The engine's calls alone: the same records by fillnew in one transaction.
double import_calls(int n)
{
    Dir d("tq5db");
    double t = now();
    if (engine::open("tq5db", "x") || engine::tx_begin("import"))
        die("open");
    for (int i = 0; i < n; ++i) {
        tuote_rec p = make_product(i);
        if (engine::fillnew(tq5db::TUOTE_REC, &p, 0))
            die("fillnew");
    }
    bool committed = false;
    if (engine::tx_end(&committed) || !committed)
        die("end");
    engine::close();
    return now() - t;
}

double import_raw(int n, std::string* dir_out)
{
    char tmpl[] = "/tmp/tq_bench_raw_XXXXXX";
    if (!::mkdtemp(tmpl))
        die("mkdtemp");
    *dir_out = tmpl;
    double t = now();
    open_raw(tmpl, "", "", true);
    exec_raw("BEGIN");
    sqlite3_stmt* ins =
        prep("INSERT INTO prod (code, ean, name, sort, data) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int i = 0; i < n; ++i) {
        tuote_rec p = make_product(i);
        insert_prod(ins, p.tuotekdi, p.EANkoodi, p.nimike, p.LAJITTELUKDI, &p, sizeof p);
    }
    sqlite3_finalize(ins);
    exec_raw("COMMIT");
    return now() - t;
}

// Raw SQLite loading the very rows the engine stores, in its tables: the
// record, then an entry (key, value, address) for each of its four keys.
double import_raw_rows(int n)
{
    char tmpl[] = "/tmp/tq_bench_rows_XXXXXX";
    if (!::mkdtemp(tmpl))
        die("mkdtemp");
    double t = now();
    if (sqlite3_open_v2((std::string(tmpl) + "/rows.db").c_str(), &g_raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        raw_fail("open");
    exec_raw(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
        "CREATE TABLE nw_rec (dba INTEGER PRIMARY KEY AUTOINCREMENT, rtype INTEGER NOT NULL,"
        " data BLOB NOT NULL);"
        "CREATE TABLE nw_key (kfield INTEGER NOT NULL, kval BLOB NOT NULL, dba INTEGER NOT NULL,"
        " PRIMARY KEY (kfield, kval, dba)) WITHOUT ROWID;"
        "BEGIN");
    sqlite3_stmt* rec = prep("INSERT INTO nw_rec (rtype, data) VALUES (10000, ?1)");
    sqlite3_stmt* key = prep("INSERT INTO nw_key (kfield, kval, dba) VALUES (?1, ?2, ?3)");
    for (int i = 0; i < n; ++i) {
        tuote_rec p = make_product(i);
        sqlite3_bind_blob(rec, 1, &p, sizeof p, SQLITE_STATIC);
        step_raw(rec);
        sqlite3_int64 dba = sqlite3_last_insert_rowid(g_raw);
        const char* keys[] = {p.tuotekdi, p.EANkoodi, p.nimike, p.LAJITTELUKDI};
        for (int k = 0; k < 4; ++k) {
            sqlite3_bind_int(key, 1, k);
            sqlite3_bind_blob(key, 2, keys[k], static_cast<int>(std::strlen(keys[k])),
                              SQLITE_STATIC);
            sqlite3_bind_int64(key, 3, dba);
            step_raw(key);
        }
    }
    sqlite3_finalize(rec);
    sqlite3_finalize(key);
    exec_raw("COMMIT");
    sqlite3_close(g_raw);
    g_raw = nullptr;
    double took = now() - t;
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return took;
}

double check_raw()
{
    double t = now();
    sqlite3_stmt* s = prep("PRAGMA integrity_check");
    if (sqlite3_step(s) != SQLITE_ROW ||
        std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok") != 0)
        raw_fail("integrity_check");
    sqlite3_finalize(s);
    return now() - t;
}

struct Figures {
    double tqdb_us, calls_us, raw_us, rows_us, check_us, raw_check_us;
};
std::map<int, Figures> g_figures;

void BM_import_and_check(benchmark::State& st)
{
    int n = static_cast<int>(st.range(0));
    std::string file = temp_file();
    write_import_file(file, n);
    std::vector<double> tq, calls, raw, rows, check, rcheck;
    int turn = 0;
    for (auto _ : st) {
        std::string raw_dir;
        bool raw_first = turn++ % 2 == 1;
        if (raw_first)
            raw.push_back(import_raw(n, &raw_dir));
        {
            Dir d("tq5db");
            double t = now();
            if (run_tqdb({"import", "tq5db", file}) != 0)
                die("import");
            tq.push_back(now() - t);
            t = now();
            if (run_tqdb({"check", "tq5db"}) != 0)
                die("check");
            check.push_back(now() - t);
        }
        if (!raw_first)
            raw.push_back(import_raw(n, &raw_dir));
        rcheck.push_back(check_raw());
        sqlite3_close(g_raw);
        g_raw = nullptr;
        std::error_code ec;
        std::filesystem::remove_all(raw_dir, ec);
        calls.push_back(import_calls(n));
        rows.push_back(import_raw_rows(n));
    }
    ::unlink(file.c_str());
    double per = 1e6 / n;
    Figures f{median(tq) * per,   median(calls) * per, median(raw) * per,
              median(rows) * per, median(check) * per, median(rcheck) * per};
    g_figures[n] = f;
    st.counters["import_us"] = f.tqdb_us;
    st.counters["calls_us"] = f.calls_us;
    st.counters["raw_us"] = f.raw_us;
    st.counters["import_ratio"] = f.tqdb_us / f.raw_us;
    st.counters["rows_us"] = f.rows_us;
    st.counters["rows_ratio"] = f.tqdb_us / f.rows_us;
    st.counters["check_us"] = f.check_us;
    st.counters["raw_check_us"] = f.raw_check_us;
    st.counters["check_ratio"] = f.check_us / f.raw_check_us;
}

BENCHMARK(BM_import_and_check)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_and_check)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_and_check)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    rawbench::who = "bench_tqdb";
    run_benchmarks(register_tq5db, &argc, argv);
    if (g_figures.empty())
        return 0;
    std::printf(
        "\nPer record, wall clock (us); medians of the turns. raw: a table with the\n"
        "four keys as indexes; rows: the engine's own rows (record, key entries):\n");
    std::printf("%10s %8s %8s %8s %6s %8s %6s %8s %8s %6s\n", "records", "import", "calls", "raw",
                "ratio", "rows", "ratio", "check", "raw chk", "ratio");
    for (auto& [n, f] : g_figures)
        std::printf("%10d %8.2f %8.2f %8.2f %6.2f %8.2f %6.2f %8.2f %8.2f %6.2f\n", n, f.tqdb_us,
                    f.calls_us, f.raw_us, f.tqdb_us / f.raw_us, f.rows_us, f.tqdb_us / f.rows_us,
                    f.check_us, f.raw_check_us, f.check_us / f.raw_check_us);
    auto lo = g_figures.begin(), hi = std::prev(g_figures.end());
    if (lo != hi)
        std::printf("check per record, %d against %d records: %.2fx (linear: 1)\n", hi->first,
                    lo->first, hi->second.check_us / lo->second.check_us);
    return 0;
}
