// I/O faults: an SQLite VFS that fails the Nth write (or sync). Every
// failure must come back as a negative status through the callback, and
// afterwards the databases hold each posting wholly or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

#include "engine/admin.h"
#include "engine/db.h"
#include "tests/engine/helpers.h"
#include "tests/engine/testdict.h"
#include "tests/support/fault_vfs.h"

using namespace testdb;

namespace {

using faultvfs::faults;

// A posting over both databases, then a write outside any transaction.
// Returns the first non-zero status.
int16_t work(int32_t n)
{
    int16_t s = engine::tx_begin("post");
    head_rec h{};
    h.number = n;
    if (s == 0)
        s = engine::fillnew(HEAD, &h, 0);
    for (int i = 0; s == 0 && i < 20; ++i) {
        line_rec l{};
        std::snprintf(l.name, sizeof l.name, "line %d of %d", i, n);
        l.qty = n;
        s = engine::fillnew(LINE, &l, 1);
    }
    bool committed = false;
    if (engine::tx_active()) {
        int16_t e = engine::tx_end(&committed);
        if (s == 0)
            s = e;
    }
    if (s == 0 && !committed)
        s = -1;
    if (s == 0) {
        day_rec d{};
        d.day = n;
        s = engine::fillnew(DAY, &d, 0);
    }
    return s;
}

// Heads, lines and days of posting n found in the databases.
void present(int32_t n, int* heads, int* lines, int* days)
{
    *heads = engine::keyfind(HEAD_NUMBER, &n, 0) == 0;
    *days = engine::keyfind(DAY_KEY, &n, 0) == 0;
    *lines = 0;
    for (int i = 0; i < 20; ++i) {
        char name[31] = {};
        std::snprintf(name, sizeof name, "line %d of %d", i, n);
        *lines += engine::keyfind(LINE_NAME, name, 1) == 0;
    }
}

TEST(Faults, FailedWritesReportAndLeaveNothingHalfWritten)
{
    register_test_dictionary();
    install_callback();
    faultvfs::install();
    TempDir dir;
    make_databases({"ta", "tb"});
    int faults_seen = 0;
    for (int nth = 1; nth < 400; ++nth) {
        SCOPED_TRACE(nth);
        ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
        callback_log().calls.clear();
        faults().fired = false;
        faults().countdown = nth;
        int16_t s = work(nth);
        faults().countdown = 0;
        if (!faults().fired) {
            EXPECT_EQ(s, 0);
            engine::close();
            break;
        }
        // A fault SQLite absorbs (a journal sync after the commit point of a
        // commit over several files) is no failure: then all is stored.
        if (s < 0) {
            ++faults_seen;
            ASSERT_FALSE(callback_log().calls.empty());
            EXPECT_EQ(callback_log().calls[0].first, s);
            EXPECT_NE(callback_log().calls[0].second, "");
        } else {
            EXPECT_TRUE(callback_log().calls.empty());
        }
        engine::close();
        ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
        int heads, lines, days;
        present(nth, &heads, &lines, &days);
        EXPECT_TRUE((heads == 0 && lines == 0) || (heads == 1 && lines == 20))
            << heads << " " << lines;
        EXPECT_TRUE(days == 0 || heads == 1);
        if (s == 0) {
            EXPECT_TRUE(heads == 1 && days == 1);
        }
        EXPECT_EQ(check_all(), "");
        engine::close();
    }
    EXPECT_GT(faults_seen, 5);
}

}  // namespace

