// The till's posting of a 10-line sale ("tall_myynti": header, lines with
// their sets, stock counts, header rewrite, day record, one commit over
// tq1db and tq5db) against raw SQLite writing the same rows in one
// transaction in the same layout (one file in write-ahead-log mode,
// synchronous=FULL). Turns alternate between the two and
// are timed by the wall clock and the thread's CPU time; the counters give
// the medians and the ratio. A third figure is the posting with the
// voucher-number file written too, as the till does by default.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/admin.h"
#include "engine/db.h"
#include "bench/common/raw_sqlite.h"
#include "bench/common/sync_count.h"
#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "till/sale_posting.h"
#include "till/sales_form.h"
#include "databases/tosnro.h"
#include "databases/tq1db.h"
#include "databases/tq1db_access.h"

namespace {

using namespace rawbench;

constexpr int PRODUCTS = 1000;
constexpr int LINES = 10;

std::string g_dir;

[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "bench_till_posting: %s (status %d)\n", what, engine::status_word);
    std::exit(1);
}

// Callers need room for 10 and 14 bytes: 42 becomes "0000042" and "6400000000042", the latter
// thirteen digits and the null byte.
void code_of(int i, char* code, char* ean)
{
    std::snprintf(code, 10, "%07d", i);
    std::snprintf(ean, 14, "64%011d", i);
}

// Derives a product from its number alone, so the engine, the raw tables and the form agree
// without sharing data: product 30 has code 0000030, OVH 1030 and KH 630. The stock is enough for
// 500 000 sales of two pieces.
tuote_rec make_product(int i)
{
    tuote_rec p{};
    code_of(i, p.tuotekdi, p.EANkoodi);
    std::snprintf(p.nimike, sizeof p.nimike, "Tuote %d", i);
    std::snprintf(p.item_class, sizeof p.item_class, "MYYN");
    p.vat_flag = 'K';
    p.OVH = 1000 + i;
    p.KH = 600 + i;
    p.varasto_kpl = 1000000;
    return p;
}

// The sales form as the cashier left it: ten product rows.
void fill_form(int n)
{
    // Both postings fill the same global form inside their timed turn, so this cost falls on each
    // side alike.
    std::memset(&sale_form, 0, sizeof sale_form);
    std::strcpy(sale_form.seller_code, "1");
    std::strcpy(sale_form.cashier_code, "1");
    int64_t total = 0;
    for (int r = 0; r < LINES; ++r) {
        // Sale n takes ten products in a row, wrapping after 100 sales: n = 3 uses 30 to 39 and n
        // = 100 uses 0 to 9 again.
        int i = (n * LINES + r) % PRODUCTS;
        tuote_rec p = make_product(i);
        sale_row& row = sale_form.rows[r];
        std::memcpy(row.code, p.tuotekdi, sizeof p.tuotekdi);
        std::memcpy(row.name, p.nimike, sizeof p.nimike);
        row.quantity = 2;
        row.unit_price = p.OVH;
        row.line_total = 2 * p.OVH;
        std::memcpy(row.extract.tuotekdi, p.tuotekdi, sizeof p.tuotekdi);
        std::memcpy(row.extract.item_class, p.item_class, sizeof p.item_class);
        row.extract.vat_flag = 'K';
        row.extract.OVH = p.OVH;
        row.extract.KH = p.KH;
        total += row.line_total;
    }
    sale_form.total = static_cast<int32_t>(total);
    std::strcpy(sale_form.payments[0].method, "KÄTE");
    sale_form.payments[0].amount = sale_form.total;
    sale_form.received = sale_form.total;
    sale_form.vat_rate = 2200;
}

int32_t g_voucher = 1;

void posting_engine(int n)
{
    fill_form(n);
    sale_form.voucher = g_voucher++;
    if (engine::tx_begin("tall_myynti"))
        die("begin");
    myy header{};
    // Success is 1 here, unlike the engine calls around it, where 0 is success.
    if (post_sale(&header) != 1)
        die("post_sale");
    paiv_mpv(sale_form.voucher);
    // A status of 0 alone is not taken as proof of a commit; the flag is checked too, because the
    // time of a posting that was not written would mean nothing.
    bool committed = false;
    if (engine::tx_end(&committed) || !committed)
        die("end");
}

