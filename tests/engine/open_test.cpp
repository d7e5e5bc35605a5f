// Opening and closing: files, names, dictionaries, exclusive use, rollback
// of an open transaction at close.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "engine/admin.h"
#include "engine/db.h"
#include "tests/engine/helpers.h"
#include "tests/engine/testdict.h"
#include "tests/support/fault_vfs.h"

using namespace testdb;

namespace {

class Open : public ::testing::Test {
 protected:
    void SetUp() override
    {
        register_test_dictionary();
        install_callback();
        callback_log().calls.clear();
    }
    void TearDown() override { engine::close(); }
    static void sql(const std::string& file, const char* statement)
    {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &c), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(c, statement, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(c);
    }
    TempDir dir;
};

TEST_F(Open, RefusedOpens)
{
    make_databases({"ta"});
    struct Case {
        const char* names;
        const char* mode;
        int16_t want;
    } cases[] = {
        {"missing", "x", engine::E_FILE_OPEN},
        {"ta;missing", "x", engine::E_FILE_OPEN},
        {"ta", "s", engine::E_BAD_MODE},
        {"ta", nullptr, engine::E_BAD_MODE},
        {"../ta", "x", engine::E_NAME},
        {"", "x", engine::E_NAME},
        {"ta;", "x", engine::E_NAME},
        {"t a", "x", engine::E_NAME},
        {"abcdefghijabcdefghijabcdefghij12", "x", engine::E_NAME},
        {"ta;ta", "x", engine::E_EXCLUSIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        callback_log().calls.clear();
        EXPECT_EQ(engine::open(c.names, c.mode), c.want);
        EXPECT_EQ(engine::status_word, c.want);
        EXPECT_EQ(engine::open_count(), 0);  // all or nothing
        ASSERT_EQ(callback_log().calls.size(), 1u);
        EXPECT_EQ(callback_log().calls[0].first, c.want);
    }
    EXPECT_NE(callback_log().calls.size(), 0u);
    // Nothing stayed locked by the failures.
    ASSERT_EQ(engine::open("ta", "x"), 0);
    EXPECT_EQ(engine::open("ta", "x"), engine::E_NOT_CLOSED);
    EXPECT_EQ(engine::open_count(), 1);
}

TEST_F(Open, MissingDatabaseNamesThePath)
{
    EXPECT_EQ(engine::open("tq1db", "x"), engine::E_FILE_OPEN);
    EXPECT_NE(std::string(engine::last_message()).find(dir.file("tq1db")), std::string::npos);
    EXPECT_NE(std::string(engine::last_message()).find("error opening file"), std::string::npos);
    EXPECT_EQ(engine::last_open_failure().name, "tq1db");
    EXPECT_TRUE(engine::last_open_failure().missing);
}

TEST_F(Open, CreateRefusesToOverwrite)
{
    make_databases({"ta"});
    EXPECT_EQ(engine::create_database("ta", "testdb"), engine::E_FILE_OPEN);
    EXPECT_EQ(engine::create_database("tb", "nosuchdict"), engine::E_BAD_DB);
    EXPECT_EQ(engine::create_database("a/b", "testdb"), engine::E_NAME);
    OtherProgram other("ta");
    ASSERT_TRUE(other.opened());
    EXPECT_EQ(engine::create_database("ta", "testdb"), engine::E_EXCLUSIVE);
}

// Whether a database exists is told by the shop file (or a file of its
// own), never by its lock file: a shop file restored without its lock files
// opens, and creating over it is refused with its records kept.
TEST_F(Open, ExistenceIsTheShopFilesNotTheLockFiles)
{
    enum Left { LOCK_GONE, LOCK_EMPTY, SHOP_GONE, BOTH_GONE };
    struct Case {
        const char* what;
        Left left;
        bool exists;  // opens with its record; creating it is refused
    } cases[] = {
        {"lock file removed", LOCK_GONE, true},
        {"lock file empty", LOCK_EMPTY, true},
        {"only the lock file", SHOP_GONE, false},
        {"nothing", BOTH_GONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here;
        make_databases({"ta", "tb"});
        ASSERT_EQ(engine::open("ta", "x"), 0);
        day_rec d{};
        d.day = 5;
        ASSERT_EQ(engine::fillnew(DAY, &d, 0), 0);
        engine::close();
        if (c.left == SHOP_GONE || c.left == BOTH_GONE) {
            for (const char* f : {"tqshop.db", "tqshop.db-wal", "tqshop.db-shm"})
                std::remove(here.file(f).c_str());
        }
        if (c.left == LOCK_GONE || c.left == BOTH_GONE) {
            ASSERT_EQ(std::remove(here.file("ta").c_str()), 0);
        }
        if (c.left == LOCK_EMPTY) {
            ASSERT_EQ(truncate(here.file("ta").c_str(), 0), 0);
        }
        bool lock_file_was = c.left == LOCK_EMPTY || c.left == SHOP_GONE;

        int16_t st = engine::open("ta;tb", "x");
        std::string message = engine::last_message();
        EXPECT_EQ(engine::last_open_failure().name, c.exists ? "" : "ta");
        EXPECT_EQ(engine::last_open_failure().missing, !c.exists);
        engine::close();
        struct stat sb;
        if (c.exists) {
            EXPECT_EQ(st, 0) << message;
            std::ifstream lock(here.file("ta"));
            std::string line;
            EXPECT_TRUE(std::getline(lock, line));
            EXPECT_EQ(line, "tqdb: ta is kept in tqshop.db");  // made by the open
            EXPECT_EQ(engine::create_database("ta", "testdb"), engine::E_FILE_OPEN);
            EXPECT_NE(std::string(engine::last_message()).find("exists already"), std::string::npos)
                << engine::last_message();
            EXPECT_EQ(engine::create_database("ta", "testdb", true), engine::E_FILE_OPEN);
            ASSERT_EQ(engine::open("ta", "x"), 0);
            int32_t k = 5;
            EXPECT_EQ(engine::keyfind(DAY_KEY, &k, 0), 0);  // kept
            engine::close();
        } else {
            EXPECT_EQ(st, engine::E_FILE_OPEN);
            EXPECT_NE(message.find(here.file("ta") + ": no such database"), std::string::npos)
                << message;
            EXPECT_NE(message.find("(make it with tqdb init)"), std::string::npos) << message;
            // A failed open leaves the directory as it found it.
            EXPECT_EQ(stat(here.file("ta").c_str(), &sb) == 0, lock_file_was);
            ASSERT_EQ(engine::create_database("ta", "testdb"), 0) << engine::last_message();
            ASSERT_EQ(engine::open("ta", "x"), 0);
            engine::close();
        }
    }
    setenv("DBFPATH", dir.path().c_str(), 1);
}

// A database whose file is a database of its own, or another file, is not
// made over either.
TEST_F(Open, CreateRefusesAFileOfItsOwn)
{
    ASSERT_EQ(engine::create_database("own", "testdb", true), 0);
    std::ofstream(dir.file("junk")) << "not a database";
    for (const char* name : {"own", "junk"}) {
        for (bool own_file : {false, true}) {
            SCOPED_TRACE(std::string(name) + (own_file ? " own file" : " shop file"));
            EXPECT_EQ(engine::create_database(name, "testdb", own_file), engine::E_FILE_OPEN);
        }
    }
    std::ifstream junk(dir.file("junk"));
    std::string text;
    std::getline(junk, text);
    EXPECT_EQ(text, "not a database");
    ASSERT_EQ(engine::open("own", "x"), 0);
}

TEST_F(Open, DictionaryMismatchesFailClearly)
{
    make_databases({"ta", "tb", "tc"});
    sql(engine::shop_path(), "UPDATE \"tb.nw_meta\" SET v = 'nodict' WHERE k = 'dict'");
    sql(engine::shop_path(),
        "UPDATE \"tc.nw_meta\" SET v = '0123456789abcdef' WHERE k = 'fingerprint'");
    std::ofstream(dir.file("junk")) << "not a database at all, just some text to fill a page";
    EXPECT_EQ(engine::open("tb", "x"), engine::E_BAD_DB);
    EXPECT_EQ(engine::open("tc", "x"), engine::E_DICTIONARY);
    EXPECT_EQ(engine::open("junk", "x"), engine::E_DICTIONARY);
    // A file named after a registered dictionary must hold that dictionary;
    // a file of another name opens with the dictionary it holds.
    static constexpr engine::FieldDef f[] = {
        {0, "a", 0, 4, engine::FieldType::Int32, engine::KeyKind::Unique}};
    static constexpr engine::RecordDef r[] = {{10000, "r", 4, f}};
    static constexpr engine::Dictionary other = {"otherdb", r};
    ASSERT_EQ(engine::register_dictionary(other), 0);
    ASSERT_EQ(engine::create_database("x", "otherdb"), 0);
    ASSERT_EQ(std::rename(dir.file("x").c_str(), dir.file("testdb").c_str()), 0);
    EXPECT_EQ(engine::open("testdb", "x"), engine::E_DICTIONARY);
    ASSERT_EQ(engine::create_database("kokeilu", "otherdb"), 0);
    ASSERT_EQ(engine::open("kokeilu;ta", "x"), 0);
    EXPECT_EQ(engine::db_dictionary(0), &other);
    EXPECT_EQ(engine::db_dictionary(1), &dictionary());
}

TEST_F(Open, SecondProgramFailsAtOnce)
{
    make_databases({"ta", "tb"});
    OtherProgram other("tb");
    ASSERT_TRUE(other.opened());
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(engine::open("ta;tb", "x"), engine::E_EXCLUSIVE);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_NE(std::string(engine::last_message()).find("in use"), std::string::npos);
    EXPECT_EQ(engine::last_open_failure().name, "tb");  // the one that failed
    EXPECT_FALSE(engine::last_open_failure().missing);
    EXPECT_EQ(engine::open_count(), 0);
    ASSERT_EQ(engine::open("ta", "x"), 0);  // the other one is free
    engine::close();
    other.release();
    EXPECT_EQ(engine::open("ta;tb", "x"), 0);
}

TEST_F(Open, CloseWithAnOpenTransactionRollsBack)
{
    make_databases({"ta", "tb"});
    ASSERT_EQ(engine::open("ta;tb", "x"), 0);
    day_rec d{};
    d.day = 1;
    ASSERT_EQ(engine::fillnew(DAY, &d, 0), 0);  // outside: stays
    ASSERT_EQ(engine::tx_begin("post"), 0);
    d.day = 2;
    ASSERT_EQ(engine::fillnew(DAY, &d, 0), 0);
    ASSERT_EQ(engine::fillnew(DAY, &d, 1), 0);
    ASSERT_EQ(engine::close(), 0);
    EXPECT_FALSE(engine::tx_active());
    ASSERT_EQ(engine::open("ta;tb", "x"), 0);
    int32_t k = 1;
    EXPECT_EQ(engine::keyfind(DAY_KEY, &k, 0), 0);
    k = 2;
    EXPECT_EQ(engine::keyfind(DAY_KEY, &k, 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyfind(DAY_KEY, &k, 1), engine::NOT_FOUND);
    EXPECT_EQ(check_all(), "");
}

TEST_F(Open, CurrencyIsPerDatabase)
{
    make_databases({"ta", "tb"});
    ASSERT_EQ(engine::open("ta;tb", "x"), 0);
    EXPECT_STREQ(engine::db_name(1), "tb");
    for (int dbn = 0; dbn < 2; ++dbn)
        for (int32_t day : {1, 2, 3}) {
            day_rec d{};
            d.day = day * (dbn + 1) * 10;
            ASSERT_EQ(engine::fillnew(DAY, &d, dbn), 0);
        }
    ASSERT_EQ(engine::keyfirst(DAY_KEY, 0), 0);
    std::vector<int32_t> got;
    for (int16_t s = 0; s == 0; s = engine::keynext(DAY_KEY, 0)) {
        int32_t v;
        engine::crread(DAY_KEY, &v, 0);
        got.push_back(v);
        ASSERT_EQ(engine::keylast(DAY_KEY, 1), 0);  // moves db 1 only
        ASSERT_EQ(engine::tx_begin("t"), 0);
        ASSERT_EQ(engine::tx_end(), 0);
    }
    EXPECT_EQ(got, (std::vector<int32_t>{10, 20, 30}));
    ASSERT_EQ(engine::select_db(1), 0);
    int32_t v;
    ASSERT_EQ(engine::crread(DAY_KEY, &v, engine::CURRENT_DB), 0);
    EXPECT_EQ(v, 60);
    EXPECT_EQ(engine::select_db(2), engine::E_BAD_DB);
    EXPECT_EQ(engine::keyfirst(DAY_KEY, 5), engine::E_BAD_DB);
    engine::close();
    EXPECT_EQ(engine::keyfirst(DAY_KEY, 0), engine::E_NOT_OPEN);
}

TEST_F(Open, FaultyDictionariesAreRefused)
{
    static constexpr engine::FieldDef bad_fields[] = {
        {1000, "a", 0, 4, engine::FieldType::Int32,
         engine::KeyKind::None},  // record 0 needs 0..999
    };
    static constexpr engine::RecordDef bad_records[] = {{10000, "r", 4, bad_fields}};
    static constexpr engine::Dictionary bad = {"baddb", bad_records};
    EXPECT_EQ(engine::register_dictionary(bad), engine::E_BAD_DB);
    EXPECT_NE(std::string(engine::last_message()).find("field 1000"), std::string::npos);
    static constexpr engine::FieldDef wide[] = {
        {0, "a", 2, 4, engine::FieldType::Int32, engine::KeyKind::None},  // beyond size 4
    };
    static constexpr engine::RecordDef wide_records[] = {{10000, "r", 4, wide}};
    static constexpr engine::Dictionary wide_db = {"widedb", wide_records};
    EXPECT_EQ(engine::register_dictionary(wide_db), engine::E_BAD_DB);
    // Only a text can be without a value, and a compound key always has one.
    static constexpr engine::FieldDef number_field[] = {
        {0, "a", 0, 4, engine::FieldType::Int32, engine::KeyKind::UniqueNonEmpty}};
    static constexpr engine::RecordDef number_records[] = {{10000, "r", 4, number_field}};
    static constexpr engine::Dictionary number_db = {"numberdb", number_records};
    EXPECT_EQ(engine::register_dictionary(number_db), engine::E_BAD_DB);
    static constexpr engine::FieldDef text_field[] = {
        {0, "a", 0, 4, engine::FieldType::Text, engine::KeyKind::None}};
    static constexpr int32_t parts[] = {0};
    static constexpr engine::CompoundKeyDef compound[] = {
        {1, "k", parts, engine::KeyKind::UniqueNonEmpty}};
    static constexpr engine::RecordDef compound_records[] = {{10000, "r", 4, text_field, compound}};
    static constexpr engine::Dictionary compound_db = {"compounddb", compound_records};
    EXPECT_EQ(engine::register_dictionary(compound_db), engine::E_BAD_DB);
    EXPECT_NE(std::string(engine::last_message()).find("compound key 1"), std::string::npos);
    static constexpr engine::Dictionary twin = {"testdb", wide_records};
    EXPECT_EQ(engine::register_dictionary(twin), engine::E_BAD_DB);
    EXPECT_EQ(engine::find_dictionary("baddb"), nullptr);
    EXPECT_EQ(engine::find_dictionary("testdb"), &dictionary());
}

}  // namespace

// A directory named like an SQLite URI is a plain directory: the file
// locked is the file opened, so a second program that names the same
// directory another way is refused.
TEST_F(Open, UriLikeDirectoryIsAPlainPath)
{
    ASSERT_EQ(mkdir((dir.path() + "/file:kanta").c_str(), 0755), 0);
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    setenv("DBFPATH", "file:kanta", 1);
    make_databases({"ta", "tb"});
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        day_rec d{};
        d.day = 7;
        char c = engine::open("ta;tb", "x") == 0 && engine::fillnew(DAY, &d, 1) == 0 ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    setenv("DBFPATH", "./file:kanta", 1);
    EXPECT_EQ(engine::open("tb", "x"), engine::E_EXCLUSIVE);
    ASSERT_EQ(write(done[1], "x", 1), 1);
    int st;
    waitpid(pid, &st, 0);
    ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
    int32_t k = 7;
    EXPECT_EQ(engine::keyfind(DAY_KEY, &k, 1), 0);
    engine::close();
    ASSERT_EQ(chdir(old_cwd), 0);
    setenv("DBFPATH", dir.path().c_str(), 1);
}

// One record whose unique text key (field 0) is empty repeats nothing.
TEST_F(Open, CheckTakesOneEmptyKeyAsUnique)
{
    static constexpr engine::FieldDef f[] = {
        {0, "code", 0, 6, engine::FieldType::Text, engine::KeyKind::Unique}};
    static constexpr engine::RecordDef r[] = {{10000, "r", 6, f}};
    static constexpr engine::Dictionary emptykey = {"emptykey", r};
    ASSERT_EQ(engine::register_dictionary(emptykey), 0);
    ASSERT_EQ(engine::create_database("emptykey", nullptr), 0);
    ASSERT_EQ(engine::open("emptykey", "x"), 0);
    char rec[6] = {};
    ASSERT_EQ(engine::fillnew(10000, rec, 0), 0);
    EXPECT_EQ(check_all(), "");
    std::memcpy(rec, "A", 2);
    ASSERT_EQ(engine::fillnew(10000, rec, 0), 0);
    EXPECT_EQ(check_all(), "");
}

// The test dictionary's fingerprint before its EAN key left empty texts out.
const std::string EARLIER = "a8fb9db158c55975";

// A database as it was stored then: the earlier fingerprint, and a key
// entry for the empty EAN of product A beside B's real one.
void store_earlier(const char* name, bool own_file)
{
    ASSERT_EQ(engine::create_database(name, "testdb", own_file), 0);
    ASSERT_EQ(engine::open(name, "x"), 0);
    prod_rec p{};
    std::strcpy(p.code, "A");
    ASSERT_EQ(engine::fillnew(PROD, &p, 0), 0);
    engine::DbAddr without = 0;
    ASSERT_EQ(engine::crget(&without, 0), 0);
    std::strcpy(p.code, "B");
    std::strcpy(p.ean, "6410000000013");
    ASSERT_EQ(engine::fillnew(PROD, &p, 0), 0);
    engine::close();
    std::string table = own_file ? "nw_" : std::string(name) + ".nw_";
    std::string text = "UPDATE \"" + table + "meta\" SET v = '" + EARLIER +
                       "' WHERE k = 'fingerprint'; INSERT OR IGNORE INTO \"" + table +
                       "key\" VALUES (4001, x'', " + std::to_string(without) + ")";
    sqlite3* c = nullptr;
    std::string file = own_file ? engine::database_path(name) : engine::shop_path();
    ASSERT_EQ(sqlite3_open(file.c_str(), &c), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(c);
}

// The fingerprint stored for database name in the shop file.
std::string stored_fingerprint(const char* name)
{
    std::string v;
    sqlite3* c = nullptr;
    sqlite3_stmt* st = nullptr;
    std::string q = "SELECT v FROM \"" + std::string(name) + ".nw_meta\" WHERE k = 'fingerprint'";
    if (sqlite3_open(engine::shop_path().c_str(), &c) == SQLITE_OK &&
        sqlite3_prepare_v2(c, q.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(c);
    return v;
}

// A database stored before is brought to the key by its open, in the shop
// file and in a file of its own, and a file of its own is moved into the
// shop file as it is; then it takes more products without an EAN.
TEST_F(Open, DatabaseStoredBeforeTheKeyLeftEmptyTextsOutKeepsWorking)
{
    struct Case {
        const char* name;
        bool own_file, moved;
    } cases[] = {{"ta", false, false}, {"tb", true, false}, {"testdb", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(store_earlier(c.name, c.own_file));
        if (c.moved) {
            std::string report;
            ASSERT_EQ(engine::move_to_shop({c.name}, &report), 0) << report;
            EXPECT_EQ(stored_fingerprint(c.name), EARLIER);
        }
        ASSERT_EQ(engine::open(c.name, "x"), 0) << engine::last_message();
        EXPECT_EQ(check_all(), "");
        EXPECT_EQ(engine::keyfind(PROD_EAN, "", 0), engine::NOT_FOUND);
        prod_rec p{};
        std::strcpy(p.code, "C");
        EXPECT_EQ(engine::fillnew(PROD, &p, 0), 0);
        EXPECT_EQ(check_all(), "");
        engine::close();
        if (!c.own_file || c.moved) {
            std::string now = stored_fingerprint(c.name);
            EXPECT_NE(now, EARLIER);
            EXPECT_EQ(now.size(), EARLIER.size());
        }
        EXPECT_EQ(engine::open(c.name, "x"), 0);  // opens as it now is
        engine::close();
    }
}

// The step is all or nothing: a write or sync that fails in it fails the
// open and leaves the database whole, and the next open takes it.
TEST_F(Open, FailingWriteWhileAnEarlierDatabaseIsBroughtToTheKey)
{
    faultvfs::install();
    int fired = 0;
    for (int nth = 1; nth < 100; ++nth) {
        SCOPED_TRACE(nth);
        TempDir fresh;
        ASSERT_NO_FATAL_FAILURE(store_earlier("ta", false));
        faultvfs::faults().fired = false;
        faultvfs::faults().countdown = nth;
        int16_t s = engine::open("ta", "x");
        faultvfs::faults().countdown = 0;
        engine::close();
        if (s != 0) {
            EXPECT_TRUE(faultvfs::faults().fired);
            ++fired;
        }
        ASSERT_EQ(engine::open("ta", "x"), 0) << engine::last_message();
        EXPECT_EQ(check_all(), "");
        EXPECT_EQ(engine::keyfind(PROD_EAN, "", 0), engine::NOT_FOUND);
        EXPECT_EQ(engine::keyfind(PROD_EAN, "6410000000013", 0), 0);
        engine::close();
        if (s == 0)
            break;
    }
    EXPECT_GT(fired, 0);
}

// An address handed out inside a transaction that was rolled back is never
// given to another record, and a rewrite or read through a buffer of one
// record type never touches a record of another.
TEST_F(Open, RolledBackAddressesAreNotGivenAgain)
{
    make_databases({"ta"});
    ASSERT_EQ(engine::open("ta", "x"), 0);
    day_rec d{};
    d.day = 1;
    ASSERT_EQ(engine::fillnew(DAY, &d, 0), 0);
    ASSERT_EQ(engine::tx_begin("post"), 0);
    head_rec h{};
    h.number = 5;
    ASSERT_EQ(engine::fillnew(HEAD, &h, 0), 0);
    engine::DbAddr head = 0;
    ASSERT_EQ(engine::crget(&head, 0), 0);
    ASSERT_EQ(engine::tx_abort(), 0);
    line_rec l{};
    std::strcpy(l.name, "line");
    ASSERT_EQ(engine::fillnew(LINE, &l, 0), 0);
    engine::DbAddr line = 0;
    ASSERT_EQ(engine::crget(&line, 0), 0);
    EXPECT_GT(line, head);
    EXPECT_EQ(engine::crset(&head, 0), engine::E_BAD_ADDRESS);
    // A header buffer against the line record: refused, the line unchanged.
    ASSERT_EQ(engine::crset(&line, 0), 0);
    callback_log().calls.clear();
    EXPECT_EQ(engine::recwrite(&h, 0, HEAD), engine::E_NO_RECORD_TYPE);
    EXPECT_EQ(engine::recread(&h, 0, HEAD), engine::E_NO_RECORD_TYPE);
    ASSERT_EQ(callback_log().calls.size(), 2u);
    EXPECT_NE(callback_log().calls[0].second.find("not head"), std::string::npos)
        << callback_log().calls[0].second;
    line_rec back{};
    ASSERT_EQ(engine::recread(&back, 0, LINE), 0);
    EXPECT_STREQ(back.name, "line");
    EXPECT_EQ(engine::recwrite(&back, 0, LINE), 0);
    EXPECT_EQ(check_all(), "");
}

namespace {

// A super-journal as SQLite writes it: the journals it lists, each ended by a NUL.
void write_super(const std::string& path, std::initializer_list<std::string> journals)
{
    std::string text;
    for (const std::string& j : journals)
        text += j + '\0';
    std::ofstream(path, std::ios::binary) << text;
}

// A hot journal whose end names super-journal `super` (SQLite's layout).
void write_journal_naming(const std::string& path, const std::string& super)
{
    std::string magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    std::string t = magic + std::string(504, '\0') + super;
    uint32_t n = static_cast<uint32_t>(super.size());
    for (int shift : {24, 16, 8, 0})
        t += static_cast<char>((n >> shift) & 0xff);
    t += std::string(4, '\0') + magic;
    std::ofstream(path, std::ios::binary) << t;
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Left by a program killed inside a commit over files of their own, before
// any journal named it: removed at the next open, unless a journal still
// names it or a program has one of its databases open.
TEST_F(Open, StaleSuperJournalsAreRemoved)
{
    for (const char* n : {"ta", "tb"})
        ASSERT_EQ(engine::create_database(n, "testdb", true), 0);
    std::string stale = dir.file("ta-mjA1B2C39D4");
    std::string named = dir.file("ta-mj0000009FF");
    std::string busy = dir.file("ta-mj1234569AB");
    write_super(stale, {dir.file("ta-journal"), dir.file("tb-journal")});
    write_super(named, {dir.file("tc-journal")});
    write_journal_naming(dir.file("tc-journal"), named);
    std::string not_super = dir.file("ta-mj");  // no super-journal's name
    write_super(not_super, {dir.file("ta-journal")});

    OtherProgram other("tb");
    ASSERT_TRUE(other.opened());
    // tb is open in the other program: what lists it may still be needed.
    write_super(busy, {dir.file("tb-journal")});
    ASSERT_EQ(engine::open("ta", "x"), 0) << engine::last_message();
    engine::close();
    EXPECT_TRUE(exists(busy));
    other.release();
    ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
    EXPECT_FALSE(exists(stale));
    EXPECT_FALSE(exists(busy));
    EXPECT_TRUE(exists(named));
    EXPECT_TRUE(exists(not_super));
}

}  // namespace
