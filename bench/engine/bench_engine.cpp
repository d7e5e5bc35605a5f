// The engine against raw SQLite doing the same work on the same machine:
// (a) a lookup by a 13-character text key among 100 000 products,
// (b) a durable posting of a header and 10 lines with their set links plus
//     10 field rewrites in a second database of the same shop file,
// (c) a walk of a set of 10 000 members reading each record,
// and the memory of a program that has the 100 000 products open.
//
// Each benchmark runs the engine and raw SQLite in turns (alternating which
// goes first) and times every turn by the wall clock and by the thread's CPU
// time, so that load from other programs and the disk's fsync times fall on
// both alike. The counters give the medians and their ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/admin.h"
#include "engine/db.h"
#include "bench/common/raw_sqlite.h"

namespace {

using namespace rawbench;

#pragma pack(push, 2)
struct prod_rec {
    char code[10];
    char ean[14];
    char name[31];
    char sort[12];
    char rest[45];
    int32_t stock;
};
struct day_rec {
    int32_t day;
    char rest[56];
};
struct head_rec {
    int32_t number;
    char seller[3];
    char rest[105];
};
struct line_rec {
    char code[10];
    char name[31];
    char seller[3];
    char rest[86];
    int32_t qty;
};
#pragma pack(pop)
// The records are stored as raw bytes, so their sizes are fixed here. The texts of line_rec take
// 130 bytes; with packing 2 qty follows directly and gives 134, where 4-byte alignment would pad
// to 136.
static_assert(sizeof(prod_rec) == 116 && sizeof(head_rec) == 112 && sizeof(line_rec) == 134);

// The first number of each entry is the one the calls below use: keyfind(0) searches by code,
// keyfind(1) by ean, keyfirst(2) walks the names, and crread(4) and crwrite(4) touch only the
// stock.
constexpr engine::FieldDef prod_fields[] = {ENGINE_FIELD(0, prod_rec, code, Text, Unique),
                                            ENGINE_FIELD(1, prod_rec, ean, Text, Unique),
                                            ENGINE_FIELD(2, prod_rec, name, Text, Duplicates),
                                            ENGINE_FIELD(3, prod_rec, sort, Text, Duplicates),
                                            ENGINE_FIELD(4, prod_rec, stock, Int32, None)};
constexpr engine::RecordDef prod_records[] = {ENGINE_RECORD(10000, "prod", prod_rec, prod_fields)};
constexpr engine::Dictionary prod_dict = {"bprod", prod_records};

constexpr engine::FieldDef day_fields[] = {ENGINE_FIELD(0, day_rec, day, Int32, Unique)};
constexpr engine::FieldDef head_fields[] = {ENGINE_FIELD(1000, head_rec, number, Int32, Unique),
                                            ENGINE_FIELD(1001, head_rec, seller, Text, None)};
constexpr engine::FieldDef line_fields[] = {ENGINE_FIELD(2000, line_rec, code, Text, None),
                                            ENGINE_FIELD(2001, line_rec, name, Text, None),
                                            ENGINE_FIELD(2002, line_rec, seller, Text, None),
                                            ENGINE_FIELD(2003, line_rec, qty, Int32, None)};
constexpr engine::RecordDef pos_records[] = {ENGINE_RECORD(10000, "day", day_rec, day_fields),
                                             ENGINE_RECORD(10001, "head", head_rec, head_fields),
                                             ENGINE_RECORD(10002, "line", line_rec, line_fields)};
constexpr int32_t heads[] = {10001};
constexpr int32_t lines[] = {10002};
// The day's lines sort by seller, then by product code. posting_raw builds the same order into
// day_ord.
constexpr int32_t line_order[] = {2002, 2000};
// A line can be a member of two sets at once: that of its header (20003) and the sorted one of the
// day (20002). The posting connects both; the 10 000 lines for the walk are connected to their
// header only.
constexpr engine::SetDef pos_sets[] = {
    {20001, "DAY_HEAD", 10000, heads},
    {20002, "DAY_LINE", 10000, lines, engine::SetOrder::Sorted, line_order},
    {20003, "HEAD_LINE", 10001, lines},
};
constexpr engine::Dictionary pos_dict = {"bpos", pos_records, pos_sets};

constexpr int PRODUCTS = 100000;
constexpr int WALK = 10000;

std::string g_dir;
// Both sides draw header numbers from this one counter, so each sees gaps but no duplicates. It
// starts at 1 because the header of the walk has number 0 and the number is a unique key.
int32_t g_next_number = 1;
int64_t g_raw_day = 0, g_raw_big = 0;

// Always 13 characters: 64 and 11 digits, so product 1 is 6400000007919. 7919 has no factor in
// common with 100000000, so the products get different keys, and the largest product, 99999 *
// 7919, still fits an int.
std::string ean_of(int i)
{
    char b[16];
    std::snprintf(b, sizeof b, "64%011d", (i * 7919) % 100000000);
    return b;
}
std::string code_of(int i)
{
    char b[16];
    std::snprintf(b, sizeof b, "P%08d", i);
    return b;
}

// The record starts zeroed, so the bytes behind each text are the same on both sides. Names repeat
// every 5000 products, which puts 20 products on each name. Product 1234 gets the sort text
// 234-002-012, and the sort texts repeat after 91 000 products.
prod_rec make_prod(int i)
{
    prod_rec p{};
    std::snprintf(p.code, sizeof p.code, "%s", code_of(i).c_str());
    std::snprintf(p.ean, sizeof p.ean, "%s", ean_of(i).c_str());
    std::snprintf(p.name, sizeof p.name, "Tuote numero %d", i % 5000);
    std::snprintf(p.sort, sizeof p.sort, "%03d-%03d-%03d", i % 1000, i % 7, i % 13);
    p.stock = 100;
    return p;
}

// The product code wraps at PRODUCTS, so a line names an existing product however large i grows.
// The seller runs through 0, 1 and 2.
line_rec make_line(int i)
{
    line_rec l{};
    std::snprintf(l.code, sizeof l.code, "%s", code_of(i % PRODUCTS).c_str());
    std::snprintf(l.name, sizeof l.name, "rivi %d", i);
    std::snprintf(l.seller, sizeof l.seller, "%d", i % 3);
    l.qty = 1;
    return l;
}

// For engine calls only, since it prints the engine's last message; failures of raw SQLite go
// through raw_fail or a plain exit.
void die(const char* what)
{
    std::fprintf(stderr, "bench_engine: %s: %s\n", what, engine::last_message());
    std::exit(1);
}

// Raw SQLite: the same records in plain tables, set links as columns with
// indexes, in the engine's layout: one file in write-ahead-log mode with
// synchronous=FULL, normal locking, temporary tables in memory.
struct Raw {
    // Prepared once at the end of build_raw and reused in every turn, so parsing SQL is not part
    // of the times. Each use has to end in a reset before the next bind.
    sqlite3_stmt *find_ean, *find_code, *upd_prod, *ins_head, *ins_line, *walk, *begin, *commit;
} raw;

void build_raw()
{
    open_raw(g_dir, "", "", true);
    exec_raw("PRAGMA temp_store = MEMORY");
    // One transaction around the whole load, so that the 110 000 rows are not each committed and
    // synced on their own.
    exec_raw("BEGIN");
    sqlite3_stmt* ins =
        prep("INSERT INTO prod (code, ean, name, sort, data) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int i = 0; i < PRODUCTS; ++i) {
        prod_rec p = make_prod(i);
        insert_prod(ins, p.code, p.ean, p.name, p.sort, &p, sizeof p);
    }
    sqlite3_finalize(ins);
    exec_raw("INSERT INTO day (day, data) VALUES (1, zeroblob(60))");
    g_raw_day = sqlite3_last_insert_rowid(g_raw);
    // Day id 1 is the row just inserted, the first of a new table. The blobs of 60 and 112 zeros
    // have the sizes of day_rec and head_rec.
    exec_raw("INSERT INTO head (number, day_id, seq, data) VALUES (0, 1, 0, zeroblob(112))");
    g_raw_big = sqlite3_last_insert_rowid(g_raw);
    // The day columns stay NULL because these lines belong to the big header alone, as in
    // build_engine.
    sqlite3_stmt* il = prep(
        "INSERT INTO line (head_id, head_seq, day_id, day_ord, data) VALUES (?1, ?2, NULL, NULL, "
        "?3)");
    for (int i = 0; i < WALK; ++i) {
        line_rec l = make_line(i);
        sqlite3_bind_int64(il, 1, g_raw_big);
        sqlite3_bind_int(il, 2, i);
        // SQLITE_STATIC binds the address without a copy, so the row must be stepped while l is
        // still in scope.
        sqlite3_bind_blob(il, 3, &l, sizeof l, SQLITE_STATIC);
        step_raw(il);
    }
    sqlite3_finalize(il);
    exec_raw("COMMIT");
    raw.find_ean = prep("SELECT id, data FROM prod WHERE ean = ?1");
    raw.find_code = prep("SELECT id, data FROM prod WHERE code = ?1");
    raw.upd_prod = prep("UPDATE prod SET data = ?2 WHERE id = ?1");
    raw.ins_head = prep("INSERT INTO head (number, day_id, seq, data) VALUES (?1, ?2, ?3, ?4)");
    raw.ins_line = prep(
        "INSERT INTO line (head_id, head_seq, day_id, day_ord, data) VALUES (?1, ?2, ?3, ?4, ?5)");
    raw.walk = prep("SELECT data FROM line WHERE head_id = ?1 ORDER BY head_seq");
    // IMMEDIATE takes the write lock at the start instead of at the first insert.
    raw.begin = prep("BEGIN IMMEDIATE");
    raw.commit = prep("COMMIT");
}

engine::DbAddr g_day = 0, g_big = 0;

// Dictionaries are registered before the databases are created and opened from them. The calls
// return nonzero on failure, so each chain with || stops at its first error.
void build_engine()
{
    if (engine::register_dictionary(prod_dict) || engine::register_dictionary(pos_dict))
        die("dictionary");
    if (engine::create_database("bpos", nullptr) || engine::create_database("bprod", nullptr))
        die("create");
    // The place in this list is the database number in later calls: 0 is bpos, 1 is bprod.
    if (engine::open("bpos;bprod", "x"))
        die("open");
    if (engine::tx_begin("build"))
        die("begin");
    for (int i = 0; i < PRODUCTS; ++i) {
        prod_rec p = make_prod(i);
        if (engine::fillnew(10000, &p, 1))
            die("fillnew prod");
    }
    day_rec d{};
    d.day = 1;
    if (engine::fillnew(10000, &d, 0) || engine::crget(&g_day, 0))
        die("day");
    head_rec h{};
    h.number = 0;
    // The order matters: fillnew makes the header the current record, crget takes its address for
    // the walk, and setor makes it the owner that the connect calls below join their lines to.
    if (engine::fillnew(10001, &h, 0) || engine::crget(&g_big, 0) || engine::setor(20003, 0))
        die("head");
    for (int i = 0; i < WALK; ++i) {
        line_rec l = make_line(i);
        if (engine::fillnew(10002, &l, 0) || engine::connect(20003, 0))
            die("line");
    }
    if (engine::tx_end())
        die("end");
}

std::vector<std::string> g_keys;

// ---- The work, one turn each ------------------------------------------------

constexpr int LOOKUPS = 200;  // keyfinds in one turn of (a)

// The position is kept by the caller and runs on from turn to turn. With 200 lookups a turn and
// 1000 keys, the list starts over every fifth turn.
void keyfind_engine(size_t* at)
{
    prod_rec p;
    for (int n = 0; n < LOOKUPS; ++n) {
        const std::string& k = g_keys[(*at)++ % g_keys.size()];
        if (engine::keyfind(1, k.c_str(), 1) != 0 || engine::recread(&p, 1) != 0)
            die("keyfind");
        benchmark::DoNotOptimize(p);
    }
}

void keyfind_raw(size_t* at)
{
    prod_rec p;
    for (int n = 0; n < LOOKUPS; ++n) {
        const std::string& k = g_keys[(*at)++ % g_keys.size()];
        // Bound as a blob because the keys were inserted as blobs; in SQLite a text value never
        // equals a blob, so a text bind would find nothing.
        sqlite3_bind_blob(raw.find_ean, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        if (sqlite3_step(raw.find_ean) != SQLITE_ROW)
            std::exit(1);
        // Copied before the reset, which ends the life of the column's memory. The copy also
        // matches the engine's recread, which fills a record too.
        std::memcpy(&p, sqlite3_column_blob(raw.find_ean, 1), sizeof p);
        sqlite3_reset(raw.find_ean);
        benchmark::DoNotOptimize(p);
    }
}

// One header connected to the day, 10 lines each connected to the header
// and to the day's sorted set, and per line the stock of a product in the
// other database read and rewritten; one transaction over both databases.
void posting_engine(int n)
{
    if (engine::tx_begin("post"))
        die("begin");
    head_rec h{};
    h.number = g_next_number++;
    // The new header joins the day, whose ownership BM_b_posting set up, and then becomes the
    // owner of set 20003, so that the lines below go to it.
    if (engine::fillnew(10001, &h, 0) || engine::connect(20001, 0) || engine::setor(20003, 0))
        die("head");
    for (int i = 0; i < 10; ++i) {
        // Turn n uses lines and products n * 10 to n * 10 + 9: turn 3 takes P00000030 to
        // P00000039. posting_raw computes the same.
        line_rec l = make_line(n * 10 + i);
        if (engine::fillnew(10002, &l, 0) || engine::connect(20003, 0) || engine::connect(20002, 0))
            die("line");
        std::string code = code_of((n * 10 + i) % PRODUCTS);
        int32_t stock;
        if (engine::keyfind(0, code.c_str(), 1) || engine::crread(4, &stock, 1))
            die("prod");
        stock -= 1;
        if (engine::crwrite(4, &stock, 1))
            die("crwrite");
    }
    // The end of the transaction must both return no error and report a commit; either one missing
    // stops the run.
    bool committed = false;
    if (engine::tx_end(&committed) || !committed)
        die("end");
}

// The same in plain tables: the set links are indexed columns of the
// member rows, the product keys unique and plain indexes.
void posting_raw(int n)
{
    // Gives headers and lines their order of insertion. It is static, so it keeps rising over all
    // turns and calls.
    static int64_t seq = 1000000;
    step_raw(raw.begin);
    head_rec h{};
    h.number = g_next_number++;
    sqlite3_bind_int(raw.ins_head, 1, h.number);
    sqlite3_bind_int64(raw.ins_head, 2, g_raw_day);
    sqlite3_bind_int64(raw.ins_head, 3, ++seq);
    sqlite3_bind_blob(raw.ins_head, 4, &h, sizeof h, SQLITE_STATIC);
    step_raw(raw.ins_head);
    // Read before the lines are inserted, as each insert replaces the last row id.
    int64_t head = sqlite3_last_insert_rowid(g_raw);
    for (int i = 0; i < 10; ++i) {
        line_rec l = make_line(n * 10 + i);
        char ord[32];
        // Builds a key that sorts by bytes as seller, code, then insertion: three fields padded to
        // 3, 10 and 8 characters, 21 in all. The second line of the first posting gives "1
        // P00000001 01000003". The increment here also sets the seq bound as head_seq below.
        int on = std::snprintf(ord, sizeof ord, "%-3s%-10s%08lld", l.seller, l.code,
                               static_cast<long long>(++seq));
        sqlite3_bind_int64(raw.ins_line, 1, head);
        sqlite3_bind_int64(raw.ins_line, 2, seq);
        sqlite3_bind_int64(raw.ins_line, 3, g_raw_day);
        sqlite3_bind_blob(raw.ins_line, 4, ord, on, SQLITE_STATIC);
        sqlite3_bind_blob(raw.ins_line, 5, &l, sizeof l, SQLITE_STATIC);
        step_raw(raw.ins_line);
        std::string code = code_of((n * 10 + i) % PRODUCTS);
        sqlite3_bind_blob(raw.find_code, 1, code.data(), static_cast<int>(code.size()),
                          SQLITE_STATIC);
        if (sqlite3_step(raw.find_code) != SQLITE_ROW)
            std::exit(1);
        int64_t id = sqlite3_column_int64(raw.find_code, 0);
        prod_rec p;
        // The id and the record are both taken out before the reset. The update then writes the
        // whole 116-byte record back, while the engine side rewrites one field.
        std::memcpy(&p, sqlite3_column_blob(raw.find_code, 1), sizeof p);
        sqlite3_reset(raw.find_code);
        p.stock -= 1;
        sqlite3_bind_int64(raw.upd_prod, 1, id);
        sqlite3_bind_blob(raw.upd_prod, 2, &p, sizeof p, SQLITE_STATIC);
        step_raw(raw.upd_prod);
    }
    step_raw(raw.commit);
}

void walk_engine()
{
    line_rec l;
    // The owner is set again in each walk, because a posting leaves its own last header as the
    // owner of set 20003.
    if (engine::crset(&g_big, 0) || engine::setor(20003, 0))
        die("owner");
    int n = 0;
    for (int16_t s = engine::findfm(20003, 0); s == 0; s = engine::findnm(20003, 0)) {
        engine::recread(&l, 0);
        benchmark::DoNotOptimize(l);
        ++n;
    }
    // Proves that the walk saw the full set. It holds after the postings too, since they connect
    // their lines to new headers.
    if (n != WALK)
        die("walk");
}

void walk_raw()
{
    line_rec l;
    int n = 0;
    sqlite3_bind_int64(raw.walk, 1, g_raw_big);
    // Any result but a row ends the loop, an error as well; the count below catches a walk cut
    // short.
    while (sqlite3_step(raw.walk) == SQLITE_ROW) {
        std::memcpy(&l, sqlite3_column_blob(raw.walk, 0), sizeof l);
        benchmark::DoNotOptimize(l);
        ++n;
    }
    sqlite3_reset(raw.walk);
    if (n != WALK)
        std::exit(1);
}

// ---- Paired timing ------------------------------------------------------------

double now(clockid_t c)
{
    timespec t;
    clock_gettime(c, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Turns {
    std::vector<double> wall[2], cpu[2];  // [0] engine, [1] raw

    template <class F>
    void time(int side, F&& f)
    {
        // The wall clock is read first and last, so the CPU span lies inside the wall span and the
        // cost of reading the CPU clock falls on the wall time.
        double w = now(CLOCK_MONOTONIC), c = now(CLOCK_THREAD_CPUTIME_ID);
        f();
        cpu[side].push_back(now(CLOCK_THREAD_CPUTIME_ID) - c);
        wall[side].push_back(now(CLOCK_MONOTONIC) - w);
    }

    // Takes a copy because nth_element reorders it. For an even count it gives the upper of the
    // two middle values: 3 for 1, 2, 3, 4.
    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    // Medians per turn in microseconds (per item when `per` > 1) and ratios.
    void report(benchmark::State& st, double per) const
    {
        // The clocks give seconds. A keyfind turn of 0.0004 s is 400 us, and divided by its 200
        // lookups 2 us each. A ratio below 1 means that the engine was faster; with a raw median
        // of 0 the ratio is given as 0.
        double ew = median(wall[0]), rw = median(wall[1]), ec = median(cpu[0]), rc = median(cpu[1]);
        st.counters["engine_us"] = ew * 1e6 / per;
        st.counters["raw_us"] = rw * 1e6 / per;
        st.counters["ratio"] = rw > 0 ? ew / rw : 0;
        st.counters["engine_cpu_us"] = ec * 1e6 / per;
        st.counters["raw_cpu_us"] = rc * 1e6 / per;
        st.counters["cpu_ratio"] = rc > 0 ? ec / rc : 0;
    }
};

// Runs engine and raw turns in alternating order.
template <class E, class R>
void pairs(benchmark::State& st, double per, E&& engine_turn, R&& raw_turn)
{
    Turns t;
    int64_t i = 0;
    for (auto _ : st) {
        // One iteration is a pair of turns, so the library's own time column covers both sides
        // together; the counters tell them apart.
        if (i++ % 2 == 0) {
            t.time(0, engine_turn);
            t.time(1, raw_turn);
        } else {
            t.time(1, raw_turn);
            t.time(0, engine_turn);
        }
    }
    t.report(st, per);
}

void BM_a_keyfind(benchmark::State& st)
{
    // Separate positions that advance alike, so both sides look up the same keys in the same
    // order.
    size_t e = 0, r = 0;
    pairs(
        st, LOOKUPS, [&] { keyfind_engine(&e); }, [&] { keyfind_raw(&r); });
}

void BM_b_posting(benchmark::State& st)
{
    // The postings connect to these two sets without naming an owner, so the day must be made
    // current and set as the owner before the first turn.
    if (engine::crset(&g_day, 0) || engine::setor(20001, 0) || engine::setor(20002, 0))
        die("owner");
    // These start from 0 on each call, and the library may call a benchmark several times.
    // Products are then posted again, but header numbers come from g_next_number and stay unique.
    int e = 0, r = 0;
    pairs(
        st, 1, [&] { posting_engine(e++); }, [&] { posting_raw(r++); });
}

void BM_c_walk(benchmark::State& st)
{
    pairs(
        st, 1, [] { walk_engine(); }, [] { walk_raw(); });
}

// A program that opens the 100 000 products, looks 1000 of them up and
// walks the name key: its peak resident memory, in a process of its own.
int rss_child(const char* dir)
{
    setenv("DBFPATH", dir, 1);
    // Only bprod is opened here, so it is database 0 in the calls below, not 1 as in the
    // benchmarks.
    if (engine::register_dictionary(prod_dict) || engine::open("bprod", "x"))
        return 1;
    prod_rec p;
    for (int i = 0; i < 1000; ++i) {
        if (engine::keyfind(1, ean_of((i * 104729) % PRODUCTS).c_str(), 0))
            return 1;
        engine::recread(&p, 0);
    }
    // Reads every product in name order, so the peak includes a pass over the whole database.
    for (int16_t s = engine::keyfirst(2, 0); s == 0; s = engine::keynext(2, 0))
        engine::recread(&p, 0);
    // Stays -1 when the status or its VmHWM entry, the peak resident size in kB, can't be read.
    long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kb = std::atol(line + 6);
        std::fclose(f);
    }
    // Standard output is the pipe to the parent, which parses this number, so the child must print
    // nothing before it.
    std::printf("%ld\n", kb);
    engine::close();
    return 0;
}

long child_rss_kb()
{
    // The parent lets go of the databases before the child opens bprod, so this comes after the
    // last engine benchmark.
    engine::close();
    std::string cmd = "/proc/self/exe";
    int fd[2];
    if (pipe(fd) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd[1], 1);
        close(fd[0]);
        // The exec replaces the forked copy of this process, so the memory of the parent's build
        // and benchmarks isn't counted in the child's peak.
        execl("/proc/self/exe", "bench_engine", "--rss-child", g_dir.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if the exec fails. _exit leaves out the exit handlers and the buffered
        // output inherited from the parent.
        _exit(127);
    }
    // With the parent's write end open, the read below would never see the end of the pipe if the
    // child printed nothing.
    close(fd[1]);
    char buf[64] = {};
    ssize_t n = read(fd[0], buf, sizeof buf - 1);
    close(fd[0]);
    int status;
    waitpid(pid, &status, 0);
    return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(buf) : -1;
}

// Prints the usual console report and also keeps the counters by benchmark name, for the table
// main prints at the end.
class Collect : public benchmark::ConsoleReporter {
 public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.iterations > 0 && r.run_type == Run::RT_Iteration) {
                std::string name = r.benchmark_name();
                // The library adds settings such as the minimum time after a slash; cutting there
                // leaves the plain name that main looks up.
                name = name.substr(0, name.find('/'));
                for (auto& [k, c] : r.counters)
                    counters[name][k] = c.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::map<std::string, double>> counters;
};

}  // namespace

BENCHMARK(BM_a_keyfind)->MinTime(3.0);
BENCHMARK(BM_b_posting)->MinTime(5.0);
BENCHMARK(BM_c_walk)->MinTime(3.0);

int main(int argc, char** argv)
{
    // Checked before anything is built: the child started by child_rss_kb must only open the
    // existing files and measure.
    if (argc == 3 && std::strcmp(argv[1], "--rss-child") == 0)
        return rss_child(argv[2]);
    rawbench::who = "bench_engine";
    char tmpl[] = "/tmp/tq-bench-XXXXXX";
    if (!mkdtemp(tmpl))
        return 1;
    g_dir = tmpl;
    // Set before the databases are created, so that they go to the scratch directory.
    setenv("DBFPATH", g_dir.c_str(), 1);
    std::printf("Building %d products and a set of %d members in %s ...\n", PRODUCTS, WALK,
                g_dir.c_str());
    build_engine();
    build_raw();
    // 1000 different products spread over the whole range: 0, 4729, 9458 and so on.
    for (int i = 0; i < 1000; ++i)
        g_keys.push_back(ean_of((i * 104729) % PRODUCTS));
    benchmark::Initialize(&argc, argv);
    Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    struct {
        const char* what;
        const char* name;
        double target;
    } rows[] = {{"(a) keyfind, 100 000 records", "BM_a_keyfind", 1.5},
                {"(b) durable posting", "BM_b_posting", 1.2},
                {"(c) walk of 10 000 members", "BM_c_walk", 1.5}};
    std::printf("\nMedians of the paired turns (us; (a) per lookup):\n");
    std::printf("%-30s %11s %11s %7s %11s %11s %7s %7s\n", "", "engine", "raw", "ratio",
                "engine cpu", "raw cpu", "cpu", "target");
    for (auto& row : rows) {
        auto it = rep.counters.find(row.name);
        // A benchmark left out by a filter on the command line has no counters, and its row is
        // skipped.
        if (it == rep.counters.end())
            continue;
        auto& c = it->second;
        // Both the wall and the CPU ratio must meet the target. The verdict is only printed; the
        // exit status is 0 even with OVER.
        bool ok = c["ratio"] <= row.target && c["cpu_ratio"] <= row.target;
        std::printf("%-30s %11.2f %11.2f %7.2f %11.2f %11.2f %7.2f %7.2f %s\n", row.what,
                    c["engine_us"], c["raw_us"], c["ratio"], c["engine_cpu_us"], c["raw_cpu_us"],
                    c["cpu_ratio"], row.target, ok ? "ok" : "OVER");
    }
    // Measured before the directory is removed, since the child opens the products there. A result
    // of -1 counts as OVER.
    long kb = child_rss_kb();
    std::printf("%-30s %9.1fMB %55s %s\n", "memory, 100 000 products open", kb / 1024.0, "30MB",
                kb >= 0 && kb < 30 * 1024 ? "ok" : "OVER");
    sqlite3_close(g_raw);
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return 0;
}