// ---- raw SQLite: the set links are indexed columns of the member rows.

struct {
    // Prepared once in build_raw and reused for each sale, so parsing SQL is not part of the
    // measured time.
    sqlite3_stmt *begin, *commit, *ins_head, *upd_head, *ins_line, *find_code, *upd_prod, *upd_day;
} raw;

int64_t g_raw_day = 0;

void build_raw()
{
    open_raw(g_dir, " eri_id INTEGER,", "CREATE INDEX line_eri ON line (eri_id, id);", true);
    exec_raw("BEGIN");
    sqlite3_stmt* ins =
        prep("INSERT INTO prod (code, ean, name, sort, data) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int i = 0; i < PRODUCTS; ++i) {
        tuote_rec p = make_product(i);
        insert_prod(ins, p.tuotekdi, p.EANkoodi, p.nimike, p.LAJITTELUKDI, &p, sizeof p);
    }
    sqlite3_finalize(ins);
    exec_raw("INSERT INTO day (day, data) VALUES (19960305, zeroblob(60))");
    // Read right after the insert, before another insert can replace the last row id. Each raw
    // sale links to this one day row.
    g_raw_day = sqlite3_last_insert_rowid(g_raw);
    exec_raw("COMMIT");
    raw.begin = prep("BEGIN IMMEDIATE");
    raw.commit = prep("COMMIT");
    raw.ins_head = prep("INSERT INTO head (number, day_id, seq, data) VALUES (?1, ?2, ?3, ?4)");
    raw.upd_head = prep("UPDATE head SET data = ?2 WHERE id = ?1");
    // eri_id is NULL on each line, but SQLite indexes NULLs too, so the extra index requested from
    // open_raw still costs an entry per line.
    raw.ins_line = prep(
        "INSERT INTO line (head_id, head_seq, day_id, day_ord, eri_id, data) VALUES (?1, ?2, ?3, "
        "?4, NULL, ?5)");
    raw.find_code = prep("SELECT id, data FROM prod WHERE code = ?1");
    raw.upd_prod = prep("UPDATE prod SET data = ?2 WHERE id = ?1");
    raw.upd_day = prep("UPDATE day SET data = ?2 WHERE id = ?1");
}

int32_t g_raw_voucher = 1;

