// The log's sync at the commit of a posting fails once: whatever the till
// then tells, every later start finds the same, whether the till ends
// cleanly, is killed, or the power goes before anything more is synced.
#include <unistd.h>

#include <functional>
#include <vector>

#include "tests/support/fault_vfs.h"
#include "tests/till/posting_fixture.h"
#include "till/void_sale.h"

namespace tilltest {
namespace {


// One kind of posting for CommitSync: the keys lead up to the posting, the sync fault is armed,
// and only then does post_key go in. The stored check runs against the databases after the run, so
// it must judge by records alone.
struct SyncCase {
    const char* what;
    // May be nullptr, as for the sale; the test body checks before calling it.
    std::function<void()> setup;    // databases open, before the till starts
    std::vector<const char*> keys;  // up to the posting key
    int post_key;                   // the key that posts
    int answers;                    // windows answered with Enter after it
    // When false, the till ends by itself after the last answered window, so that window is also
    // the last one looked at.
    bool quits;                     // the till goes on until Q
    const char* told;               // the words of "not stored"
    std::function<bool()> stored;   // databases open: the posting is there
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name in failure
// messages instead of its raw bytes.
void PrintTo(const SyncCase& c, std::ostream* os)
{
    *os << c.what;
}

// Needs the databases open. The number is a by-value parameter because keyfind takes the address
// of its key.
bool voucher_stored(int32_t nro)
{
    return engine::keyfind(tq1db::MYYNTI_NRO, &nro, 0) == 0;
}

// No day yet: the till asks to open one.
void remove_day()
{
    int32_t d = TODAY;
    // keyfind makes the day the current record and disdel deletes the current record, so a failed
    // find must stop here before anything is deleted.
    ASSERT_EQ(engine::keyfind(tq1db::KASSAPAIVA, &d, 0), 0);
    ASSERT_EQ(engine::disdel(0), 0);
}

class FaultyShop : public faultvfs::Faulty<Posting> {
 protected:
    // Runs in the shop directory dir, then back in the test's own.
    template <class F>
    void in(const std::string& dir, F f)
    {
        // A failed ASSERT returns from in() at once, so f never runs in the wrong directory. This
        // is also why in() returns void.
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        ::setenv("DBFPATH", dir.c_str(), 1);
        // An ASSERT failing inside a lambda passed as f leaves only that lambda, so the directory
        // and DBFPATH are still put back below.
        f();
        ::setenv("DBFPATH", dir_.c_str(), 1);
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
    }
    // What the databases of dir hold of the posting.
    bool stored_in(const std::string& dir, const std::function<bool()>& stored)
    {
        // Stays false if the directory cannot be entered, since the lambda that sets it is then
        // never run.
        bool there = false;
        in(dir, [&] {
            EXPECT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0) << dir << engine::last_message();
            there = stored();
            EXPECT_EQ(engine::close(), 0);
        });
        return there;
    }
};

class CommitSync : public FaultyShop, public ::testing::WithParamInterface<SyncCase> {};

// The keys and at_wait callbacks are queued up first and take effect inside run_till. The
// callbacks hold references to w, look and c, which therefore have to live until run_till returns.
TEST_P(CommitSync, WhatTheTillToldIsWhatEveryLaterStartFinds)
{
    const SyncCase& c = GetParam();
    if (c.setup)
        c.setup();
    start_kit();
    for (const char* part : c.keys)
        play({part});
    // Armed only once the till waits with the earlier keys used up, so the syncs of start-up and
    // of preceding postings pass. In the void case the sale goes in first and the void is the one
    // that fails, which is why that case looks for voucher 2.
    at_wait([] {
        faultvfs::faults() = {};
        faultvfs::faults().log_commit_sync = 1;
    });
    key(c.post_key);
    Watch w(c.told);
    // The words of c.told may turn up in an error window, a message, the void outcome or on the
    // screen, so all four are joined into one text; the bars keep them from running together.
    auto look = [&w, this](bool last) {
        look_at(w, std::string(kit::error_text()) + "|" + kit::message_text() + "|" +
                       void_outcome + "|" + screen_text(),
                last);
    };
    for (int i = 0; i < c.answers; ++i) {
        // i is captured by value because the loop is long over when the callback runs. With two
        // answers and quits false, the looks are last=false, then last=true; with quits true both
        // are false and the look before quitting is the last.
        at_wait([&look, i, &c] { look(i + 1 == c.answers && !c.quits); });
        key(kit::K_ENTER);
    }
    if (c.quits) {
        at_wait([&look] { look(true); });
        quit_till();
    }
    EXPECT_EQ(run_till("111"), 0);
    // Without this the case would pass even if the posting never reached the faulty sync.
    EXPECT_TRUE(faultvfs::faults().fired);
    // Cleared before the databases are opened again, so that the checks themselves meet no fault.
    faultvfs::faults() = {};
    expect_every_ending_agrees(w, [&c, this](const std::string& dir) {
        return stored_in(dir, c.stored);
    });
}

// Stored means something different by case: most look up a voucher number, the opening looks for
// the day record that its setup removed, and the closing is stored when SYS_PVM_2 has no member
// left.
INSTANTIATE_TEST_SUITE_P(
    EveryPosting, CommitSync,
    ::testing::Values(SyncCase{"sale",
                               nullptr,
                               {"M", "@E", "2001", "@E", "2", "@E"},
                               kit::K_F10,
                               2,
                               true,
                               "Myyntiä 1 ei kirjattu, tietoja ei tallennettu",
                               [] { return voucher_stored(1); }},
                      SyncCase{"payment",
                               [] {
                                   // An invoice sale of an earlier day, already stored as voucher
                                   // 1: 1000 in cash and 30000 on LASK make the total of 31000.
                                   // The payment on it therefore becomes voucher 2, the number in
                                   // both the told words and the stored check.
                                   myy h{};
                                   h.myynti_nro = 1;
                                   h.myynti_tapahtuma = 1;
                                   h.cash_day = 19960301;
                                   TQ_SET(h.slot[0].method_code, "KÄTE");
                                   h.slot[0].amount = 1000;
                                   TQ_SET(h.slot[1].method_code, "LASK");
                                   h.slot[1].amount = 30000;
                                   h.total = 31000;
                                   ASSERT_EQ(engine::fillnew(tq1db::MYY, &h, 0), 0);
                                   payment_method_rec m{};
                                   TQ_SET(m.mtapakoodi, "LASK");
                                   TQ_SET(m.method_name, "LASK");
                                   TQ_SET(m.method_kind, "LASK");
                                   m.order_no = 4;
                                   ASSERT_EQ(engine::fillnew(tq7db::PAYMENT_METHOD_REC, &m, 2), 0);
                               },
                               {"S", "@E", "1", "@E", "100"},
                               kit::K_F10,
                               2,
                               true,
                               "Suoritusta 2 ei kirjattu, tietoja ei tallennettu",
                               [] { return voucher_stored(2); }},
                      SyncCase{"cash out",
                               nullptr,
                               {"O", "@E", "@E", "0", "@E", "-50"},
                               kit::K_F10,
                               2,
                               true,
                               "Kassatapahtumaa 1 ei kirjattu, tietoja ei tallennettu",
                               [] { return voucher_stored(1); }},
                      SyncCase{"cash in",
                               nullptr,
                               {"O", "@E", "@E", "1", "@E", "20"},
                               kit::K_F10,
                               2,
                               true,
                               "Kassatapahtumaa 1 ei kirjattu, tietoja ei tallennettu",
                               [] { return voucher_stored(1); }},
                      SyncCase{"void",
                               nullptr,
                               {"M", "@E", "1001", "@E", "2", "@E", "@T", "I", "@E", "@E"},
                               'k',
                               1,
                               true,
                               "Myyntiä ei mitätöity",
                               [] { return voucher_stored(2); }},
                      SyncCase{"opening",
                               [] { remove_day(); },
                               {"k"},
                               kit::K_F10,
                               2,
                               false,
                               "Kassapäivää 05.03.1996 ei avattu, tietoja ei tallennettu",
                               [] {
                                   int32_t d = TODAY;
                                   return engine::keyfind(tq1db::KASSAPAIVA, &d, 0) == 0;
                               }},
                      SyncCase{"closing",
                               nullptr,
                               {"Q", "k"},
                               kit::K_F10,
                               2,
                               false,
                               "Kassapäivää 05.03.1996 ei suljettu, tietoja ei tallennettu",
                               [] { return engine::findfm(tq1db::SYS_PVM_2, 0) != 0; }}),
    [](const ::testing::TestParamInfo<SyncCase>& i) {
        // GoogleTest allows only letters, digits and underscores in these names, so "cash out"
        // becomes cash_out.
        std::string n = i.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// The log's sync fails again when the engine overwrites the failed commit:
// the till ends at once naming the voucher that may be stored, and its next
// start, whichever way it ended, tells the last voucher stored.
TEST_F(FaultyShop, CommitLeftUnsettledEndsTheTillAndTheNextStartTellsTheLastVoucher)
{
    start_kit();
    play({"M", "@E", "2001", "@E", "2", "@E"});
    at_wait([] {
        faultvfs::faults() = {};
        faultvfs::faults().log_commit_sync = 1;
        faultvfs::faults().log_commit_syncs = 2;
    });
    key(kit::K_F10);
    answer(kit::K_ENTER);  // the engine's window
    // Taken while the second window is still up, before the Enter that lets the till end.
    at_wait([this] { snapshot(); });
    answer(kit::K_ENTER);
    EXPECT_EQ(run_till("111"), 1);
    EXPECT_EQ(faultvfs::faults().log_commit_syncs, 0) << "both failed";
    faultvfs::faults() = {};
    // Has to be an ASSERT, as shown()[1] is read below.
    ASSERT_EQ(shown().size(), 2u);
    const char told[] =
        "Tosite 1 voi olla tallennettu tai jäädä tallentamatta: levy ilmoitti virheestä. "
        "Tarkista se ennen kuin kirjaat sen uudelleen.";
    EXPECT_NE(tqtest::window_text(shown()[1].screen).find(told), std::string::npos)
        << shown()[1].screen;
    EXPECT_NE(console().find(told), std::string::npos) << console();
    // The empty ending is the test's own directory, where the till ended by itself.
    for (const char* ending : {"", "/killed", "/powercut"}) {
        SCOPED_TRACE(ending);
        const std::string dir = dir_ + ending;
        // Read before the till starts again. Either result is accepted for each ending, but the
        // notice must match it: with voucher 1 there the last voucher told is 1, without it 0.
        const bool stored = stored_in(dir, [] { return voucher_stored(1); });
        in(dir, [&] {
            // Drops the windows of the previous run, so that shown()[0] is the first window of
            // this start.
            shown().clear();
            start_kit();
            answer(kit::K_ENTER);
            quit_till();
            EXPECT_EQ(run_till("111"), 0);
            ASSERT_FALSE(shown().empty());
            EXPECT_NE(tqtest::window_text(shown()[0].screen)
                          .find(std::string("Edellinen ajo päättyi levyvirheeseen: tarkista "
                                            "tosite 1. Viimeksi tallennettu tosite on ") +
                                (stored ? "1" : "0") + "."),
                      std::string::npos)
                << shown()[0].screen;
            EXPECT_EQ(file("kesken.log"), "") << "told once";
        });
    }
}

}  // namespace
}  // namespace tilltest