namespace {

// Past the commit point a failed sync does not undo the transaction: the
// end says it was committed, with the error, and every record is there.
// Over files of their own the commit point is the super-journal's deletion;
// in the shop file it is the log's sync, and the checkpoint after it may fail.
void commit_past_its_point(bool own_files, int records)
{
    ASSERT_EQ(engine::create_database("ta", "testdb", own_files), 0);
    ASSERT_EQ(engine::create_database("tb", "testdb", own_files), 0);
    ASSERT_EQ(engine::open("ta;tb", "x"), 0) << engine::last_message();
    ASSERT_EQ(engine::tx_begin("post"), 0);
    head_rec h{};
    h.number = 77;
    ASSERT_EQ(engine::fillnew(HEAD, &h, 0), 0);
    line_rec l{};
    std::strcpy(l.name, "line 0 of 77");
    ASSERT_EQ(engine::fillnew(LINE, &l, 1), 0);
    for (int i = 0; i < records; ++i) {
        prod_rec p{};
        std::snprintf(p.code, sizeof p.code, "%d", i % 100000);
        std::snprintf(p.ean, sizeof p.ean, "%d", i % 100000);
        std::snprintf(p.name, sizeof p.name, "product %05d, a longer name", i % 100000);
        ASSERT_EQ(engine::fillnew(PROD, &p, 1), 0);
    }
    faults() = {};
    if (own_files)
        faults().super_dirsync = true;
    else
        faults().sync_suffix = "/tqshop.db";
    callback_log().calls.clear();
    bool committed = false;
    int16_t s = engine::tx_end(&committed);
    EXPECT_TRUE(faults().fired);
    faults() = {};
    EXPECT_LT(s, 0);
    EXPECT_TRUE(committed);
    ASSERT_EQ(callback_log().calls.size(), 1u);
    EXPECT_NE(callback_log().calls[0].second.find("stored"), std::string::npos)
        << callback_log().calls[0].second;
    EXPECT_FALSE(engine::tx_active());
    engine::close();
    ASSERT_EQ(engine::open("ta;tb", "x"), 0);
    int heads, lines, days;
    present(77, &heads, &lines, &days);
    EXPECT_EQ(heads, 1);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(check_all(), "");
    engine::close();
}

TEST(Faults, SyncFailingAfterTheCommitPointStillCommits)
{
    register_test_dictionary();
    install_callback();
    faultvfs::install();
    {
        SCOPED_TRACE("files of their own");
        TempDir dir;
        commit_past_its_point(true, 0);
    }
    {
        SCOPED_TRACE("the shop file");
        TempDir dir;
        commit_past_its_point(false, 30000);
    }
}

}  // namespace

namespace {

const engine::Dictionary SECOND = {"testdb2", dictionary().records, dictionary().sets,
                                   dictionary().files};

// Every record of an open database with its set links, one line each.
std::string contents(int dbn)
{
    std::string all;
    engine::DbAddr at = 0, dba;
    int32_t type;
    uint8_t rec[256];
    std::vector<engine::Membership> ms;
    while (engine::scan_records(at, 0, &dba, &type, rec, sizeof rec, dbn) == 0) {
        at = dba;
        char head[32];
        std::snprintf(head, sizeof head, "%d %d ", dba, type);
        all.append(head).append(reinterpret_cast<char*>(rec), 64);
        engine::memberships(dba, &ms, dbn);
        for (const auto& m : ms) {
            std::snprintf(head, sizeof head, " %d:%d", m.set, m.owner);
            all.append(head);
        }
        all += '\n';
    }
    return all;
}

// A move of two databases into the shop file with the Nth write or sync
// failing: each database is afterwards whole with every record, in one
// place or the other, and a move run again finishes it.
TEST(Faults, MoveIntoTheShopFileLeavesEveryDatabaseWhole)
{
    register_test_dictionary();
    ASSERT_EQ(engine::register_dictionary(SECOND), 0);
    install_callback();
    faultvfs::install();
    std::string want;
    int failed = 0;
    for (int nth = 1; nth < 200; ++nth) {
        SCOPED_TRACE(nth);
        TempDir dir;
        for (const char* name : {"testdb", "testdb2"})
            ASSERT_EQ(engine::create_database(name, name, true), 0);
        ASSERT_EQ(engine::open("testdb;testdb2", "x"), 0);
        ASSERT_EQ(engine::tx_begin("fill"), 0);
        for (int32_t n = 1; n <= 100; ++n) {
            head_rec h{};
            h.number = n;
            ASSERT_EQ(engine::fillnew(HEAD, &h, n % 2), 0);
        }
        ASSERT_EQ(engine::tx_end(), 0);
        std::string before = contents(0) + contents(1);
        engine::close();
        faults() = {};
        faults().countdown = nth;
        std::string report;
        int16_t s = engine::move_to_shop({}, &report);
        bool fired = faults().fired;
        faults() = {};
        if (!fired) {
            EXPECT_EQ(s, 0) << engine::last_message();
            break;
        }
        failed += s != 0;
        ASSERT_EQ(engine::open("testdb;testdb2", "x"), 0) << engine::last_message();
        EXPECT_EQ(contents(0) + contents(1), before);
        EXPECT_EQ(check_all(), "");
        engine::close();
        ASSERT_EQ(engine::move_to_shop({}, &report), 0) << engine::last_message();
        ASSERT_EQ(engine::open("testdb;testdb2", "x"), 0) << engine::last_message();
        EXPECT_EQ(contents(0) + contents(1), before);
        engine::close();
    }
    EXPECT_GT(failed, 3);
}

}  // namespace