void posting_raw(int n)
{
    // Shared by headers and lines and kept between calls, so it grows through the whole run: the
    // first sale uses 1 for its header and 2 to 11 for its lines, the next starts at 12.
    static int64_t seq = 0;
    fill_form(n);
    myy h{};
    h.myynti_nro = g_raw_voucher++;
    sale_header_buffer.myynti_nro = h.myynti_nro;
    save_voucher_number();  // the same file as the till's (when switched on)
    step_raw(raw.begin);
    h.total = sale_form.total;
    sqlite3_bind_int(raw.ins_head, 1, h.myynti_nro);
    sqlite3_bind_int64(raw.ins_head, 2, g_raw_day);
    sqlite3_bind_int64(raw.ins_head, 3, ++seq);
    // SQLITE_STATIC makes SQLite keep the pointer and not copy, so each bound buffer must stay
    // alive and unchanged until its statement has been stepped.
    sqlite3_bind_blob(raw.ins_head, 4, &h, sizeof h, SQLITE_STATIC);
    step_raw(raw.ins_head);
    // Must be saved before the line inserts, which change the last row id.
    int64_t head = sqlite3_last_insert_rowid(g_raw);
    for (int r = 0; r < LINES; ++r) {
        const sale_row& row = sale_form.rows[r];
        tuo t{};
        std::memcpy(t.product_code, row.code, sizeof t.product_code - 1);
        t.quantity = row.quantity;
        t.line_total = row.line_total;
        // A key that sorts by seller, then product code, then arrival, each part padded to a fixed
        // width. The first line of the first sale gives "1  0000000   00000002", 21 bytes.
        char ord[32];
        int on = std::snprintf(ord, sizeof ord, "%-3s%-10s%08lld", "1", t.product_code,
                               static_cast<long long>(++seq));
        sqlite3_bind_int64(raw.ins_line, 1, head);
        sqlite3_bind_int64(raw.ins_line, 2, seq);
        sqlite3_bind_int64(raw.ins_line, 3, g_raw_day);
        sqlite3_bind_blob(raw.ins_line, 4, ord, on, SQLITE_STATIC);
        sqlite3_bind_blob(raw.ins_line, 5, &t, sizeof t, SQLITE_STATIC);
        step_raw(raw.ins_line);
        sqlite3_bind_blob(raw.find_code, 1, t.product_code,
                          static_cast<int>(strlen(t.product_code)), SQLITE_STATIC);
        if (sqlite3_step(raw.find_code) != SQLITE_ROW)
            std::exit(1);
        int64_t id = sqlite3_column_int64(raw.find_code, 0);
        // The product is copied out before the reset, because the column's blob pointer is no
        // longer valid after it.
        tuote_rec p;
        std::memcpy(&p, sqlite3_column_blob(raw.find_code, 1), sizeof p);
        sqlite3_reset(raw.find_code);
        p.varasto_kpl -= t.quantity;
        sqlite3_bind_int64(raw.upd_prod, 1, id);
        sqlite3_bind_blob(raw.upd_prod, 2, &p, sizeof p, SQLITE_STATIC);
        step_raw(raw.upd_prod);
    }
    h.margin = 1;  // the header rewritten with its sums
    sqlite3_bind_int64(raw.upd_head, 1, head);
    sqlite3_bind_blob(raw.upd_head, 2, &h, sizeof h, SQLITE_STATIC);
    step_raw(raw.upd_head);
    mpv d{};
    d.last_voucher = h.myynti_nro;
    sqlite3_bind_int64(raw.upd_day, 1, g_raw_day);
    sqlite3_bind_blob(raw.upd_day, 2, &d, sizeof d, SQLITE_STATIC);
    step_raw(raw.upd_day);
    step_raw(raw.commit);
}

void build_engine()
{
    // Dictionaries are registered before the databases are created by name, and these are created
    // before they are opened. The order in the open string gives the database numbers used in
    // later calls: tq1db is 0 and tq5db is 1.
    if (register_tq1db() || register_tq5db() || register_tq7db())
        die("dictionary");
    for (const char* name : {"tq1db", "tq5db", "tq7db"})
        if (engine::create_database(name, nullptr))
            die("create");
    if (engine::open("tq1db;tq5db;tq7db", "x"))
        die("open");
    if (engine::tx_begin("build"))
        die("begin");
    for (int i = 0; i < PRODUCTS; ++i) {
        tuote_rec p = make_product(i);
        if (engine::fillnew(tq5db::TUOTE_REC, &p, 1))
            die("product");
    }
    std::memset(&day_buffer, 0, sizeof day_buffer);
    day_buffer.kassapaiva = 19960305;
    day_buffer.first_voucher = 1;
    // The chain runs left to right and stops at the first failure: the day is stored, linked, and
    // then its address is kept in the till's global for the owner calls below.
    if (engine::fillnew(tq1db::MPV, &day_buffer, 0) || engine::connect(tq1db::SYS_PVM_2, 0) ||
        engine::crget(&current_day_address, 0))
        die("day");
    if (engine::tx_end())
        die("end");
    // The open day owns the day's sets, as the till's start-up makes it.
    if (engine::crset(&current_day_address, 0) || engine::setor(tq1db::PVM_MYY, 0) ||
        engine::setor(tq1db::PVM_TUO, 0) || engine::setor(tq1db::PVM_ERI, 0))
        die("owner");
    operation_mode = 1;
}

