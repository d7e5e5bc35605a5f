// Start-up and shut-down of the till, run headless in a sample shop.
#include "tests/till/till_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "databases/audit_log.h"
#include "till/options.h"
#include "databases/tosnro.h"
#include "tests/support/drop_database.h"

namespace tilltest {
namespace {

struct OptionCase {
    const char* arg;       // nullptr: no argument
    const char* switches;  // day, sale, line, start, voucher
    // Compared as the number 0 or 1, unlike the switches, which are digit characters.
    char override_flag;
};

TEST(OptionString, SwitchesByPosition)
{
    const OptionCase cases[] = {
        {nullptr, "00011", 0},   {"111", "11111", 0},   {"11100", "11100", 0},
        {"00000", "00000", 0},   {"11", "11011", 0},    {"S", "00011", 1},
        {"S0000", "00000", 1},   {"s1111", "01111", 0}, {"x1x0x", "01001", 0},
        {"1111111", "11111", 0}, {"", "00011", 0},
    };
    for (const OptionCase& c : cases) {
        read_option_string("S0000");  // something else before
        read_option_string(c.arg);
        std::string got{day_log_switch, sale_log_switch, line_log_switch, start_log_switch,
                        voucher_file_switch};
        EXPECT_EQ(got, c.switches) << (c.arg ? c.arg : "(none)");
        EXPECT_EQ(day_override_flag, c.override_flag) << (c.arg ? c.arg : "(none)");
    }
}

class Startup : public Shop {};

TEST_F(Startup, OpenDayOfTodayStartsAtTheMenuBarAndQuitsWithCodeZero)
{
    basic_shop();
    day(TODAY, true, 1, 0);
    start_kit();
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0);
    ASSERT_EQ(shown().size(), 2u);
    const std::string& menu = shown()[0].screen;
    std::string bar = menu.substr(0, 80);
    const struct {
        int col;
        const char* label;
    } items[] = {
        {1, "MYYNTI"}, {8, "UUSIKUITTI"},   {19, "SUORITUS"},  {28, "MITÄTÖI"},
        {36, "OTTO"},  {41, "ARKISTOINTI"}, {53, "TIEDOITUS"}, {63, "Q=POIS"},
    };
    for (const auto& it : items)
        EXPECT_EQ(bar.substr(static_cast<size_t>(it.col), std::strlen(it.label)), it.label) << bar;
    EXPECT_NE(menu.find("Tuotteiden myynti"), std::string::npos) << "the first item's description";
    EXPECT_NE(shown()[1].screen.find("Suljetaanko kassapäivä?"), std::string::npos);

    EXPECT_EQ(file("aloitus.log"),
              "a 05.03.1996 08:15:02 / 19960305 \ns 05.03.1996 08:15:02 / 19960305 \n");
    std::string out = console();
    EXPECT_NE(out.find("\nTQ1 ver. 3.15 (327)\n"), std::string::npos);
    EXPECT_NE(out.find("\nOdota hetki...\n\n"), std::string::npos);
    EXPECT_NE(out.find("\nTestikauppa Oy\n"), std::string::npos);
    EXPECT_NE(out.find("\n\n\nKassapäivä jäi avoimeksi...\n"), std::string::npos);
    // The test grid tells neither memory nor display type.
    EXPECT_EQ(out.find("Keskusmuistia"), std::string::npos);
    EXPECT_EQ(out.find("näyttötyyppi"), std::string::npos);
    EXPECT_EQ(out.find("Varoitus"), std::string::npos);
}

TEST_F(Startup, OpenDayOfYesterdayIsWarnedAboutAndUsed)
{
    basic_shop();
    day(19960304, true, 1, 0);
    start_kit();
    answer(kit::K_ENTER);  // the warning
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0);
    std::string out = console();
    EXPECT_NE(out.find("\nVaroitus: Avoinna oleva kassapäivä 04.03.1996 \n"
                       "          poikkeaa konepäivästä    05.03.1996 \nPaina [enter]\n"),
              std::string::npos)
        << out;
    EXPECT_GE(kit::test::beeps(), 1);
    EXPECT_EQ(file("aloitus.log"),
              "a 05.03.1996 08:15:02 / 19960304 \ns 05.03.1996 08:15:02 / 19960304 \n");
}

TEST_F(Startup, NoOpenDayAnsweredNoEndsWithCodeZeroAndDayZero)
{
    basic_shop();
    day(19960301, false);
    start_kit();
    answer('e');  // "Avaatko kassapäivän?"
    EXPECT_EQ(run_till(), 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown()[0].screen.find("Kassa suljettu!"), std::string::npos);
    EXPECT_NE(shown()[0].screen.find("Avaatko kassapäivän?"), std::string::npos);
    // Also among what the restored terminal shows.
    EXPECT_EQ(std::string(kit::console_transcript()),
              "\nKassa suljettu tai myyntipäivä avaamatta! \n\n");
    EXPECT_EQ(file("aloitus.log"), "s 05.03.1996 08:15:02 / 0 \n");
}

