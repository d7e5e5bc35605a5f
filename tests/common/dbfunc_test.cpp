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
#include <unistd.h>

namespace {

using kit::test::key;

class StatusCheck : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_dbfunc"));
        setenv("DBFPATH", dir_.path().c_str(), 1);
        ASSERT_EQ(register_tq7db(), 0);
        ASSERT_EQ(engine::create_database("tq7db", nullptr), 0);
        kit::test::start_headless(25, 80, set_type_alignment);
        kit::test::throw_on_terminate();
        views_init();
    }
    void TearDown() override
    {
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
    ASSERT_EQ(engine::tx_begin("myyj\x84t"), 0);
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
    ASSERT_EQ(engine::tx_begin("mtavat"), 0);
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

TEST_F(StatusCheck, FailedOpenIsReportedOnTheConsole)
{
    key(kit::K_ENTER);  // the engine's own error window comes first
    EXPECT_EQ(avaa_tietokanta("tq1db", "x"), engine::E_FILE_OPEN);
    EXPECT_EQ(engine::status_word, engine::E_FILE_OPEN);
    std::string expect = "DBV_3: : avaa_tietokanta: err=-905 " + dir_.path() + " tq1db x";
    EXPECT_NE(kit::test::console().find(expect), std::string::npos) << kit::test::console();
    EXPECT_EQ(engine::open_count(), 0);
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
