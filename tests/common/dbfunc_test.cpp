// The status check, the open call and the engine's error window, headless.
#include "common/dbfunc.h"
#include "common/views.h"

#include "engine/admin.h"
#include "engine/db.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "databases/tq7db.h"
#include "tests/common/common_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using kit::test::key;

// Each test gets its own tq7db in a scratch directory and a new 25 by 80 screen, so records and
// windows do not carry over. Keys and at_wait callbacks are queued before the call under test and
// used up in that order, because the call itself blocks until it has its answer.
class StatusCheck : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // An ASSERT inside make() leaves only make(); this wrapper makes its failure end SetUp
        // too.
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_dbfunc"));
        // Set before the database is created, so that the files land in the scratch directory.
        setenv("DBFPATH", dir_.path().c_str(), 1);
        ASSERT_EQ(register_tq7db(), 0);
        ASSERT_EQ(engine::create_database("tq7db", nullptr), 0);
        kit::test::start_headless(25, 80, set_type_alignment);
        // The end of the program becomes a Terminated exception with the exit code, which the
        // tests catch. A real exit would take the whole test run with it.
        kit::test::throw_on_terminate();
        views_init();
    }
    void TearDown() override
    {
        // Tests may finish with tq7db open, or with the terminal already ended by the code under
        // test; this teardown runs after both.
        engine::close();
        kit::test::stop();
        engine::set_error_callback(nullptr);
        unsetenv("DBFPATH");
    }
    ScratchDir dir_;
};

TEST_F(StatusCheck, SilentForDoneAndTheToleratedStatus)
{
    struct Case {
        int16_t status;
        short tolerated;
    };
    const Case cases[] = {{0, 0}, {0, 2}, {2, 2}, {1, 1}, {3, 3}};
    for (const Case& c : cases) {
        engine::status_word = c.status;
        EXPECT_EQ(dd_check(c.tolerated, "kauppakoodi ei l\x94ydy"), 0);  // no key was asked for
        EXPECT_EQ(engine::status_word, c.status);
    }
    EXPECT_EQ(kit::test::keys_left(), 0);
}

TEST_F(StatusCheck, StatusLines)
{
    struct Case {
        int status;
        const char* line;
    };
    const Case cases[] = {
        {1, "1 end of set"},
        {2, "2 record not found"},
        {3, "3 duplicate key, key already exists"},
        {-1, "-1 database not opened"},
        {-46, "-46 no current record type"},
        {-900, "-900 no more space on file"},
        {-922, "-922 the lock manager is busy"},
        {10, "10 unknown status"},
        {-52, "-52 unknown status"},
        {-923, "-923 unknown status"},
    };
    for (const Case& c : cases) {
        char line[80];
        dd_status_line(line, c.status);
        EXPECT_STREQ(line, c.line);
    }
}

// The question exactly as laid out: four lines in the panel, KYLLÄ first.
TEST_F(StatusCheck, QuestionShowsFourLinesAndNoGoesOn)
{
    bool seen = false;
    kit::test::at_wait([&] {
        EXPECT_EQ(cut(10, 15, 40), pad("Tietokantavirhe:", 40));
        EXPECT_EQ(cut(11, 15, 40), pad("1 end of set", 40));
        EXPECT_EQ(cut(12, 15, 40), "bc70_myyja_kdit: recread(myyja_r) 123456");  // cut at 40
        EXPECT_EQ(cut(13, 15, 40), pad("Jatkaminen vaarallista, keskeytet\x84\x84nk\x94?", 40));
        EXPECT_EQ(kit::test::cell(15, 24).attr,
                  kit::attr_byte(kit::role_attr(kit::ROLE_HIGHLIGHT)));
        seen = true;
    });
    key('e');
    engine::status_word = 1;
    EXPECT_EQ(dd_check(2, "bc70_myyja_kdit: recread(myyja_r) 1234567890"), 0);
    EXPECT_TRUE(seen);
    EXPECT_EQ(engine::status_word, 1);  // unchanged for the caller
    EXPECT_TRUE(kit::started());
}

TEST_F(StatusCheck, YesClosesDatabasesRestoresTerminalAndExitsOne)
{
    ASSERT_EQ(avaa_tietokanta("tq7db", "x"), 0);
    ASSERT_EQ(engine::open_count(), 1);
    ASSERT_EQ(dd_tx_begin("myyj\x84t"), 0);
    myyja_r s{};
    std::strcpy(s.seller_code, "01");
    ASSERT_EQ(engine::fillnew(tq7db::MYYJA_R, &s, 0), 0);
    engine::status_word = 3;
    key(kit::K_ENTER);  // the default is yes
    try {
        dd_check(0, "myyj\x84n lis\x84ys");
        FAIL() << "dd_check returned after yes";
    } catch (const kit::test::Terminated& t) {
        EXPECT_EQ(t.code, 1);
    }
    EXPECT_EQ(engine::open_count(), 0);
    EXPECT_FALSE(kit::started());
    // The half transaction was rolled back.
    ASSERT_EQ(engine::open("tq7db", "x"), 0);
    EXPECT_EQ(engine::keyfirst(tq7db::SELLER_CODE, 0), engine::NOT_FOUND);
}

