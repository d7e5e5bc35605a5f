// The three databases through the database utility: created empty, the
// sample shop's fixtures imported and checked, dumps in the records' names.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/db.h"
#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "databases/tq1db.h"
#include "databases/tq9db.h"
#include "databases/tqXdb.h"
#include "tools/tqdb.h"
#include "tests/support/scratch_dir.h"

namespace {

// The exit code of one run of the tool, with what it wrote to its two output streams.
struct Result {
    int code;
    std::string out, err;
};

Result tqdb(std::vector<std::string> args)
{
    args.insert(args.begin(), "tqdb");
    // The pointers lead into the strings of args, so args must not change until tqdb_run has
    // returned. The list ends with a null pointer that is not counted in the number of arguments,
    // as for main.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    char *out = nullptr, *err = nullptr;
    size_t out_n = 0, err_n = 0;
    FILE* o = open_memstream(&out, &out_n);
    FILE* e = open_memstream(&err, &err_n);
    int code = tqdb_run(static_cast<int>(args.size()), argv.data(), o, e);
    // The text and its length are certain to be up to date after a flush or a close, so both
    // streams are closed before the buffers are copied into the result.
    std::fclose(o);
    std::fclose(e);
    Result r{code, out, err};
    // open_memstream allocates the buffers with malloc and leaves them to the caller. The strings
    // in r are copies and outlive them.
    std::free(out);
    std::free(err);
    return r;
}

// tqdb reads and writes UTF-8, while our literals are CP437.
const std::string KATE = "K\xC3\x84TE";

// An empty prefix matches every line, which the fixture test uses to count the whole dump.
int lines_starting(const std::string& text, const std::string& prefix)
{
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            ++n;
    return n;
}

class Tqdb : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_tqdb"));
        ::setenv("DBFPATH", dir_.path().c_str(), 1);
        // The tool and the engine find a database's layout by its name, so all five dictionaries
        // are registered before any test creates one.
        ASSERT_EQ(engine::register_dictionary(tq1db_dictionary), 0);
        ASSERT_EQ(engine::register_dictionary(tq5db_dictionary), 0);
        ASSERT_EQ(engine::register_dictionary(tq7db_dictionary), 0);
        ASSERT_EQ(engine::register_dictionary(tq9db_dictionary), 0);
        ASSERT_EQ(engine::register_dictionary(tqXdb_dictionary), 0);
    }
    void TearDown() override
    {
        // Closed while the directory member still exists, since a test may have opened a database
        // in it.
        engine::close();
        ::unsetenv("DBFPATH");
    }
    std::string file(const char* name, const std::string& text)
    {
        std::string path = dir_.path() + "/" + name;
        // The stream is a temporary and closes at the end of the statement, so the text is
        // complete before the tool gets the path.
        std::ofstream(path) << text;
        return path;
    }
    ScratchDir dir_;
};

