// Closing the open cash day through the till's dialog runner.
#include <sys/wait.h>

#include <csignal>

#include "tests/cashday/cashday_fixture.h"

namespace cdtest {
namespace {

class Closing : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        open_ = sample_day(19960305);
        std::strcpy(open_.closed_by, "");
        open_.closed_date = 0;
        open_.closed_time = 0;
        day_dba_ = store_day(open_, tq1db::SYS_PVM_2);
    }
    mpv open_;
    int32_t day_dba_ = 0;
};

TEST_F(Closing, MovesTheDayToTheClosedDaysWithWhoAndWhen)
{
    kit::test::set_now(19960306, 10203);  // closed after midnight
    std::string form_screen;
    kit::test::type("2");
    kit::test::key(K_TAB);
    kit::test::type("xy");
    kit::test::at_wait([&] { form_screen = screen(); });
    kit::test::key(K_F10);

    EXPECT_EQ(run_cash_day_dialog(0), 1);

    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].sets, std::vector<int32_t>{tq1db::SYS_PVM_3});
    mpv want = open_;
    std::strcpy(want.closed_by, "2");
    want.closed_date = 19960306;
    want.closed_time = 102;
    std::strcpy(want.cashier_code, "XY");  // replaces the opener's
    EXPECT_EQ(std::memcmp(&days[0].rec, &want, sizeof want), 0);
    EXPECT_EQ(current_day_address, day_dba_);
    // The form showed the day, its float and its last voucher.
    EXPECT_NE(form_screen.find("Kassapäivän sulkeminen"), std::string::npos);
    EXPECT_NE(form_screen.find("05.03.1996"), std::string::npos);
    EXPECT_NE(form_screen.find("200,00"), std::string::npos);
    EXPECT_NE(form_screen.find("       57"), std::string::npos);
    EXPECT_NE(form_screen.find("Pekka Puro"), std::string::npos);
    EXPECT_EQ(kit::test::delays().back(), 150);
    // The next opening finds no open day.
    EXPECT_NE(engine::findfm(tq1db::SYS_PVM_2, 0), 0);
}

TEST_F(Closing, InformationFieldsCannotBeChanged)
{
    // Seller, cashier, then round to the seller again: the display items are
    // never entered, so typing lands in the seller field.
    kit::test::keys({K_TAB, K_TAB});
    kit::test::type("1");
    kit::test::key(K_F10);
    EXPECT_EQ(run_cash_day_dialog(0), 1);
    mpv got = stored_days().at(0).rec;
    EXPECT_STREQ(got.closed_by, "1");
    EXPECT_EQ(got.kassapaiva, open_.kassapaiva);
    EXPECT_EQ(got.opening_float, open_.opening_float);
    EXPECT_EQ(got.last_voucher, open_.last_voucher);
}

TEST_F(Closing, EscLeavesTheDayOpenAndUnchanged)
{
    kit::test::type("2");
    kit::test::key(K_ESC);
    EXPECT_EQ(run_cash_day_dialog(0), 0);
    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].sets, std::vector<int32_t>{tq1db::SYS_PVM_2});
    EXPECT_EQ(std::memcmp(&days[0].rec, &open_, sizeof open_), 0);
}

TEST_F(Closing, NoOpenDay)
{
    engine::crset(&day_dba_, 0);
    ASSERT_EQ(engine::discon(tq1db::SYS_PVM_2, 0), 0);
    ASSERT_EQ(engine::connect(tq1db::SYS_PVM_3, 0), 0);
    answer(K_ENTER);
    EXPECT_EQ(run_cash_day_dialog(0), 0);  // nothing was closed now
    EXPECT_TRUE(saw("Ei avointa kassapäivää, paina <enter>"));
    answer(K_ENTER);
    EXPECT_EQ(bc00_sulku(nullptr), 1);
}

TEST_F(Closing, MissingFormKeepsTheDayOpen)
{
    write_file("tq8.dlb", "library tq8\n");
    answer(K_ENTER);
    EXPECT_EQ(run_cash_day_dialog(0), 0);
    EXPECT_TRUE(saw("TQ082: init_tq82_fm Virhe näytön lataamisessa, err=2"));
    EXPECT_EQ(stored_days().at(0).sets, std::vector<int32_t>{tq1db::SYS_PVM_2});
}

// The day is also (wrongly) among the closed days: its connect fails after
// the rewrite and the disconnect. "Ei" at the status question goes on, the
// transaction's end rolls all of it back.
TEST_F(Closing, FailedStoreAnsweredNoLeavesTheDayWhollyOpen)
{
    engine::crset(&day_dba_, 0);
    ASSERT_EQ(engine::connect(tq1db::SYS_PVM_3, 0), 0);
    kit::test::type("2");
    kit::test::key(K_F10);
    go_on_after_failed_call();  // "sulje_paiva/connect(sys_pvm_3)"
    answer(K_ENTER);            // nothing was stored
    EXPECT_EQ(run_cash_day_dialog(0), 0);
    expect_told_nothing_stored("sulje_paiva/connect(sys_pvm_3)",
                               "Kassapäivää 05.03.1996 ei suljettu, tietoja ei tallennettu.",
                               "suljettu...");
    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].sets, (std::vector<int32_t>{tq1db::SYS_PVM_2, tq1db::SYS_PVM_3}));
    EXPECT_EQ(std::memcmp(&days[0].rec, &open_, sizeof open_), 0);
    EXPECT_EQ(std::memcmp(&day_buffer, &open_, sizeof open_), 0);
    EXPECT_FALSE(engine::tx_active());
}

// A failed call answered "Kyllä" ends the program; the rollback at close
// leaves the day where it was.
TEST_F(Closing, FailedStoreAnsweredYesEndsWithTheDayOpen)
{
    engine::crset(&day_dba_, 0);
    ASSERT_EQ(engine::connect(tq1db::SYS_PVM_3, 0), 0);
    kit::test::type("2");
    kit::test::key(K_F10);
    answer(K_ENTER);
    answer('k');
    EXPECT_THROW(run_cash_day_dialog(0), kit::test::Terminated);
    ASSERT_EQ(engine::open("tq1db", "x"), 0);
    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(std::memcmp(&days[0].rec, &open_, sizeof open_), 0);
    EXPECT_EQ(days[0].sets, (std::vector<int32_t>{tq1db::SYS_PVM_2, tq1db::SYS_PVM_3}));
}

// The program is killed between the day's disconnect from the open day and
// its connect to the closed days (at the engine's error window of the
// connect): the next start finds the day open and unchanged.
TEST_F(Closing, KilledHalfWayLeavesTheDayOpen)
{
    engine::crset(&day_dba_, 0);
    ASSERT_EQ(engine::connect(tq1db::SYS_PVM_3, 0), 0);
    engine::close();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (engine::open("tq1db", "x") != 0)
            ::_exit(2);
        kit::test::type("2");
        kit::test::key(K_F10);
        kit::test::at_wait([] { std::raise(SIGKILL); });
        kit::test::key(K_ENTER);
        run_cash_day_dialog(0);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    ASSERT_EQ(engine::open("tq1db", "x"), 0);
    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].sets, (std::vector<int32_t>{tq1db::SYS_PVM_2, tq1db::SYS_PVM_3}));
    EXPECT_EQ(std::memcmp(&days[0].rec, &open_, sizeof open_), 0);
    std::string report;
    EXPECT_EQ(engine::check_database(0, &report), 0) << report;
}

}  // namespace
}  // namespace cdtest
