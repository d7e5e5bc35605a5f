// tqdb on the test dictionary: init, dump, import (and its refusals), check.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/admin.h"
#include "engine/db.h"
#include "tests/engine/helpers.h"
#include "tests/engine/testdict.h"
#include "tools/tqdb.h"

using namespace testdb;

namespace {

// What one run of tqdb gave back: its exit code and the full text of its two output streams.
struct Result {
    int rc;
    std::string out, err;
};

// Takes over f: rewinds it, since the run left the position at the end of what it wrote, reads it
// to the end and closes it. The handle must not be used afterwards.
std::string slurp(FILE* f)
{
    std::rewind(f);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    std::fclose(f);
    return s;
}

// Runs the tool inside the test process through tqdb_run, with temporary files in place of stdout
// and stderr. The tests pass only the words after the program name, which is put in front here, as
// argv[0].
Result tqdb(std::vector<std::string> args)
{
    args.insert(args.begin(), "tqdb");
    // The pointers go straight into the strings of args, so args must not grow or change from here
    // until tqdb_run returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // argv ends with a null pointer as main's does; the count passed below comes from args and
    // leaves it out.
    argv.push_back(nullptr);
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    int rc = tqdb_run(static_cast<int>(args.size()), argv.data(), out, err);
    return {rc, slurp(out), slurp(err)};
}

// Registers the dictionary before each test and owns the directory its files live in. gtest builds
// a new fixture for every test, so no database is carried from one test to the next.
class Tqdb : public ::testing::Test {
 protected:
    void SetUp() override { register_test_dictionary(); }
    std::string write(const std::string& name, const std::string& text)
    {
        std::string p = dir.file(name);
        // Binary mode keeps the bytes exactly as given. The stream is a temporary, closed at the
        // end of the statement, so the file is complete before tqdb reads it.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    TempDir dir;
};

// u8 literals stay UTF-8 (the file side); plain literals are CP437.
const std::string FIXTURE = reinterpret_cast<const char*>(
    u8"# a day with one sale\n"
    u8"day dba=d1 day=19960305 who=\"1\" last=7 @connect=sys_open:0\n"
    u8"head dba=h1 number=61 kind=1 seller=\"1\" total=-1250 @connect=DAY_HEAD:d1\n"
    u8"line dba=l1 code=\"A\\\\B\" seller=\"1\" name=\"Kärry \\\"iso\\\"\" qty=2 amount=-5 "
    u8"@connect=DAY_LINE:d1 @connect=HEAD_LINE:h1\n"
    u8"line code=\"B\" seller=\"1\" name=\"Öljy ½\" qty=1 @connect=HEAD_LINE:h1 "
    u8"@connect=DAY_LINE:d1\n"
    u8"prod code=\"P1\" ean=\"6412345678901\" name=\"x\" klass=-32768 stock=2147483647 flag=\"K\"\n"
    u8"total date=19960305 seller=\"12\" sum=5\n");

TEST_F(Tqdb, InitRefusesToOverwrite)
{
    // One init can create several databases from one dictionary. The next call names ta again and
    // must fail with 1.
    EXPECT_EQ(tqdb({"init", "--dict", "testdb", "ta", "tb"}).rc, 0);
    Result r = tqdb({"init", "--dict", "testdb", "ta"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("exists"), std::string::npos);
    // Without --dict the database's own name picks the dictionary: testdb has one registered,
    // nodict has none. A command that does not exist gives 2, apart from the 1 of a command that
    // failed.
    EXPECT_EQ(tqdb({"init", "testdb"}).rc, 0);
    EXPECT_EQ(tqdb({"init", "nodict"}).rc, 1);
    EXPECT_EQ(tqdb({"bogus"}).rc, 2);
}

TEST_F(Tqdb, ImportDumpCheckAndRoundTrip)
{
    ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
    Result imp = tqdb({"import", "testdb", write("f.txt", FIXTURE)});
    ASSERT_EQ(imp.rc, 0) << imp.err;
    Result dump = tqdb({"dump", "testdb"});
    ASSERT_EQ(dump.rc, 0) << dump.err;
    // The labels of FIXTURE come back as addresses, 1 to 6 in the order of its lines. The second
    // line record shows two more rules: amount, left out of the input, is dumped as 0, and its
    // connections come out DAY_LINE first although they were given the other way round.
    const char* want = reinterpret_cast<const char*>(
        u8"day dba=1 day=19960305 who=\"1\" last=7 @connect=sys_open:0\n"
        u8"head dba=2 number=61 kind=1 seller=\"1\" total=-1250 @connect=DAY_HEAD:1\n"
        u8"line dba=3 code=\"A\\\\B\" seller=\"1\" name=\"Kärry \\\"iso\\\"\" qty=2 amount=-5 "
        u8"@connect=DAY_LINE:1 @connect=HEAD_LINE:2\n"
        u8"line dba=4 code=\"B\" seller=\"1\" name=\"Öljy ½\" qty=1 amount=0 @connect=DAY_LINE:1 "
        u8"@connect=HEAD_LINE:2\n"
        u8"prod dba=5 code=\"P1\" ean=\"6412345678901\" name=\"x\" klass=-32768 stock=2147483647 "
        u8"flag=\"K\"\n"
        u8"total dba=6 date=19960305 seller=\"12\" sum=5\n");
    EXPECT_EQ(dump.out, want);
    Result one = tqdb({"dump", "testdb", "line"});
    // Dumping one record type gives one row of text per record, so the two line records of FIXTURE
    // make two newlines.
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 2);
    EXPECT_EQ(tqdb({"dump", "testdb", "nosuch"}).rc, 1);
    // Texts are CP437 inside.
    ASSERT_EQ(engine::open("testdb", "x"), 0);
    // The file held these names in UTF-8 while the literals here are CP437, so the key finds them
    // only if import converted the text.
    EXPECT_EQ(engine::keyfind(LINE_NAME, "Kärry \"iso\"", 0), 0);
    EXPECT_EQ(engine::keyfind(LINE_NAME, "Öljy ½", 0), 0);
    // Needed before the check: tqdb refuses a database that this process still has open, as
    // OpenDatabaseIsNotTouched shows.
    engine::close();
    Result chk = tqdb({"check", "testdb"});
    EXPECT_EQ(chk.rc, 0) << chk.err;
    // The dump imports again into a fresh database and dumps the same.
    ASSERT_EQ(tqdb({"init", "--dict", "testdb", "copy"}).rc, 0);
    ASSERT_EQ(tqdb({"import", "copy", write("d.txt", dump.out)}).rc, 0);
    // The addresses in the dump serve as labels on import, and a fresh database hands out 1 to 6
    // again in the same order, so the two texts can be compared whole.
    EXPECT_EQ(tqdb({"dump", "copy"}).out, dump.out);
}

TEST_F(Tqdb, BadLinesAreRefusedWithTheirNumberAndNothingStored)
{
    ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
    // Sound lines in front of every bad one. The cases lean on them: label d is a day, label h is
    // a head, and day=1 is taken, which is what makes a second "day day=1" break the unique key.
    const std::string good = "day dba=d day=1\nhead dba=h number=1 @connect=DAY_HEAD:d\n";
    struct Case {
        std::string line;
        const char* says;
    } cases[] = {
        {"nosuch x=1", "unknown record nosuch"},
        {"day day=1 nofield=2", "unknown field nofield"},
        {"day day=12x", "bad number 12x"},
        {"day day=99999999999", "does not fit 32 bits"},
        {"head number=1 kind=40000", "does not fit 16 bits"},
        {"day day=\"1\"", "a number expected"},
        {"day who=\"ABCDE\"", "room for 4"},
        {reinterpret_cast<const char*>(u8"day who=\"€\""), "U+20AC has no CP437 form"},
        {"day who=\"\xff\"", "not UTF-8"},
        {"day who=\"open", "not closed"},
        {"day who=1", "double quotes"},
        {"day day=2 day=3", "given twice"},
        {"day day=1", "unique key"},
        {"head number=9 @connect=DAY_HEAD:nolabel", "no record with dba=nolabel"},
        {"head number=9 @connect=HEAD_LINE:d", "DbAddr"},  // placeholder, replaced below
        {"head number=9 @connect=NOSET:d", "unknown set NOSET"},
        {"day day=5 @connect=sys_open:d", "owned by the system"},
        {"day dba=d day=6", "label d given twice"},
        {"day day", "expected name=value"},
        {"day who=\"a\tb\"", "U+0009 has no CP437 form"},  // a control character as itself
        {"head number=9 @connect=DAY_HEAD:d @connect=DAY_HEAD:d", "already a member"},
        // A connection to a label that comes later is told at its own line.
        {"head number=9 @connect=DAY_HEAD:later\nday day=7", "no record with dba=later"},
        {"head number=9 @connect=DAY_HEAD:x\nhead dba=x number=10", "x cannot own DAY_HEAD"},
        {"head number=9 @connect=DAY_HEAD:x @connect=DAY_HEAD:d\nday dba=x day=8",
         "already a member"},
    };
    // Fills the placeholder by its position, counted from 0. A case added or removed above it
    // moves the placeholder, and this index must follow.
    cases[14] = {"head number=9 @connect=DAY_HEAD:h", "cannot own DAY_HEAD"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Result r =
            tqdb({"import", "testdb", write("bad.txt", good + "\n# comment\n" + c.line + "\n")});
        EXPECT_EQ(r.rc, 1);
        // good is two lines, then come an empty line and a comment, so the bad line is the fifth:
        // lines without a record count too. The cases of two lines must also report 5, where the
        // connection stands, and not 6.
        EXPECT_NE(r.err.find("line 5: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        Result d = tqdb({"dump", "testdb"});
        // The day and head of good were valid, yet they must be gone as well: an import is stored
        // whole or not at all. This also leaves the database empty for the next case.
        EXPECT_EQ(d.out, "");
    }
    // The same day=1 and number=1 go in now, so none of the refused imports left a record or a key
    // entry behind.
    ASSERT_EQ(tqdb({"import", "testdb", write("ok.txt", good)}).rc, 0);
}

// The codes of the lines of head `number` in HEAD_LINE, in the set's order.
std::vector<std::string> lines_of(int32_t number)
{
    // Follows the engine's order of calls: keyfind makes the head current, setor makes the current
    // record the owner of the set, and findfm and findnm then step through the members until a
    // status other than 0. Needs an open database. The checks are EXPECT because gtest's ASSERT
    // cannot be used in a function that returns a value.
    std::vector<std::string> codes;
    EXPECT_EQ(engine::keyfind(HEAD_NUMBER, &number, 0), 0);
    EXPECT_EQ(engine::setor(HEAD_LINE, 0), 0);
    for (int16_t s = engine::findfm(HEAD_LINE, 0); s == 0; s = engine::findnm(HEAD_LINE, 0)) {
        line_rec l{};
        engine::recread(&l, 0);
        codes.emplace_back(l.code);
    }
    return codes;
}

// An owner may come after its members; every set still gets its members in
// the order of the lines, whether their owner was known at their line or not.
TEST_F(Tqdb, ForwardReferencesJoinInTheOrderOfTheLines)
{
    ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
    // Line A comes before its head h1, while B, D and F come after it; C and E stand on either
    // side of h2 in the same way. Heads 1 and 2 precede their day and head 3 follows it, so
    // DAY_HEAD mixes both kinds too.
    const std::string file =
        "line code=\"A\" @connect=HEAD_LINE:h1\n"
        "head dba=h1 number=1 @connect=DAY_HEAD:d\n"
        "line code=\"B\" @connect=HEAD_LINE:h1\n"
        "line code=\"C\" @connect=HEAD_LINE:h2\n"
        "line code=\"D\" @connect=HEAD_LINE:h1\n"
        "head dba=h2 number=2 @connect=DAY_HEAD:d\n"
        "line code=\"E\" @connect=HEAD_LINE:h2\n"
        "line code=\"F\" @connect=HEAD_LINE:h1\n"
        "day dba=d day=1 @connect=sys_open:0\n"
        "head dba=h3 number=3 @connect=DAY_HEAD:d\n"
        "line code=\"G\" @connect=HEAD_LINE:h3 @connect=HEAD_LINE:h1\n";
    Result r = tqdb({"import", "testdb", write("f.txt", file)});
    ASSERT_EQ(r.rc, 1);  // G cannot be in HEAD_LINE twice
    // G is the eleventh line of the file. The message must name the set as well as the line, since
    // G asks for HEAD_LINE twice under two different heads.
    EXPECT_NE(r.err.find("line 11: HEAD_LINE"), std::string::npos) << r.err;
    EXPECT_EQ(tqdb({"dump", "testdb"}).out, "");
    // Cuts the file at its last " @connect", which leaves G with h3 alone, and puts back the
    // newline that went with it.
    r = tqdb({"import", "testdb", write("f.txt", file.substr(0, file.rfind(" @connect")) + "\n")});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(tqdb({"check", "testdb"}).rc, 0);
    ASSERT_EQ(engine::open("testdb", "x"), 0);
    // A had to wait for h1 and B did not. Joining the waiting members only at the end of the file
    // would give B, D, F, A.
    EXPECT_EQ(lines_of(1), (std::vector<std::string>{"A", "B", "D", "F"}));
    EXPECT_EQ(lines_of(2), (std::vector<std::string>{"C", "E"}));
    EXPECT_EQ(lines_of(3), (std::vector<std::string>{"G"}));
    int32_t day = 1;
    ASSERT_EQ(engine::keyfind(DAY_KEY, &day, 0), 0);
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    std::vector<int32_t> heads;
    for (int16_t s = engine::findfm(DAY_HEAD, 0); s == 0; s = engine::findnm(DAY_HEAD, 0)) {
        head_rec h{};
        engine::recread(&h, 0);
        heads.push_back(h.number);
    }
    EXPECT_EQ(heads, (std::vector<int32_t>{1, 2, 3}));
    engine::close();
}

// Plants three faults at once by SQL, behind the engine's back, to see that check goes on after
// the first. By the addresses of FIXTURE, line record 3 loses a key entry, member 4 gets the prod
// record 5 as its owner, and total record 6 disappears while its other entries stay.
TEST_F(Tqdb, CheckFindsDisagreements)
{
    ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
    ASSERT_EQ(tqdb({"import", "testdb", write("f.txt", FIXTURE)}).rc, 0);
    sqlite3* c = nullptr;
    // The tables of the databases share the shop file, each table name starting with the name of
    // its database.
    ASSERT_EQ(sqlite3_open(engine::shop_path().c_str(), &c), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c,
                           "DELETE FROM \"testdb.nw_key\" WHERE kfield = 2002 AND dba = 3;"
                           "UPDATE \"testdb.nw_set\" SET owner = 5 WHERE setno = 20005 AND "
                           "member = 4;"
                           "DELETE FROM \"testdb.nw_rec\" WHERE dba = 6;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    Result r = tqdb({"check", "testdb"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("key entries"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("of another type"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("record is missing"), std::string::npos) << r.err;
    // One line per fault.
    size_t lines = 0;
    // Only rows that follow a newline are counted, so a fault on the very first row of err is
    // missed: three rows that begin with "testdb: " give 2.
    for (size_t at = 0; (at = r.err.find("\ntestdb: ", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_GE(lines, 2u) << r.err;
}

// One fault at a time, each named; a clean database checks ok.
TEST_F(Tqdb, CheckNamesEachKindOfFault)
{
    // sql plants one fault in a database freshly filled from FIXTURE, so record numbers are those
    // of its lines; says is a part of the message that check must give for it.
    struct Case {
        const char* sql;
        const char* says;
    } cases[] = {
        {"UPDATE \"testdb.nw_key\" SET kval = x'41' WHERE kfield = 2002 AND dba = 3",
         "key 2002 of record 3: value differs from the record"},
        {"INSERT INTO \"testdb.nw_key\" VALUES (4000, x'5031', 2)", "record of another type"},
        {"INSERT INTO \"testdb.nw_key\" VALUES (4999, x'41', 5)",
         "key 4999 of record 5: no such key"},
        {"INSERT INTO \"testdb.nw_key\" VALUES (4001, x'', 5)",
         "key 4001 of record 5: an empty text, which the key leaves out"},
        {"UPDATE \"testdb.nw_rec\" SET rtype = 10004 WHERE dba = 3", "member of another type"},
        {"UPDATE \"testdb.nw_set\" SET ord = x'00' WHERE member = 4 AND setno = 20005",
         "bad order value"},
        {"UPDATE \"testdb.nw_set\" SET ord = x'4141410000000000000000000000000001' "
         "WHERE member = 4 AND setno = 20004",
         "out of its sorted place"},
        {"INSERT INTO \"testdb.nw_set\" VALUES (20003, 1, x'00000000000000ff', 6)",
         "member of another type"},
        {"DELETE FROM \"testdb.nw_rec\" WHERE dba = 2", "owner 2 missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // A new directory for each case: init refuses an existing database, and the fault of one
        // case must not be seen by the next.
        TempDir fresh;
        ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
        ASSERT_EQ(tqdb({"import", "testdb", write("f.txt", FIXTURE)}).rc, 0);
        Result ok = tqdb({"check", "testdb"});
        // The database must pass before the statement runs, so that the failure afterwards can
        // only come from the planted fault.
        EXPECT_EQ(ok.rc, 0) << ok.err;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(engine::shop_path().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
        Result r = tqdb({"check", "testdb"});
        EXPECT_EQ(r.rc, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(Tqdb, EveryByteButNulSurvivesDumpAndImport)
{
    ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
    ASSERT_EQ(engine::open("testdb", "x"), 0);
    std::vector<std::string> names;
    // Each name takes 30 consecutive byte values: 1 to 30, 31 to 60 and so on, the ninth and last
    // holding 241 to 255. Zero is left out because it ends a text.
    for (int b = 1; b < 256; b += 30) {
        line_rec l{};
        for (int i = 0; i < 30 && b + i < 256; ++i)
            l.name[i] = static_cast<char>(b + i);
        names.emplace_back(l.name);
        ASSERT_EQ(engine::fillnew(LINE, &l, 0), 0);
    }
    engine::close();
    Result dump = tqdb({"dump", "testdb"});
    ASSERT_EQ(dump.rc, 0) << dump.err;
    // The first name contains a newline, a tab and a carriage return. One row per record shows
    // that the newline was not written as itself, and the next two checks say the same of the
    // others; import refuses a raw control character, so such a dump could not be read back.
    EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), static_cast<long>(names.size()));
    EXPECT_EQ(dump.out.find('\t'), std::string::npos);
    EXPECT_EQ(dump.out.find('\r'), std::string::npos);
    ASSERT_EQ(tqdb({"init", "--dict", "testdb", "copy"}).rc, 0);
    Result imp = tqdb({"import", "copy", write("d.txt", dump.out)});
    ASSERT_EQ(imp.rc, 0) << imp.err;
    ASSERT_EQ(engine::open("copy", "x"), 0);
    for (const std::string& n : names) {
        // At most 30 bytes are copied into 31 zeroed ones, so the key always ends in a zero.
        char key[31] = {};
        n.copy(key, sizeof key);
        // Looking each name up by key in the copy compares all its bytes; on failure the first
        // byte is shown as a number, since many of them cannot be printed.
        EXPECT_EQ(engine::keyfind(LINE_NAME, key, 0), 0)
            << static_cast<int>(static_cast<unsigned char>(n[0]));
    }
    engine::close();
}

TEST_F(Tqdb, OpenDatabaseIsNotTouched)
{
    ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
    ASSERT_EQ(engine::open("testdb", "x"), 0);
    // The database is held open by this same process, and even dump, which only reads, must be
    // refused.
    Result r = tqdb({"dump", "testdb"});
    EXPECT_EQ(r.rc, 1);
    engine::close();
    // A database that was never created must fail with the engine's status in the message, not
    // pass as an empty one.
    r = tqdb({"check", "missing"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("-905"), std::string::npos) << r.err;
}

// The shell prompt that follows starts on a line of its own.
TEST_F(Tqdb, HelpAndUsageEndWithANewline)
{
    // Help that was asked for goes to out with code 0; a call without a command gets its usage
    // text on err with code 2. The ASSERTs come before back(), which is undefined on an empty
    // string.
    Result help = tqdb({"--help"});
    EXPECT_EQ(help.rc, 0);
    ASSERT_FALSE(help.out.empty());
    EXPECT_EQ(help.out.back(), '\n');
    Result bare = tqdb({});
    EXPECT_EQ(bare.rc, 2);
    ASSERT_FALSE(bare.err.empty());
    EXPECT_EQ(bare.err.back(), '\n');
}

}  // namespace

namespace {

// A file that cannot be read to its end stores nothing and says why.
TEST_F(Tqdb, ImportOfAnUnreadableFileStoresNothing)
{
    ASSERT_EQ(tqdb({"init", "testdb"}).rc, 0);
    // Four ways to fail: a directory opens but cannot be read as a file, /dev/zero never ends,
    // /proc/self/mem gives a read error at its start, and the last does not exist. Import must
    // therefore give up on endless input and tell a read error from the end of the file.
    for (std::string file : {dir.path(), std::string("/dev/zero"), std::string("/proc/self/mem"),
                             dir.file("missing")}) {
        SCOPED_TRACE(file);
        Result r = tqdb({"import", "testdb", file});
        EXPECT_EQ(r.rc, 1);
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(tqdb({"dump", "testdb"}).out, "");
    }
}

}  // namespace

namespace {

// A second database of the shop, with the test dictionary's layout.
const engine::Dictionary SECOND = {"testdb2", dictionary().records, dictionary().sets,
                                   dictionary().files};

// Compares the 15 visible characters that start every SQLite file; the sixteenth byte is a zero. A
// missing or short file leaves zeros in head and gives false, so a false result does not show that
// the file exists.
bool is_sqlite_file(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    char head[16] = {};
    f.read(head, sizeof head);
    return std::string(head, 15) == "SQLite format 3";
}

// Starts each test with two databases in files of their own and keeps their dumps in before.
// Whatever a move does, finished, refused or cut short, dumps() must still equal before.
class TqdbMove : public Tqdb {
 protected:
    void SetUp() override
    {
        // The base registers the first dictionary, which create_database below needs for testdb as
        // SECOND is needed for testdb2.
        Tqdb::SetUp();
        ASSERT_EQ(engine::register_dictionary(SECOND), 0);
        // A shop of the layout before the shop file: a file per database.
        for (const char* name : {"testdb", "testdb2"}) {
            ASSERT_EQ(engine::create_database(name, name, true), 0) << engine::last_message();
            ASSERT_EQ(tqdb({"import", name, write("f.txt", FIXTURE)}).rc, 0);
        }
        // The last record deleted: its address must not come back.
        ASSERT_EQ(engine::open("testdb2", "x"), 0);
        int32_t date = 19960305;
        // The total is the sixth and last record of FIXTURE, so address 6 becomes free at the end
        // of testdb2. A dump does not show this, which is why KeepsEveryRecordKeyAndLink tests it
        // separately.
        ASSERT_EQ(engine::keyfind(TOTAL_DATE, &date, 0), 0);
        ASSERT_EQ(engine::delete_record(0), 0);
        engine::close();
        // Taken after the deletion and after close, as tqdb cannot dump a database that is open
        // here.
        before = dumps();
    }
    std::vector<std::string> dumps()
    {
        return {tqdb({"dump", "testdb"}).out, tqdb({"dump", "testdb2"}).out};
    }
    std::vector<std::string> before;
};

TEST_F(TqdbMove, KeepsEveryRecordKeyAndLink)
{
    // A dump that fails also gives an empty text, and two empty texts would compare equal, so the
    // starting point is checked first.
    EXPECT_NE(before[0], "");
    // Without names, move takes both registered databases.
    Result r = tqdb({"move"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find("testdb: moved into tqshop.db"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("testdb2: moved into tqshop.db"), std::string::npos) << r.out;
    EXPECT_FALSE(is_sqlite_file(dir.file("testdb")));
    EXPECT_FALSE(is_sqlite_file(dir.file("testdb2")));
    EXPECT_TRUE(is_sqlite_file(engine::shop_path()));
    EXPECT_EQ(dumps(), before);
    Result chk = tqdb({"check", "testdb", "testdb2"});
    EXPECT_EQ(chk.rc, 0) << chk.err;
    // Addresses go on after the deleted last one; the sets keep their order.
    ASSERT_EQ(engine::open("testdb;testdb2", "x"), 0) << engine::last_message();
    total_rec t{};
    t.date = 1;
    // The last argument is the position in the list given to open, counted from 0, so the record
    // goes into testdb2.
    ASSERT_EQ(engine::fillnew(TOTAL, &t, 1), 0);
    engine::DbAddr dba = 0;
    engine::crget(&dba, 1);
    // Six records were imported and the sixth deleted: 7 shows that the move carried the address
    // counter over, where the highest address still in use would have led to 6.
    EXPECT_EQ(dba, 7);
    engine::close();
    // Once moved, nothing more to move.
    r = tqdb({"move"});
    // Running the move again is no error, so it can be repeated without first finding out how far
    // it came.
    EXPECT_EQ(r.rc, 0);
    EXPECT_NE(r.out.find("testdb: already in tqshop.db"), std::string::npos) << r.out;
}

TEST_F(TqdbMove, RefusedWithoutHarmWhileADatabaseIsOpen)
{
    // Only testdb2 is held, yet testdb must stay in its own file too: the check for other users
    // covers all the databases before the first is moved.
    OtherProgram other("testdb2");
    ASSERT_TRUE(other.opened());
    Result r = tqdb({"move"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("in use by another program: nothing moved"), std::string::npos) << r.err;
    // Released before the dumps are compared, so that tqdb can open testdb2 again.
    other.release();
    EXPECT_TRUE(is_sqlite_file(dir.file("testdb")));
    EXPECT_TRUE(is_sqlite_file(dir.file("testdb2")));
    EXPECT_EQ(dumps(), before);
    ASSERT_EQ(tqdb({"move", "testdb", "testdb2"}).rc, 0);
    EXPECT_EQ(dumps(), before);
}

// Cut short after the copy (a lock file cannot be put in place): every
// database is whole where it is, and the move run again finishes it.
TEST_F(TqdbMove, CutShortIsFinishedByRunningItAgain)
{
    std::string blocker = dir.file("testdb2.tqdb-move");
    // A directory under the name the move needs for testdb2 makes that step fail, while the step
    // for testdb goes through.
    ASSERT_EQ(mkdir(blocker.c_str(), 0755), 0);
    Result r = tqdb({"move"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("run the move again"), std::string::npos) << r.err;
    EXPECT_FALSE(is_sqlite_file(dir.file("testdb")));
    EXPECT_TRUE(is_sqlite_file(dir.file("testdb2")));
    // One database now lies in the shop file and the other still in its own, and both must read as
    // before in this half-way state.
    EXPECT_EQ(dumps(), before);
    ASSERT_EQ(rmdir(blocker.c_str()), 0);
    r = tqdb({"move"});
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_FALSE(is_sqlite_file(dir.file("testdb2")));
    EXPECT_EQ(dumps(), before);
    EXPECT_EQ(tqdb({"check", "testdb", "testdb2"}).rc, 0);
}

TEST_F(TqdbMove, RefusesADatabaseThatIsNotTheShops)
{
    // kokeilu has the layout of testdb, but no dictionary is registered under its own name. testdb
    // comes first in the call and could be moved, yet one refused name must stop the whole move.
    ASSERT_EQ(tqdb({"init", "--dict", "testdb", "kokeilu"}).rc, 0);
    Result r = tqdb({"move", "testdb", "kokeilu"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("not a database of the shop"), std::string::npos) << r.err;
    EXPECT_TRUE(is_sqlite_file(dir.file("testdb")));
    EXPECT_EQ(dumps(), before);
}

}  // namespace
