// tq7.dlb against the program (the library check every program makes, and
// the menu's six actions); and the start-up pieces that act on their own.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <set>

#include "kit/form_load.h"
#include "kit/menu.h"
#include "tests/params/tq7_fixture.h"
#include "tests/support/f2_promise.h"
#include "tests/support/library_check.h"
#include "tests/support/drop_database.h"

namespace tq7test {
namespace {

// Needs no database: the library is opened straight from the data directory, without the Tq7
// fixture the other tests here build on.
struct LibraryFile : ::testing::Test {
    void SetUp() override
    {
        kit::test::start_headless(25, 80, set_type_alignment);
        lib = kit::open_library(TQ_DATA_DIR "/tq7.dlb");
        // A fatal failure here keeps the test body from running, so the tests can use lib without
        // checking it. TearDown runs even then.
        ASSERT_NE(lib, nullptr) << kit::library_error();
    }
    void TearDown() override
    {
        kit::close_library(lib);
        kit::test::stop();
    }
    kit::Library* lib = nullptr;
};

TEST_F(LibraryFile, PassesTheLibraryCheck)
{
    tqtest::LibraryCheck check;
    check.library = TQ_DATA_DIR "/tq7.dlb";
    check.tables = {tq7_names};
    check.help_file = TQ_DATA_DIR "/tq70.hlp";
    check.choice_file = TQ_DATA_DIR "/tq70.cho";
    check.forms = {"myyjat_fm", "maksutavat_fm", "yritys_fm", "oletus_fm"};
    check.menus = {"mn70"};
    tqtest::check_library(check);
}

TEST_F(LibraryFile, MenuOffersTheSixActions)
{
    kit::Menu* m = kit::load_menu(lib, "mn70", tq7_names);
    ASSERT_NE(m, nullptr);
    // Has to be an ASSERT, since the loop and the check of item 5 below index the menu up to this
    // count.
    ASSERT_EQ(kit::menu_item_count(m), 6);
    std::set<unsigned char> letters;
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(kit::menu_item_action(m, i), nullptr) << i;
        letters.insert(kit::menu_item_letter(m, i));
    }
    EXPECT_EQ(letters.size(), 6u);  // each item has its own letter
    // Items count from 0, so 5 is the sixth and last, the one that leaves the menu.
    EXPECT_EQ(kit::menu_item_action(m, 5),
              kit::as_action(kit::names_find(tq7_names, "exitmenu_act")->h));
    kit::menu_free(m);
}

class Editors : public Tq7 {};

// The status row offers F2 only in the fields that have a list.
TEST_F(Editors, StatusRowOffersF2OnlyWhereTheFieldHasAList)
{
    add_method("K\x8eTE", "K\x84teinen", "1");
    std::vector<std::string> faults, defaults, methods;
    // Set up before the editor is called, because the checks are made while the form waits for
    // keys; the Esc queued after them closes the form.
    tqtest::check_f2_promises(7, &faults, &defaults);
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(bc70_oletusarvo(nullptr), 0);
    tqtest::check_f2_promises(9, &faults, &methods);
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    // The list's size and the set's size together show that seven fields were visited and none of
    // them twice.
    EXPECT_EQ(defaults.size(), 7u);
    EXPECT_EQ(std::set<std::string>(defaults.begin(), defaults.end()).size(), 7u);
    EXPECT_EQ(std::set<std::string>(methods.begin(), methods.end()).size(), 9u);
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
}

class StartUp : public Tq7 {};

TEST_F(StartUp, MissingDatabaseEndsWithCodeOne)
{
    // The fixture has the database open, so it is closed before its files are dropped.
    engine::close();
    drop_database("tq7db");
    try {
        open_param_db();  // no window and no key: the cause is on the console
        FAIL() << "open_param_db returned";
    } catch (const kit::test::Terminated& t) {
        // Under the test kit the program's exit arrives as this exception, which carries the exit
        // code. Falling through to FAIL means that the call returned to its caller.
        EXPECT_EQ(t.code, 1);
    }
    std::string out = kit::test::console_all();
    size_t first = out.find("Tietokantaa tq7db ei löydy.\n");
    ASSERT_NE(first, std::string::npos) << out;
    // The plain sentence for the shop keeper has to come before the technical trace line.
    EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=-905")) << out;
    EXPECT_NE(out.find("Virhe -905 parametritietokannan avauksessa"), std::string::npos) << out;
    EXPECT_NE(out.find("/tq7db: no such database in "), std::string::npos) << out;
    EXPECT_EQ(engine::open_count(), 0);
}

// With the till running, the shop keeper is told what to do.
TEST_F(StartUp, DatabaseInUseTellsToCloseTheTill)
{
    engine::close();
    // flock belongs to the open file description, so a lock taken through this separate open
    // conflicts with the engine's own even within one process. That lets the test play the other
    // program.
    int fd = ::open((dir_ / "tq7db").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock held elsewhere fail the test at once instead of hanging it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as the till holds it
    try {
        open_param_db();
        FAIL() << "open_param_db returned";
    } catch (const kit::test::Terminated& t) {
        EXPECT_EQ(t.code, 1);
    }
    ::close(fd);
    std::string out = kit::test::console_all();
    size_t first = out.find("Tietokanta tq7db on toisen ohjelman käytössä.\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=-32")) << out;
    EXPECT_NE(out.find("Virhe -32 parametritietokannan avauksessa"), std::string::npos) << out;
    EXPECT_NE(out.find("Lopeta kassaohjelma tai toinen TQ7 ja käynnistä TQ7 uudelleen."),
              std::string::npos)
        << out;
}

TEST_F(StartUp, AdvertisementActionWaitsForAKey)
{
    std::string shown;
    // The text is copied while the message is on the screen, because the action takes the message
    // down before it returns, as the last check shows.
    kit::test::at_wait([&shown] { shown = kit::message_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(bc70_mainos(nullptr), 0);
    // Window texts are in the screen's code page, hence the escapes, while the console texts in
    // the tests above are written with plain ö and ä.
    EXPECT_EQ(shown, "Kuitille tuleva mainos ei k\x84yt\x94ss\x84, paina [enter]");
    EXPECT_FALSE(kit::message_is_shown());
}

}  // namespace
}  // namespace tq7test
