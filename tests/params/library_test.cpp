// tq7.dlb against the program: every handler name binds, every help key and
// choice section exists, the screens fit above the message and status rows;
// and the start-up pieces that act on their own.
#include <set>

#include "kit/form_load.h"
#include "kit/menu.h"
#include "tests/params/tq7_fixture.h"
#include "tests/support/f2_promise.h"

namespace tq7test {
namespace {

struct LibraryFile : ::testing::Test {
    void SetUp() override
    {
        kit::test::start_headless(25, 80, set_type_alignment);
        lib = kit::open_library(TQ7_DATA_DIR "/tq7.dlb");
        ASSERT_NE(lib, nullptr) << kit::library_error();
    }
    void TearDown() override
    {
        kit::close_library(lib);
        kit::test::stop();
    }
    kit::Library* lib = nullptr;
};

TEST_F(LibraryFile, EveryHandlerNameIsBound)
{
    const char* bad = nullptr;
    EXPECT_TRUE(kit::names_sorted(tq7_names, &bad)) << bad;
    for (const std::string& u : kit::unbound_handlers(lib, tq7_names))
        ADD_FAILURE() << u;
    // And every name of the table is used somewhere, so none is a stale copy.
    std::set<std::string> used;
    for (const kit::HandlerRef& r : kit::library_handlers(lib))
        used.insert(r.name);
    for (const kit::NameEntry* e = tq7_names; e->name; ++e)
        EXPECT_TRUE(used.count(e->name)) << e->name;
}

TEST_F(LibraryFile, HelpKeysAndChoiceSectionsExist)
{
    kit::MemFile* help = kit::mf_load(TQ7_DATA_DIR "/tq70.hlp");
    kit::MemFile* cho = kit::mf_load(TQ7_DATA_DIR "/tq70.cho");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(cho, nullptr);
    auto has = [](kit::MemFile* mf, const std::string& s) {
        bool ok = kit::mf_select(mf, s.c_str()) == 0 && kit::mf_rows(mf) > 0;
        kit::mf_clear_selection(mf);
        return ok;
    };
    for (const char* general : {"*DATA HELP", "*SCROLL HELP", "*MENU HELP"})
        EXPECT_TRUE(has(help, general)) << general;
    auto check_item = [&](const kit::DlbItem& it, const std::string& where) {
        if (const std::string* h = it.get("help")) {
            EXPECT_TRUE(has(help, *h)) << where << " help " << *h;
        }
        if (const std::string* c = it.get("clist")) {
            EXPECT_TRUE(has(cho, *c)) << where << " clist " << *c;
        }
    };
    for (const kit::DlbForm& f : lib->forms) {
        if (const std::string* h = f.get("help")) {
            EXPECT_TRUE(has(help, *h)) << f.name << " help " << *h;
        }
        for (const kit::DlbItem& it : f.items) {
            check_item(it, f.name + "." + it.name);
            for (const kit::DlbItem& c : it.columns)
                check_item(c, f.name + "." + c.name);
        }
    }
    for (const kit::DlbMenu& m : lib->menus)
        for (const kit::DlbMenuItem& it : m.items) {
            const std::string* h = it.get("help");
            ASSERT_NE(h, nullptr) << it.label;
            EXPECT_TRUE(has(help, *h)) << it.label << " help " << *h;
        }
    kit::mf_free(help);
    kit::mf_free(cho);
}

TEST_F(LibraryFile, FormsFitAboveTheMessageLineAndNameTheirKeys)
{
    const char* forms[] = {"myyjat_fm", "maksutavat_fm", "yritys_fm", "oletus_fm"};
    for (const char* name : forms) {
        const kit::DlbForm* f = kit::library_form(lib, name);
        ASSERT_NE(f, nullptr) << name;
        int row = 0, col = 0, h = 0, w = 0;
        std::sscanf(f->get("at")->c_str(), "%d,%d", &row, &col);
        std::sscanf(f->get("size")->c_str(), "%d,%d", &h, &w);
        EXPECT_LE(row + h, 23) << name;  // rows 23 and 24: message line, status row
        EXPECT_LE(col + w, 80) << name;
        const std::string* status = f->get("status");
        ASSERT_NE(status, nullptr) << name;
        for (const char* k : {"F1=", "F10=", "Esc="})
            EXPECT_NE(status->find(k), std::string::npos) << name << ": " << *status;
        for (const kit::DlbItem& it : f->items)
            EXPECT_LT(it.row, h - 2) << name << " row " << it.row;  // inside the border
    }
}

TEST_F(LibraryFile, MenuOffersTheSixActions)
{
    kit::Menu* m = kit::load_menu(lib, "mn70", tq7_names);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(kit::menu_item_count(m), 6);
    std::set<unsigned char> letters;
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(kit::menu_item_action(m, i), nullptr) << i;
        letters.insert(kit::menu_item_letter(m, i));
    }
    EXPECT_EQ(letters.size(), 6u);  // each item has its own letter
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
    tqtest::check_f2_promises(7, &faults, &defaults);
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(bc70_oletusarvo(nullptr), 0);
    tqtest::check_f2_promises(9, &faults, &methods);
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(defaults.size(), 7u);
    EXPECT_EQ(std::set<std::string>(defaults.begin(), defaults.end()).size(), 7u);
    EXPECT_EQ(std::set<std::string>(methods.begin(), methods.end()).size(), 9u);
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
}

class StartUp : public Tq7 {};

TEST_F(StartUp, MissingDatabaseEndsWithCodeOne)
{
    engine::close();
    std::filesystem::remove(dir_ / "tq7db");
    try {
        open_param_db();  // no window and no key: the cause is on the console
        FAIL() << "open_param_db returned";
    } catch (const kit::test::Terminated& t) {
        EXPECT_EQ(t.code, 1);
    }
    EXPECT_NE(kit::test::console_all().find("Virhe -905 parametritietokannan avauksessa"),
              std::string::npos)
        << kit::test::console_all();
    EXPECT_NE(
        kit::test::console_all().find("/tq7db: No such file or directory (make it with tqdb init)"),
        std::string::npos)
        << kit::test::console_all();
    EXPECT_EQ(engine::open_count(), 0);
}

TEST_F(StartUp, AdvertisementActionWaitsForAKey)
{
    std::string shown;
    kit::test::at_wait([&shown] { shown = kit::message_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(bc70_mainos(nullptr), 0);
    EXPECT_EQ(shown, "Kuitille tuleva mainos ei k\x84yt\x94ss\x84, paina [enter]");
    EXPECT_FALSE(kit::message_is_shown());
}

}  // namespace
}  // namespace tq7test