TEST_F(Startup, OpeningThatOpensNoDayCountsAsNo)
{
    basic_shop();
    start_kit();
    answer('k');         // yes, open one
    answer(kit::K_ESC);  // and leave the opening without a day
    EXPECT_EQ(run_till(), 0);
    EXPECT_NE(console().find("\nKassa suljettu tai myyntipäivä avaamatta! \n\n"),
              std::string::npos);
    EXPECT_EQ(file("aloitus.log"), "s 05.03.1996 08:15:02 / 0 \n");
}

TEST_F(Startup, DayOpenedAtStartUpIsTheOpenDay)
{
    basic_shop();
    start_kit();
    answer('k');         // yes, open one
    answer(kit::K_F10);  // the opening form with its defaults
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0);
    ASSERT_GE(shown().size(), 3u);
    EXPECT_NE(shown()[2].screen.find("Q=POIS"), std::string::npos) << shown()[2].screen;
    EXPECT_EQ(console().find("avaamatta"), std::string::npos);
    EXPECT_EQ(file("aloitus.log"),
              "a 05.03.1996 08:15:02 / 19960305 \ns 05.03.1996 08:15:02 / 19960305 \n");
}

TEST_F(Startup, QuitClosingTheDaySaysSoOnlyWhenItWasClosed)
{
    basic_shop();
    day(TODAY, true);
    start_kit();
    answer('Q');
    answer('k');         // close the day
    answer(kit::K_F10);  // the closing form accepted
    EXPECT_EQ(run_till(), 0);
    EXPECT_NE(console().find("\n\n\nKassapäivä suljettiin...\n"), std::string::npos) << console();
    // The console text alone does not prove the closing, so the stored day is looked up as well.
    engine::open("tq1db", "x");
    // SYS_PVM_2 is the set in which day() puts open days; END_OF_SET means that none is left
    // there.
    EXPECT_EQ(engine::findfm(tq1db::SYS_PVM_2, 0), engine::END_OF_SET);
}

TEST_F(Startup, QuitWithTheClosingLeftStaysOpen)
{
    basic_shop();
    day(TODAY, true);
    start_kit();
    answer('Q');
    answer('k');         // close the day
    answer(kit::K_ESC);  // but leave the closing form
    EXPECT_EQ(run_till(), 0);
    EXPECT_NE(console().find("\n\n\nKassapäivä jäi avoimeksi...\n"), std::string::npos)
        << console();
    EXPECT_EQ(console().find("suljettiin"), std::string::npos);
    EXPECT_EQ(file("aloitus.log"),
              "a 05.03.1996 08:15:02 / 19960305 \ns 05.03.1996 08:15:02 / 19960305 \n");
    engine::open("tq1db", "x");
    EXPECT_EQ(engine::findfm(tq1db::SYS_PVM_2, 0), engine::DONE);
}

TEST_F(Startup, StartLogSwitchedOffWritesNothing)
{
    basic_shop();
    day(TODAY, true);
    start_kit();
    answer('Q');
    answer('e');
    // The fourth digit is the start log switch, here 0.
    EXPECT_EQ(run_till("11100"), 0);
    // file() gives an empty string for a missing file too, so this holds whether or not the log
    // was created.
    EXPECT_EQ(file("aloitus.log"), "");
}

TEST_F(Startup, NoPaymentMethodsIsFatal)
{
    // Filled by hand instead of with basic_shop, to leave the payment methods out.
    company("Testikauppa Oy");
    seller("0", "Kassa");
    day(TODAY, true);
    start_kit();
    answer(kit::K_ENTER);
    EXPECT_EQ(run_till(), 1);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].error, "Virhe: Maksutavat taulukko: tyhjä");
    // The run ends before the first start line is logged.
    EXPECT_EQ(file("aloitus.log"), "");
}

// A database that cannot be opened is told once, first in Finnish with the
// database and the cause, then the engine's words; without error windows or
// questions; exit code 1. The line of the till names the database that
// failed.
TEST_F(Startup, MissingTillDatabaseEndsWithCodeOne)
{
    basic_shop();
    engine::close();
    drop_database("tq1db");
    start_kit();
    EXPECT_EQ(run_till(), 1);  // no key is asked for
    std::string out = console();
    size_t first = out.find("Tietokantaa tq1db ei löydy.\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=-905")) << out;
    EXPECT_NE(out.find("\nDatabase name=tq1db, stat=-905\n"), std::string::npos) << out;
    EXPECT_NE(out.find("/tq1db: no such database in "), std::string::npos) << out;
    EXPECT_NE(out.find("(make it with tqdb init)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nTietokantaa tai sen määrityksiä ei löydy oletushakemistosta"),
              std::string::npos);
    EXPECT_NE(out.find("\nVihje: tietokanta alustamatta tai käynnistys väärästä hakemistosta?\n"),
              std::string::npos);
    EXPECT_EQ(out.find("Tietokantavirhe"), std::string::npos);
    EXPECT_EQ(kit::test::delays().back(), 150);
    EXPECT_EQ(engine::open_count(), 0);
    EXPECT_EQ(file("aloitus.log"), "");
}

