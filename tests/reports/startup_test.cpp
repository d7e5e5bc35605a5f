// tq8 through its main in a shop directory: the banner and the menu, the
// failed starts, the option character, and the cash day opened and closed
// from the menu as the till's dialog does it.
#include "tests/reports/tq8_fixture.h"
#include "tests/support/drop_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "cashday/cashday.h"
#include "kit/dlb.h"
#include "kit/form_load.h"
#include "kit/menu.h"

namespace tq8test {
namespace {

TEST(Options, FirstArgumentBeginningWithAOverridesTheDay)
{
    struct Case {
        std::vector<const char*> args;
        char flag;
    } cases[] = {
        {{"tq8"}, 0},        {{"tq8", "A"}, 1},      {{"tq8", "a1"}, 1},
        {{"tq8", "abc"}, 1}, {{"tq8", "x"}, 0},      {{"tq8", ""}, 0},
        {{"tq8", "xa"}, 0},  {{"tq8", "x", "a"}, 0}, {{"tq8", "Sa"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(read_day_override(static_cast<int>(argv.size()), argv.data()), c.flag)
            << (c.args.size() > 1 ? c.args[1] : "(none)");
    }
}

class Startup : public Shop {};

TEST_F(Startup, BannerThenTheMenuAndLopetusEndsWithCodeZero)
{
    start_kit();
    kit::test::at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("mn80.screen")); });
    answer('L');
    EXPECT_EQ(run_tq8(), 0);
    ASSERT_EQ(shown_.size(), 1u);
    const std::string& menu = shown_[0].screen;
    for (const char* label : {"Kassapäivät ja raportit", "Kassapäivän avaus",
                              "Kassapäivän sulkeminen", "Raportit", "Tyhjennys", "Lopetus"})
        EXPECT_NE(menu.find(label), std::string::npos) << label;
    EXPECT_NE(menu.find("Uuden kassapäivän avaus"), std::string::npos) << "first description";
    std::string out = console();
    EXPECT_NE(out.find("\nTQ8 ver. 3.14 (319)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nOdota hetki...\n\n"), std::string::npos) << out;
    EXPECT_EQ(engine::open_count(), 0);
    // The start-up pauses: after the version line and around the memory line.
    EXPECT_EQ(kit::test::delays(), (std::vector<int>{250, 100, 150}));
}

TEST_F(Startup, MenuItemsCarryEveryActionWithItsOwnLetter)
{
    start_kit();
    kit::Library* lib = kit::open_library("tq8.dlb");
    ASSERT_NE(lib, nullptr) << kit::library_error();
    kit::Menu* m = kit::load_menu(lib, "mn80", tq8_names);
    kit::close_library(lib);
    ASSERT_NE(m, nullptr);
    const char* actions[] = {"bc00_avaus", "bc00_sulku", "bc00_list", "bc00_tyhjenna",
                             "exitmenu_act"};
    ASSERT_EQ(kit::menu_item_count(m), 5);
    std::string letters;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(kit::menu_item_action(m, i),
                  kit::as_action(kit::names_find(tq8_names, actions[i])->h))
            << actions[i];
        letters += static_cast<char>(kit::menu_item_letter(m, i));
    }
    EXPECT_EQ(letters, "KSRTL");
    kit::menu_free(m);
}

TEST_F(Startup, MissingLibraryEndsWithCodeOneAfterAKey)
{
    std::filesystem::remove("tq8.dlb");
    start_kit();
    answer(kit::K_ENTER);
    EXPECT_EQ(run_tq8(), 1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].error.rfind("TQ080: main Virhe näyttökirjaston avaamisessa, err=", 0), 0u)
        << shown_[0].error;
    // Said on the console too, which the restored terminal shows again.
    EXPECT_NE(std::string(kit::console_transcript()).find("Virhe näyttökirjaston avaamisessa"),
              std::string::npos);
    EXPECT_EQ(engine::open_count(), 0);
}