TEST_F(StatusCheck, NoInsideATransactionMakesItsEndRollBack)
{
    ASSERT_EQ(avaa_tietokanta("tq7db", "x"), 0);
    ASSERT_EQ(dd_tx_begin("mtavat"), 0);
    myyja_r s{};
    std::strcpy(s.seller_code, "01");
    ASSERT_EQ(engine::fillnew(tq7db::MYYJA_R, &s, 0), 0);
    ASSERT_EQ(engine::fillnew(tq7db::MYYJA_R, &s, 0), engine::DUPLICATE);
    key('e');
    dd_check(0, "myyj\x84n lis\x84ys");
    EXPECT_TRUE(engine::tx_failed());
    bool committed = true;
    engine::tx_end(&committed);
    EXPECT_FALSE(committed);
    EXPECT_EQ(engine::keyfirst(tq7db::SELLER_CODE, 0), engine::NOT_FOUND);
}

// Reported once, on the console, with the engine's own words; no error
// window (the caller tells the user what it means for the program).
// A lasting fault inside a posting: after the first window and the "Ei"
// answer the posting is lost anyway (its end rolls back), so the calls that
// fail after it go to the console only, not into a window or question each.
// Once the user has pressed a key elsewhere, a failure is shown again.
TEST_F(StatusCheck, FailingPostingAsksOnceNotAtEveryCall)
{
    ASSERT_EQ(avaa_tietokanta("tq7db", "x"), 0);
    ASSERT_EQ(dd_tx_begin("mtavat"), 0);
    int windows = 0, questions = 0;
    auto count = [&] {
        windows += kit::test::find("database error") ? 1 : 0;
        questions += kit::test::find("Tietokantavirhe:") ? 1 : 0;
    };
    kit::test::at_wait(count);
    key(kit::K_ENTER);  // the engine's window
    kit::test::at_wait(count);
    key('e');  // the question: go on
    myyja_r buf{};
    for (int i = 0; i < 10; ++i) {
        engine::recread(&buf, 5);  // a bad database number: fails through the callback
        dd_check(0, "myyj\x84n lis\x84ys");
    }
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(kit::test::keys_left(), 0);
    bool committed = true;
    engine::tx_end(&committed);
    EXPECT_FALSE(committed);
    // The failures were not lost: all are on the console.
    std::string out = kit::test::console();
    size_t n = 0;
    for (size_t at = out.find("-4 - "); at != std::string::npos; at = out.find("-4 - ", at + 1))
        ++n;
    EXPECT_EQ(n, 10u) << out;

    // The next posting, after a key: its failure is asked about again.
    kit::test::key('x');
    EXPECT_EQ(kit::wait_key(), 'x');
    ASSERT_EQ(dd_tx_begin("mtavat"), 0);
    kit::test::at_wait(count);
    key(kit::K_ENTER);
    kit::test::at_wait(count);
    key('e');
    engine::recread(&buf, 5);
    dd_check(0, "myyj\x84n lis\x84ys");
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(questions, 2);
    engine::tx_abort();
}