TEST_F(Tqdb, InitCreatesTheTillAndProductDatabases)
{
    Result r = tqdb({"init", "tq1db", "tq5db"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Newly created databases must pass the check while they are still empty.
    EXPECT_EQ(tqdb({"check", "tq1db", "tq5db"}).code, 0);
    EXPECT_NE(tqdb({"init", "tq5db"}).code, 0);  // never overwrites
}

TEST_F(Tqdb, SampleShopFixturesImportAndCheck)
{
    // The names end in a space so that a record type with a longer name of the same beginning is
    // not counted. An empty list means that the fixture has no records.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> records;
    } cases[] = {
        {"tq7db",
         {{"company_rec ", 1},
          {"myyja_r ", 4},
          {"payment_method_rec ", 5},
          {"defaults_rec ", 1},
          {"sales_target_rec ", 3}}},
        {"tq5db", {{"tuote_rec ", 21}}},
        {"tq1db", {}},
        {"tq9db", {}},
        {"tqXdb", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(tqdb({"init", c.name}).code, 0);
        Result imp =
            tqdb({"import", c.name, std::string(TQ_DATA_DIR "/fixture") + "/" + c.name + ".txt"});
        ASSERT_EQ(imp.code, 0) << imp.err;
        Result chk = tqdb({"check", c.name});
        EXPECT_EQ(chk.code, 0) << chk.out << chk.err;
        Result dump = tqdb({"dump", c.name});
        ASSERT_EQ(dump.code, 0) << dump.err;
        int total = 0;
        for (auto& [prefix, n] : c.records) {
            EXPECT_EQ(lines_starting(dump.out, prefix), n) << prefix;
            total += n;
        }
        // Together with the counts above this rules out records of types not listed: tq7db must
        // dump 1 + 4 + 5 + 1 + 3 = 14 lines and tq1db none at all.
        EXPECT_EQ(lines_starting(dump.out, ""), total) << dump.out;
    }
    // The defaults the till and the cash-day opening take.
    Result d = tqdb({"dump", "tq7db", "defaults_rec"});
    EXPECT_NE(d.out.find("kauppa_kdi=\"0\" vat_rate=2200 opening_float=50000"), std::string::npos)
        << d.out;
    Result m = tqdb({"dump", "tq7db", "payment_method_rec"});
    // The dump is UTF-8, so the code is looked for in that form and not as the CP437 literal the
    // till's own tests use.
    EXPECT_NE(m.out.find("mtapakoodi=\"" + KATE + "\""), std::string::npos);
}

std::string product_line(const char* code, const char* ean)
{
    // One line of import text, with its line end, so that two calls can be joined into a file of
    // two products.
    return std::string("tuote_rec tuotekdi=\"") + code + "\" EANkoodi=\"" + ean +
           "\" nimike=\"Irtokarkki\" yksikko=\"kg\"\n";
}

// A shop sells loose goods and its own products without barcodes: an empty
// EAN code is no EAN code, so any number of products may be without one.
TEST_F(Tqdb, ProductsWithoutAnEanCodeImportAndCheck)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        bool stored;
    } cases[] = {
        {"both_without", "", "", true},
        {"one_without", "", "6410000000013", true},
        {"equal", "6410000000013", "6410000000013", false},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        SCOPED_TRACE(name);
        // The dictionary is named apart from the database, so each case gets a product database of
        // its own under the case's name.
        ASSERT_EQ(tqdb({"init", "--dict", "tq5db", name}).code, 0);
        Result imp =
            tqdb({"import", name,
                  file("p.txt", product_line("1", c.first) + product_line("2", c.second))});
        EXPECT_EQ(imp.code == 0, c.stored) << imp.err;
        if (!c.stored) {
            EXPECT_NE(imp.err.find("line 2: a unique key of this tuote_rec is taken"),
                      std::string::npos)
                << imp.err;
        }
        Result chk = tqdb({"check", name});
        EXPECT_EQ(chk.code, 0) << chk.out << chk.err;
        // The refused import leaves 0 products and not 1: the first line was valid but is taken
        // back with the second.
        EXPECT_EQ(lines_starting(tqdb({"dump", name}).out, "tuote_rec "), c.stored ? 2 : 0);
    }
}

// A shop's tq5db from before: its dictionary's fingerprint of then, and its
// one product without an EAN code in the EAN key. It checks clean and takes
// more products without one.
TEST_F(Tqdb, AnEarlierProductDatabaseKeepsWorking)
{
    ASSERT_EQ(tqdb({"init", "tq5db"}).code, 0);
    ASSERT_EQ(tqdb({"import", "tq5db",
                    file("a.txt", product_line("1", "") + product_line("2", "6410000000013"))})
                  .code,
              0);
    // The older state cannot be made through the tool, so the database file is changed directly
    // with SQLite while the tool is not running.
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.path() + "/tqshop.db").c_str(), &c), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c,
                           "UPDATE \"tq5db.nw_meta\" SET v = '494a23504996dad1' "
                           "WHERE k = 'fingerprint';"
                           "INSERT OR IGNORE INTO \"tq5db.nw_key\" VALUES (1, x'', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the next run of the tool, which opens the same file.
    sqlite3_close(c);
    Result chk = tqdb({"check", "tq5db"});
    EXPECT_EQ(chk.code, 0) << chk.out << chk.err;
    // Product 1 already holds the empty code in the key, so this import shows that such an entry
    // does not count as taken. The dump then has 2 + 1 = 3 products.
    Result imp = tqdb({"import", "tq5db", file("b.txt", product_line("3", ""))});
    EXPECT_EQ(imp.code, 0) << imp.err;
    chk = tqdb({"check", "tq5db"});
    EXPECT_EQ(chk.code, 0) << chk.out << chk.err;
    EXPECT_EQ(lines_starting(tqdb({"dump", "tq5db"}).out, "tuote_rec "), 3);
}