// Without the parameter database every reader of it fails: the cause is on
// the console once, not once per reader, and the till names tq7db.
TEST_F(Startup, MissingParameterDatabaseIsToldOnce)
{
    basic_shop();
    engine::close();
    drop_database("tq7db");
    start_kit();
    EXPECT_EQ(run_till(), 1);
    std::string out = console();
    const std::string cause = "Tietokantaa tq7db ei löydy.\n";
    size_t first = out.find(cause);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(cause, first + 1), std::string::npos) << out;
    EXPECT_EQ(out.find("(make it with tqdb init)", out.find("tqdb init") + 1), std::string::npos)
        << out;
    EXPECT_NE(out.find("\nDatabase name=tq7db, stat=-905\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nTietokantaa tai sen määrityksiä ei löydy oletushakemistosta"),
              std::string::npos);
}

// A second till on the same databases is refused: the cause first, then
// what to do.
TEST_F(Startup, SecondTillIsRefusedWithOneMessage)
{
    basic_shop();
    day(TODAY, true);
    engine::close();
    int fd = ::open("tq1db", O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as the other till holds it
    start_kit();
    int code = run_till();
    ::close(fd);
    EXPECT_EQ(code, 1);
    std::string out = console();
    size_t first = out.find("Tietokanta tq1db on toisen ohjelman käytössä.\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=-32")) << out;
    EXPECT_NE(out.find("/tq1db is in use by another program\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nDatabase name=tq1db, stat=-32\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nLopeta toinen ohjelma ja käynnistä kassaohjelma uudelleen.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("ei löydy"), std::string::npos) << out;
    EXPECT_EQ(out.find("Tietokantavirhe"), std::string::npos);
}

// A shop whose lock files are gone (a shop file restored alone) starts as
// usual: the open makes them.
TEST_F(Startup, ShopFileWithoutLockFilesStarts)
{
    basic_shop();
    day(TODAY, true);
    engine::close();
    for (const char* name : {"tq1db", "tq5db", "tq7db"})
        ASSERT_EQ(std::remove(name), 0);
    start_kit();
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0) << console();
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_NE(shown()[0].screen.find("Q=POIS"), std::string::npos);
    EXPECT_EQ(console().find("avaa_tietokanta"), std::string::npos) << console();
}

// The day's record that can no longer be read is a database error, not a
// closed till: the message says what failed.
TEST_F(Startup, UnreadableDayAtASaleSaysWhatFailed)
{
    basic_shop();
    day(TODAY, true);
    start_kit();
    kit::test::at_wait([] { engine::close(); });  // every later call fails
    kit::test::key('M');
    answer(kit::K_ENTER);  // the engine's window
    answer(kit::K_ENTER);  // the message
    EXPECT_EQ(run_till(), 1);
    std::string out = console();
    EXPECT_EQ(out.find("Kassa suljettu"), std::string::npos) << out;
    EXPECT_NE(out.find("Kassapäivän tietoja ei voi lukea: -1 database not opened"),
              std::string::npos)
        << out;
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].screen.find("Tietokantavirhe"), std::string::npos) << "no question";
}

// A screen library that is missing, a link to /dev/zero or a FIFO ends the
// start at once with exit code 1 and says why (never hangs or runs out of
// memory).
TEST_F(Startup, MissingDesignerLibraryEndsWithCodeOne)
{
    basic_shop();
    day(TODAY, true);
    engine::close();
    const struct {
        const char* what;
        int (*make)();
        const char* cause;
    } cases[] = {
        {"missing", [] { return 0; }, "Tiedosto 'tq1.dlb' puuttuu"},
        {"link to /dev/zero", [] { return ::symlink("/dev/zero", "tq1.dlb"); },
         "Tiedosto 'tq1.dlb' ei ole tavallinen tiedosto"},
        {"FIFO", [] { return ::mkfifo("tq1.dlb", 0644); },
         "Tiedosto 'tq1.dlb' ei ole tavallinen tiedosto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("tq1.dlb");
        ASSERT_EQ(c.make(), 0);
        start_kit();
        shown().clear();
        answer(kit::K_ENTER);
        EXPECT_EQ(run_till(), 1);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_NE(shown()[0].error.find("TQ011: init_tq10_fm Virhe näyttökirjaston avaamisessa"),
                  std::string::npos)
            << shown()[0].error;
        EXPECT_NE(console().find(c.cause), std::string::npos) << console();
        EXPECT_EQ(engine::open_count(), 0);
        kit::test::stop();
    }
}

}  // namespace
}  // namespace tilltest