TEST_F(Startup, MissingDatabaseEndsWithCodeOne)
{
    drop_database("tq9db");
    start_kit();
    EXPECT_EQ(run_tq8(), 1);  // no window and no key: the cause is on the console
    std::string out = kit::console_transcript();
    size_t first = out.find("Tietokantaa tq9db ei löydy.\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=")) << out;
    EXPECT_NE(out.find("tq1db;tq7db;tq9db;tqXdb x"), std::string::npos) << out;
    EXPECT_NE(out.find("Tietokantaa tai sen määrityksiä ei löydy"), std::string::npos) << out;
    EXPECT_EQ(out.find("kassaohjelma"), std::string::npos) << out;
    EXPECT_EQ(engine::open_count(), 0);
}

TEST_F(Startup, ParameterDatabaseThatCannotBeOpenedIsToldOnce)
{
    drop_database("tq7db");
    start_kit();
    EXPECT_EQ(run_tq8(), 1);
    std::string out = kit::console_transcript();
    size_t first = out.find("DBV_3: : avaa_tietokanta: err=");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("avaa_tietokanta", first + 20), std::string::npos) << out;
    EXPECT_NE(out.find("Tietokantaa tai sen määrityksiä ei löydy"), std::string::npos) << out;
    EXPECT_EQ(engine::open_count(), 0);
}

