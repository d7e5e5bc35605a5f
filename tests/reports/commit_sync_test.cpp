// The log's sync at the commit of one of tq8's postings fails once: what
// tq8 then tells, every later start finds, whether tq8 ends cleanly, is
// killed, or the power goes before anything more is synced.
#include <filesystem>
#include <functional>
#include <vector>

#include "reports/period_reports.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/fault_vfs.h"

namespace tq8test {
namespace {


// Each test makes the log's sync fail at a chosen commit, collects what the windows said and
// compares it with what the databases or the next start show. CommitSync fails one sync and checks
// the posting after each kind of ending; Unsettled fails two in a row and expects tq8 to stop. The
// fault settings are one shared object: fail_commit() resets and arms it, and the tests clear it
// before anything is started again. Keys and callbacks are queued before the call that consumes
// them.
enum class Kind { Opening, Closing, Statement, SellerSummary };

struct SyncCase {
    const char* what;
    Kind kind;
    const char* told;              // the words of "not stored"
    std::function<bool()> stored;  // databases open: the posting is there
};

// googletest finds this by argument type and shows the case's name instead of its raw bytes.
void PrintTo(const SyncCase& c, std::ostream* os)
{
    *os << c.what;
}

class FaultyReports : public faultvfs::Faulty<Reports> {
 protected:
    // The nth commit of the log from now fails its sync.
    static void fail_commit(int nth)
    {
        // Clearing first drops old counters and the fired mark, so a later check of fired speaks
        // of this fault.
        faultvfs::faults() = {};
        faultvfs::faults().log_commit_sync = nth;
    }
    static void fail_commit_at_wait(int nth)
    {
        // Arms the fault when the program reaches this wait, so commits made during its start are
        // not counted.
        kit::test::at_wait([nth] { fail_commit(nth); });
    }
    // Opens the databases of another directory by pointing DBFPATH at it, then points it back to
    // the test's own, which later opens depend on. The answer stays false if the callback does not
    // run.
    bool stored_in(const std::string& dir, const SyncCase& c)
    {
        ::setenv("DBFPATH", dir.c_str(), 1);
        bool there = false;
        with_dbs([&] { there = c.stored(); });
        ::setenv("DBFPATH", dir_.c_str(), 1);
        return there;
    }
};

class CommitSync : public FaultyReports, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(CommitSync, WhatTq8ToldIsWhatEveryLaterStartFinds)
{
    const SyncCase& c = GetParam();
    Watch w(c.told);
    // Joins the error window, the message line and the screen, so the words are found wherever tq8
    // puts them. The last flag marks the final window of the series.
    auto look = [&w, this](bool last) {
        look_at(w, std::string(kit::error_text()) + "|" + kit::message_text() + "|" + screen_text(),
                last);
    };
    // The engine's window, the status question when a single write failed
    // ("Ei": go on), then tq8's notice.
    auto windows = [&look](bool question = false) {
        // Without the question the keys are Enter, Enter; with it they become Enter, e, Enter. A
        // look is queued before each key, as the key closes the window to be read.
        std::vector<int> keys = {kit::K_ENTER, kit::K_ENTER};
        if (question)
            keys.insert(keys.begin() + 1, 'e');
        for (size_t i = 0; i < keys.size(); ++i) {
            kit::test::at_wait([&look, last = i + 1 == keys.size()] { look(last); });
            kit::test::key(keys[i]);
        }
    };
    switch (c.kind) {
    case Kind::Opening:
    case Kind::Closing:
        // A closing counts as stored when day_open() is false, so without an open day to begin
        // with the check would prove nothing.
        if (c.kind == Kind::Closing)
            day(TODAY, true);
        start_kit();
        if (c.kind == Kind::Opening) {
            kit::test::key('K');
            kit::test::key('1');
            kit::test::key(kit::K_TAB);
        } else {
            kit::test::key('S');
        }
        // Armed after the menu keys and just before F10, so the first commit counted is the
        // posting's own.
        fail_commit_at_wait(1);
        kit::test::key(kit::K_F10);
        windows();
        kit::test::key('L');
        EXPECT_EQ(run_tq8(), 0);
        break;
    case Kind::Statement:
        prepare();
        file_name("kassa.txt");
        windows(true);
        fail_commit(2);  // after the day's method sums
        // The result is 0 although the posting failed: the failure is told in the windows, not by
        // the return value.
        EXPECT_EQ(cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO", "04.03.1996", ""), 0);
        engine::close();
        break;
    case Kind::SellerSummary:
        prepare();
        file_name("myyjat.txt");
        windows();
        fail_commit(1);
        EXPECT_EQ(seller_summary_day(0, "MYYJAYHD", "PÄIVÄ", "TIEDOSTO", "04.03.1996", ""), 0);
        engine::close();
        break;
    }
    EXPECT_EQ(kit::test::keys_left(), 0);
    // Without this the test could pass although no sync had failed.
    EXPECT_TRUE(faultvfs::faults().fired);
    // The starts that follow must run on a sound disk, or the fault settings could disturb what
    // they find.
    faultvfs::faults() = {};
    expect_every_ending_agrees(w, [&c, this](const std::string& dir) { return stored_in(dir, c); });
}

// keyfind() has to come first, since ismember() asks about the record it made current. A day that
// is missing altogether also gives false.
bool day_open()
{
    int32_t d = TODAY;
    return engine::keyfind(tq1db::KASSAPAIVA, &d, TQ8_DB_KASSA) == 0 &&
           engine::ismember(tq1db::SYS_PVM_2, TQ8_DB_KASSA) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    EveryPosting, CommitSync,
    ::testing::Values(
        SyncCase{"opening", Kind::Opening,
                 "Kassapäivää 05.03.1996 ei avattu, tietoja ei tallennettu", day_open},
        SyncCase{"closing", Kind::Closing,
                 "Kassapäivää 05.03.1996 ei suljettu, tietoja ei tallennettu",
                 [] { return !day_open(); }},
        SyncCase{"statement", Kind::Statement, "Kassalaskelma 04.03.1996: tietoja ei tallennettu",
                 [] {
                     int32_t d = 19960304;
                     return engine::keyfind(tq9db::KUM_KL_KEY, &d, TQ8_DB_KUM) == 0;
                 }},
        SyncCase{"seller summary", Kind::SellerSummary,
                 "Päivän 04.03.1996 myyjäsummat: tietoja ei tallennettu",
                 [] {
                     int32_t d = 19960304;
                     // Goes through the seller totals until one has the date; a single match is
                     // enough. An empty index ends the loop at once and gives false.
                     for (int16_t st = engine::keyfirst(tq9db::SELLER_DAY, TQ8_DB_KUM); st == 0;
                          st = engine::keynext(tq9db::SELLER_DAY, TQ8_DB_KUM)) {
                         seller_total_rec r{};
                         engine::recread(&r, TQ8_DB_KUM);
                         if (r.total_date == d)
                             return true;
                     }
                     return false;
                 }}),
    [](const ::testing::TestParamInfo<SyncCase>& i) {
        // Test names may not hold spaces: "seller summary" becomes "seller_summary".
        std::string n = i.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// The log's sync fails again when the engine overwrites the failed commit
// of the seller totals or the day's statement: tq8 ends at once naming
// them, before any status question, and its next start tells to check them.
struct UnsettledCase {
    const char* what;
    const char* file;
    int nth;  // the commit that fails
    std::function<int()> print;
    // Begins in lower case because the next start uses it in mid-sentence; the test raises the
    // first letter for the window that ends tq8.
    const char* told;
};

void PrintTo(const UnsettledCase& c, std::ostream* os)
{
    *os << c.what;
}

class Unsettled : public FaultyReports, public ::testing::WithParamInterface<UnsettledCase> {};

TEST_P(Unsettled, CommitLeftUnsettledEndsTq8AndTheNextStartTellsIt)
{
    const UnsettledCase& c = GetParam();
    prepare();
    file_name(c.file);
    std::string told;
    // Two Enters and no e between them: tq8 is to end before a status question could take a key.
    kit::test::key(kit::K_ENTER);  // the engine's window
    kit::test::at_wait([&told] { told = tqtest::window_text(screen_text()); });
    kit::test::key(kit::K_ENTER);
    fail_commit(c.nth);
    // Must follow fail_commit(), which resets the settings and would wipe this count. It runs down
    // as syncs fail, so 0 afterwards means that both did.
    faultvfs::faults().log_commit_syncs = 2;
    // Stays -1 if print() returns normally, which the check for 1 then reports.
    int code = -1;
    try {
        c.print();
    } catch (const kit::test::Terminated& t) {
        code = t.code;
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(faultvfs::faults().log_commit_syncs, 0) << "both failed";
    faultvfs::faults() = {};
    std::string first = c.told;
    // Plain ASCII arithmetic, so the text must begin with a letter from a to z: "kassalaskelma"
    // gives "Kassalaskelma".
    first[0] = static_cast<char>(first[0] - 'a' + 'A');
    EXPECT_NE(told.find(first + " voi olla tallennettu tai jäädä tallentamatta: levy ilmoitti "
                                "virheestä. Tarkista se ennen kuin kirjaat sen uudelleen."),
              std::string::npos)
        << told;

    release_lists();  // as the end of the first run would
    start_kit();
    answer(kit::K_ENTER);
    answer('L');
    EXPECT_EQ(run_tq8(), 0);
    ASSERT_FALSE(shown_.empty());
    EXPECT_NE(tqtest::window_text(shown_[0].screen)
                  .find("Edellinen ajo päättyi levyvirheeseen: tarkista " + std::string(c.told) +
                        "."),
              std::string::npos)
        << shown_[0].screen;
    EXPECT_FALSE(std::filesystem::exists("kesken.log")) << "told once";
}

INSTANTIATE_TEST_SUITE_P(
    StoresOfTq8, Unsettled,
    ::testing::Values(
        UnsettledCase{"seller_summary", "myyjat.txt", 1,
                      [] {
                          return seller_summary_day(0, "MYYJAYHD", "PÄIVÄ", "TIEDOSTO",
                                                    "04.03.1996", "");
                      },
                      "päivän 04.03.1996 myyjäsummat"},
        UnsettledCase{"statement", "kassa.txt", 2,  // after the day's method sums
                      [] {
                          return cash_statement_day(0, "KASSALAS", "PÄIVÄ", "TIEDOSTO",
                                                    "04.03.1996", "");
                      },
                      "kassalaskelma 04.03.1996"}),
    [](const ::testing::TestParamInfo<UnsettledCase>& i) { return std::string(i.param.what); });

}  // namespace
}  // namespace tq8test