TEST_F(Tqdb, DumpShowsTheFieldNamesAndSetLinks)
{
    ASSERT_EQ(tqdb({"init", "tq1db", "tq5db"}).code, 0);
    std::string sale =
        "mpv dba=d kassapaiva=19960305 opened_by=\"1\" opened_time=815 first_voucher=1235 "
        "@connect=sys_pvm_2:0\n"
        "myy dba=h myynti_nro=1235 myynti_tapahtuma=1 cash_day=19960305 seller_code=\"2\" "
        "slot[0].method_code=\"" +
        KATE +
        "\" slot[0].amount=3000 total=3000 @connect=PVM_MYY:d\n"
        "tuo dba=l2 product_code=\"1002\" seller_code=\"2\" myynti_nro=1235 quantity=1 "
        "@connect=MYY_TUO:h "
        "@connect=PVM_TUO:d\n"
        "tuo dba=l1 product_code=\"1001\" seller_code=\"2\" myynti_nro=1235 quantity=2 "
        "@connect=MYY_TUO:h "
        "@connect=PVM_TUO:d\n";
    Result imp = tqdb({"import", "tq1db", file("sale.txt", sale)});
    ASSERT_EQ(imp.code, 0) << imp.err;
    EXPECT_EQ(tqdb({"check", "tq1db"}).code, 0);
    Result dump = tqdb({"dump", "tq1db"});
    ASSERT_EQ(dump.code, 0);
    EXPECT_NE(dump.out.find(" slot[0].method_code=\"" + KATE + "\""), std::string::npos);
    // Fields left out of the import must still be dumped, as 0 or as an empty text, and each
    // membership must come back as a @connect part.
    for (const char* name :
         {"mpv dba=",
          " kassapaiva=19960305 opened_by=\"1\" opened_date=0 opened_time=815 first_voucher=1235",
          " closed_by=\"\"", " last_voucher=0 cashier_code=\"\"", "@connect=sys_pvm_2:0",
          "myy dba=",
          " myynti_nro=1235 myynti_tapahtuma=1 cash_day=19960305 time_hhmm=0 manual_total=0",
          " slot[0].amount=3000 slot[1].method_code=\"\"", " net_margin=0 extra_text=\"\"",
          "tuo dba=",
          " product_code=\"1002\" product_name=\"\" seller_code=\"2\" myynti_nro=1235 quantity=1",
          " eri_day=0 sort_code=\"\" item_class=\"\" yksikko=\"\"",
          "@connect=MYY_TUO:", "@connect=PVM_TUO:"})
        EXPECT_NE(dump.out.find(name), std::string::npos) << name << "\n" << dump.out;
    EXPECT_EQ(dump.out.find("reserved"), std::string::npos);  // no field of its own

    // Under the day the lines come by product code, under the header by row.
    ASSERT_EQ(engine::open("tq1db", "x"), 0);
    // The day is the one member of the open days. Finding it makes it the current record, which
    // setor then makes the owner of its lines.
    ASSERT_EQ(engine::findfm(tq1db::SYS_PVM_2, 0), 0);
    ASSERT_EQ(engine::setor(tq1db::PVM_TUO, 0), 0);
    std::string order;
    for (int16_t s = engine::findfm(tq1db::PVM_TUO, 0); s == 0;
         s = engine::findnm(tq1db::PVM_TUO, 0)) {
        tuo t;
        ASSERT_EQ(engine::recread(&t, 0), 0);
        order += std::string(t.product_code) + " ";
    }
    // 1002 was imported first, so this order can come only from the sorting of the set. Both lines
    // have seller 2, which leaves the product code to decide.
    EXPECT_EQ(order, "1001 1002 ");
}

}  // namespace