// A failed open is told first in Finnish, naming the database and the
// cause; the fixed line and the engine's own words follow as detail.
TEST_F(StatusCheck, FailedOpenIsReportedOnTheConsole)
{
    int held = ::open((dir_.path() + "/tq7db").c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    struct Case {
        const char* names;
        bool lock;  // tq7db held as another program holds it
        int16_t status;
        const char* first;
        const char* engine;
    } cases[] = {
        {"tq1db", false, engine::E_FILE_OPEN, "Tietokantaa tq1db ei löydy.",
         "/tq1db: no such database in "},
        {"tq7db;tq1db", false, engine::E_FILE_OPEN, "Tietokantaa tq1db ei löydy.",
         "(make it with tqdb init)"},
        {"tq7db", true, engine::E_EXCLUSIVE, "Tietokanta tq7db on toisen ohjelman käytössä.",
         "/tq7db is in use by another program"},
        {"tq/db", false, engine::E_NAME, "Tietokantaa tq/db ei voi avata (virhe -35).",
         "database name 'tq/db'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        ASSERT_EQ(::flock(held, LOCK_UN), 0);
        ASSERT_EQ(avaa_tietokanta("tq7db", "x"), 0);  // a failure like the last is told again
        engine::close();
        if (c.lock) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        size_t before = kit::test::console_all().size();
        EXPECT_EQ(avaa_tietokanta(c.names, "x"), c.status);
        EXPECT_EQ(engine::status_word, c.status);
        std::string out = kit::test::console_all().substr(before);
        std::string fixed_line = "DBV_3: : avaa_tietokanta: err=" + std::to_string(c.status) + " " +
                                dir_.path() + " " + c.names + " x\n";
        EXPECT_EQ(out.rfind(std::string(c.first) + "\n", 0), 0u) << out;  // the first line
        EXPECT_NE(out.find(fixed_line), std::string::npos) << out;
        EXPECT_NE(out.find(c.engine), std::string::npos) << out;
        EXPECT_EQ(engine::open_count(), 0);
        EXPECT_FALSE(kit::test::find("database error"));
    }
    ::close(held);
}

// A text longer than a row: the window grows upwards and wraps between
// words; the text also goes to the console, so that it is on the terminal
// after the program has ended.
TEST_F(StatusCheck, EngineErrorWindowShowsTheWholeText)
{
    std::string message =
        "error opening file: /home/kauppa/kassa/tietokannat/2024/tq7db: No such file or directory "
        "(make it with tqdb init)";
    std::vector<std::string> rows;
    kit::test::at_wait([&] {
        for (int r = 0; r < 25; ++r)
            rows.push_back(kit::test::row(r));
    });
    key(kit::K_ENTER);
    dd_dberr(-905, message.c_str());
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[19].substr(0, 1), "\xc9");  // one row more than a short text
    EXPECT_NE(rows[19].find(" *** database error *** "), std::string::npos);
    EXPECT_EQ(rows[23].substr(0, 1), "\xc8");
    EXPECT_EQ(rows[22].substr(1, 26), "press <return> to continue");
    std::string shown;
    for (int r = 20; r <= 21; ++r) {
        std::string inside = rows[r].substr(1, 78);
        inside.erase(inside.find_last_not_of(' ') + 1);
        shown += (shown.empty() ? "" : " ") + inside;
    }
    EXPECT_EQ(shown, "-905 - " + message);  // whole, and cut only between words
    EXPECT_NE(kit::test::console().find("-905 - " + message), std::string::npos)
        << kit::test::console();

    // However long, the window stays on the screen.
    std::string huge;
    for (int i = 0; i < 400; ++i)
        huge += "sana" + std::to_string(i) + " ";
    int top = -1;
    kit::test::at_wait([&] {
        for (int r = 0; r < 25 && top < 0; ++r)
            if (kit::test::row(r).find(" *** database error *** ") != std::string::npos)
                top = r;
    });
    key(kit::K_ENTER);
    dd_dberr(-901, huge.c_str());
    EXPECT_EQ(top, 0);
    EXPECT_FALSE(kit::test::find("database error"));
}

TEST_F(StatusCheck, OpenListNumbersInOrder)
{
    ASSERT_EQ(avaa_tietokanta("tq7db", "x"), 0);
    EXPECT_EQ(engine::open_count(), 1);
    EXPECT_STREQ(engine::db_name(0), "tq7db");
}

TEST_F(StatusCheck, EngineErrorWindow)
{
    bool seen = false;
    kit::test::at_wait([&] {
        EXPECT_EQ(cut(20, 0, 80).substr(0, 1), "\xc9");
        EXPECT_TRUE(kit::test::find(" *** database error *** "));
        EXPECT_EQ(cut(21, 1, 40), pad("-7 - no current record", 40));
        EXPECT_EQ(cut(22, 1, 40), pad("press <return> to continue", 40));
        seen = true;
    });
    key(kit::K_ENTER);
    // Called directly, without an engine error: the window puts number and text together as "-7 -
    // no current record".
    dd_dberr(-7, "no current record");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(kit::test::find("database error"));
    EXPECT_TRUE(kit::started());
}

TEST_F(StatusCheck, EscInTheErrorWindowEndsTheProgram)
{
    ASSERT_EQ(avaa_tietokanta("tq7db", "x"), 0);
    key(kit::K_ESC);
    try {
        engine::status_word = 0;
        // One database is open and its number is 0, so 5 is out of range.
        myyja_r buf{};
        engine::recread(&buf, 5);  // a bad database number: the engine calls dd_dberr
        FAIL() << "no exit";
    } catch (const kit::test::Terminated& t) {
        EXPECT_EQ(t.code, 1);
    }
    EXPECT_EQ(engine::open_count(), 0);
    EXPECT_FALSE(kit::started());
}

}  // namespace