// With the till running (it holds tq1db and tq7db), tq8 says so first and
// what to do; never that a database is not found.
TEST_F(Startup, DatabaseInUseIsToldFirst)
{
    for (const char* name : {"tq7db", "tq1db"}) {
        SCOPED_TRACE(name);
        int fd = ::open(name, O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as the till holds it
        start_kit();
        int code = run_tq8();
        ::close(fd);
        EXPECT_EQ(code, 1);
        std::string out = kit::console_transcript();
        size_t first =
            out.find(std::string("Tietokanta ") + name + " on toisen ohjelman käytössä.\n");
        ASSERT_NE(first, std::string::npos) << out;
        EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=-32")) << out;
        EXPECT_NE(out.find("\nSulje ensin kassaohjelma tai muu ohjelma, jolla tietokanta on "
                           "auki,\nja käynnistä TQ8 uudelleen.\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("ei löydy"), std::string::npos) << out;
        EXPECT_EQ(engine::open_count(), 0);
        kit::test::stop();
    }
}

TEST_F(Startup, TyhjennysSaysNotInUseAndKeepsTheMenuOnItsEntry)
{
    start_kit();
    answer('T');
    answer(kit::K_ENTER);  // the notice
    answer('L');           // the menu again, on the same entry
    EXPECT_EQ(run_tq8(), 0);
    ASSERT_EQ(shown_.size(), 3u);
    EXPECT_NE(shown_[1].screen.find("Sorry, ei käytössä tässä versiossa!"), std::string::npos)
        << shown_[1].screen;
    EXPECT_NE(shown_[2].screen.find("Vanhojen raporttitietojen tyhjennys"), std::string::npos)
        << shown_[2].screen;
    EXPECT_EQ(shown_[2].screen.find("Sorry"), std::string::npos);
}

// The entry chosen by its letter is the current one: its description is on
// the status row below the file prompt of the dialog it opened.
TEST_F(Startup, EntryChosenByItsLetterShowsItsOwnDescription)
{
    day(19960304, false);
    start_kit();
    answer('R');
    answer(kit::K_TAB);
    answer(kit::K_TAB);
    answer_text("TIEDOSTO");
    answer(kit::K_F10);
    kit::test::at_wait([] {
        EXPECT_TRUE(tqtest::screen_matches_golden("tq80_fm_file_prompt.screen"));
    });
    answer(kit::K_ESC);
    answer('e');  // no further report
    answer('L');
    EXPECT_EQ(run_tq8(), 0);
    ASSERT_EQ(shown_.size(), 15u);
    const std::string& prompt = shown_[12].screen;
    EXPECT_EQ(prompt.find("Uuden kassapäivän avaus"), std::string::npos) << prompt;
}

// ---- cash days from the menu

TEST_F(Startup, OpensAndClosesADayFromTheMenu)
{
    day(19960304, false);
    start_kit();
    answer('K');
    // The opening form: seller 1 (its name from tq7db), cashier, today.
    answer('1');
    answer(kit::K_TAB);
    answer_text("abc");
    answer(kit::K_F10);
    answer('S');
    answer(kit::K_F10);  // the closing form
    answer('L');
    EXPECT_EQ(run_tq8(), 0);
    EXPECT_TRUE(saw("Maija Virtanen"));
    // "avattu..." and "suljettu..." for 1.5 s each.
    EXPECT_EQ(std::count(kit::test::delays().begin(), kit::test::delays().end(), 150), 3);
    std::vector<Day> all = days();
    ASSERT_EQ(all.size(), 2u);
    const mpv& d = all[1].rec;
    EXPECT_EQ(d.kassapaiva, TODAY);
    EXPECT_STREQ(d.opened_by, "1");
    // The closing's cashier (none typed) replaces the opening's "ABC".
    EXPECT_STREQ(d.cashier_code, "");
    EXPECT_EQ(d.opening_float, 50000);  // the sample shop's default float
    EXPECT_EQ(d.opened_time, 905);
    EXPECT_STREQ(d.closed_by, "0");
    EXPECT_EQ(d.closed_date, TODAY);
    EXPECT_EQ(all[1].set, tq1db::SYS_PVM_3);
}

TEST_F(Startup, SellerNameComesFromTheParameterDatabase)
{
    start_kit();
    answer('K');
    std::vector<std::string> names;
    kit::test::at_wait([&] {
        kit::Form* form = kit::form_current();
        for (const char* code : {"2", "7"}) {
            kit::item_put_text(kit::form_current_cell(form), code);
            EF_myyja_koodi(form);
            char name[40] = {};
            kit::form_text(form, "myyja_nimi", name, sizeof name);
            names.push_back(name);
        }
    });
    answer(kit::K_ESC);
    answer('L');
    EXPECT_EQ(run_tq8(), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"Pekka Virtanen", "myyjän nimi"}));
    EXPECT_TRUE(days().empty()) << "Esc opens nothing";
}

TEST_F(Startup, SecondOpeningIsRefusedWhileADayIsOpen)
{
    day(19960304, true);
    start_kit();
    answer('K');
    answer(kit::K_ENTER);  // the notice
    answer('L');
    EXPECT_EQ(run_tq8(), 0);
    EXPECT_TRUE(saw("Avoinna on jo kassapäivä 04.03.1996, paina <enter>"));
    EXPECT_EQ(days().size(), 1u);
}

struct OverrideCase {
    const char* arg;
    int32_t open_set;  // where the closed day 04.03.1996 ends
};

// Named by the argument in the test's name.
void PrintTo(const OverrideCase& c, std::ostream* os)
{
    *os << (c.arg ? c.arg : "no argument");
}

class DayOverride : public Shop, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(DayOverride, ClosedDayIsOpenedAgainOnlyWithTheFlag)
{
    day(19960304, false);
    start_kit();
    answer('K');
    answer(kit::K_TAB);
    answer(kit::K_TAB);
    answer_text("04031996");
    answer(kit::K_F10);
    if (GetParam().open_set == tq1db::SYS_PVM_3)
        answer(kit::K_ESC);  // refused: the form stays until Esc
    answer('L');
    EXPECT_EQ(run_tq8(GetParam().arg), 0);
    if (GetParam().open_set == tq1db::SYS_PVM_3) {
        EXPECT_TRUE(saw("Kassapäivä 04.03.1996 on ollut jo avoinna, korjaa..."));
    }
    std::vector<Day> all = days();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].set, GetParam().open_set);
    // A day opened again keeps its record.
    mpv want = sample_day(19960304);
    EXPECT_EQ(std::memcmp(&all[0].rec, &want, sizeof want), 0);
}

INSTANTIATE_TEST_SUITE_P(Flag, DayOverride,
                         ::testing::Values(OverrideCase{"a", tq1db::SYS_PVM_2},
                                           OverrideCase{nullptr, tq1db::SYS_PVM_3}));

}  // namespace
}  // namespace tq8test