// Seconds of the given clock. The thread's CPU clock stands still while the thread waits for the
// disk, so the gap between wall and CPU time shows the waiting.
double now(clockid_t c)
{
    timespec t;
    clock_gettime(c, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes the samples by value because nth_element reorders them. An even count gives the upper
// middle value, so 1, 2, 3, 4 gives 3; no samples give 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Turns {
    std::vector<double> wall[2], cpu[2];  // [0] the till's posting, [1] raw
    long syncs[2] = {};
    template <class F>
    void time(int side, F&& f)
    {
        long s = synccount::syncs();
        // The wall clock is read first at the start and last at the end, so its interval encloses
        // the CPU one.
        double w = now(CLOCK_MONOTONIC), c = now(CLOCK_THREAD_CPUTIME_ID);
        f();
        cpu[side].push_back(now(CLOCK_THREAD_CPUTIME_ID) - c);
        wall[side].push_back(now(CLOCK_MONOTONIC) - w);
        syncs[side] += synccount::syncs() - s;
    }
    void report(benchmark::State& st) const
    {
        double ew = median(wall[0]), rw = median(wall[1]), ec = median(cpu[0]), rc = median(cpu[1]);
        st.counters["till_us"] = ew * 1e6;
        st.counters["raw_us"] = rw * 1e6;
        st.counters["ratio"] = rw > 0 ? ew / rw : 0;
        st.counters["till_cpu_us"] = ec * 1e6;
        st.counters["raw_cpu_us"] = rc * 1e6;
        st.counters["cpu_ratio"] = rc > 0 ? ec / rc : 0;
        double n = static_cast<double>(wall[0].size());
        st.counters["till_syncs"] = n > 0 ? static_cast<double>(syncs[0]) / n : 0;
        st.counters["raw_syncs"] = n > 0 ? static_cast<double>(syncs[1]) / n : 0;
    }
};

// The side that goes first changes with each iteration, so that effects of the order fall on both
// alike. e and r advance together, which gives both sides the same sale. The library's own time
// covers the pair; the separate figures are in the counters.
void run_pairs(benchmark::State& st)
{
    Turns t;
    int e = 0, r = 0;
    int64_t i = 0;
    for (auto _ : st) {
        if (i++ % 2 == 0) {
            t.time(0, [&] { posting_engine(e++); });
            t.time(1, [&] { posting_raw(r++); });
        } else {
            t.time(1, [&] { posting_raw(r++); });
            t.time(0, [&] { posting_engine(e++); });
        }
    }
    t.report(st);
}

// The database transaction alone, the voucher-number file switched off.
void BM_a_posting_10_lines(benchmark::State& st)
{
    // The switch is a global that keeps its value, so each benchmark sets it for itself. It
    // matters to posting_raw as well, which calls save_voucher_number too.
    voucher_file_switch = '0';
    run_pairs(st);
}

// As the till posts by default: "tosnro.log" is also replaced (synced and
// renamed) before the header is stored.
void BM_b_posting_10_lines_with_voucher_file(benchmark::State& st)
{
    voucher_file_switch = '1';
    run_pairs(st);
}

BENCHMARK(BM_a_posting_10_lines)->MinTime(2.0);
BENCHMARK(BM_b_posting_10_lines_with_voucher_file)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    rawbench::who = "bench_till_posting";
    char tmpl[] = "/tmp/tq_bench_posting_XXXXXX";
    if (!::mkdtemp(tmpl))
        return 1;
    g_dir = tmpl;
    if (::chdir(g_dir.c_str()) != 0)
        return 1;
    ::setenv("DBFPATH", g_dir.c_str(), 1);
    // Both stores are built once, after the change of directory, and the two benchmarks go on with
    // the same growing data.
    build_engine();
    build_raw();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    engine::close();
    sqlite3_close(g_raw);
    // The exit status tells whether the directory could be removed.
    std::string cmd = "rm -rf '" + g_dir + "'";
    return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
