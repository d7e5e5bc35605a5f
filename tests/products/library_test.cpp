// tq5.dlb against the program: every handler name binds, every help key and
// choice section exists; and the start-up failures.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "common/choice.h"
#include "kit/dlb.h"
#include "kit/form_load.h"
#include "kit/memfile.h"
#include "tests/products/tq5_fixture.h"

namespace tq5test {
namespace {

// Runs without the Tq5 fixture, so it starts and stops the headless kit itself. Names are checked
// in both directions: a handler the library mentions must be in tq5_names, and an entry of
// tq5_names must be mentioned by the library.
TEST(Tq5Library, HandlersBindAndHelpAndChoicesExist)
{
    kit::test::start_headless(25, 80, set_type_alignment);
    kit::Library* lib = kit::open_library(TQ_DATA_DIR "/tq5.dlb");
    ASSERT_NE(lib, nullptr) << kit::library_error();
    const char* bad = nullptr;
    EXPECT_TRUE(kit::names_sorted(tq5_names, &bad)) << bad;
    // One failure is added for each name and the test goes on, so a single run lists every handler
    // that does not bind.
    for (const std::string& u : kit::unbound_handlers(lib, tq5_names))
        ADD_FAILURE() << u;
    // A set, because several forms or items may name the same handler and only its presence
    // counts.
    std::set<std::string> used;
    for (const kit::HandlerRef& r : kit::library_handlers(lib))
        used.insert(r.name);
    // The table has no count; an entry with a null name ends it.
    for (const kit::NameEntry* e = tq5_names; e->name; ++e)
        EXPECT_TRUE(used.count(e->name)) << e->name;

    kit::MemFile* help = kit::mf_load(TQ_DATA_DIR "/tq50.hlp");
    kit::MemFile* cho = kit::mf_load(TQ_DATA_DIR "/tq50.cho");
    ASSERT_NE(help, nullptr);
    ASSERT_NE(cho, nullptr);
    // A section passes only if it can be selected and has at least one row, so a heading with
    // nothing under it fails. The selection is cleared on both outcomes, so that one lookup does
    // not affect the next in the same file.
    auto has = [](kit::MemFile* mf, const std::string& s) {
        bool ok = kit::mf_select(mf, s.c_str()) == 0 && kit::mf_rows(mf) > 0;
        kit::mf_clear_selection(mf);
        return ok;
    };
    // These sections are looked up by fixed names, whether or not a form or menu in the library
    // refers to them.
    for (const char* h : {"*DATA HELP", "*SCROLL HELP", "*MENU HELP", "*ask"})
        EXPECT_TRUE(has(help, h)) << h;
    for (const char* c : {"*TLISTA", "*TJÄRJESTYS", "*TLAITE", "*TPAPERI", "*HINNASTO", "*INVENTAA",
                          "*TUOTELAJI", "*YKSIKKO", "*ALV"})
        EXPECT_TRUE(has(cho, c)) << c;
    // Help and clist are optional on forms, items and columns: get() gives null where the
    // attribute is absent, and only a present one has to lead to a section.
    for (const kit::DlbForm& f : lib->forms) {
        if (const std::string* h = f.get("help")) {
            EXPECT_TRUE(has(help, *h)) << f.name << " " << *h;
        }
        for (const kit::DlbItem& it : f.items) {
            for (const kit::DlbItem* i : {&it}) {
                if (const std::string* h = i->get("help")) {
                    EXPECT_TRUE(has(help, *h)) << f.name << "." << i->name;
                }
                if (const std::string* c = i->get("clist")) {
                    EXPECT_TRUE(has(cho, *c)) << f.name << "." << i->name;
                }
            }
            // The columns of an item carry their own help and clist, which the checks on the item
            // itself do not reach.
            for (const kit::DlbItem& c : it.columns) {
                if (const std::string* h = c.get("help")) {
                    EXPECT_TRUE(has(help, *h)) << f.name << "." << c.name;
                }
                if (const std::string* cl = c.get("clist")) {
                    EXPECT_TRUE(has(cho, *cl)) << f.name << "." << c.name;
                }
            }
        }
    }
    // Unlike a form item, a menu item must have a help key. The check is an ASSERT because the
    // pointer is dereferenced right after it.
    for (const kit::DlbMenu& m : lib->menus)
        for (const kit::DlbMenuItem& it : m.items) {
            const std::string* h = it.get("help");
            ASSERT_NE(h, nullptr) << it.label;
            EXPECT_TRUE(has(help, *h)) << it.label;
        }
    kit::mf_free(help);
    kit::mf_free(cho);
    kit::close_library(lib);
    kit::test::stop();
}

class StartUp : public Tq5 {};

// The limit is 31 characters. The name here is 32 long without its "/d", so it is the shortest one
// that must be refused.
TEST_F(StartUp, TooLongDatabaseNameIsRefused)
{
    EXPECT_EQ(run({"/d" + std::string(32, 'x')}), 1);
    EXPECT_NE(std::string(kit::console_transcript_all()).find("yli 31 merkki"), std::string::npos);
}

TEST_F(StartUp, MissingDatabaseEndsWithCodeOne)
{
    int rc = run({"/dpuuttuu"});  // told on the console, no window to answer
    EXPECT_EQ(rc, 1);
    std::string out = kit::console_transcript_all();
    EXPECT_NE(out.find("DB tobe in use='puuttuu'"), std::string::npos) << out;
    EXPECT_NE(out.find("avaa_tietokanta: err="), std::string::npos) << out;
}

// With the till running, the shop keeper is told in Finnish why tq5 ended
// and what to do, not only by the engine's own line.
TEST_F(StartUp, ProductDatabaseInUseIsToldInFinnish)
{
    // flock works per open file, even within one process, so a lock still held through the
    // fixture's own open database would make the LOCK_NB call below fail.
    engine::close();
    int fd = ::open("tq5db", O_RDWR);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a conflict fail at once instead of hanging the test. The descriptor stays open
    // until run() has returned, since closing it gives up the lock.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // as the till holds it
    int rc = run();
    ::close(fd);
    EXPECT_EQ(rc, 1);
    std::string out = kit::console_transcript_all();
    size_t first = out.find("Tietokanta tq5db on toisen ohjelman käytössä.\n");
    ASSERT_NE(first, std::string::npos) << out;
    // The Finnish explanation has to stand before the technical line with the error code.
    EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=-32")) << out;
    EXPECT_NE(out.find("/tq5db is in use by another program"), std::string::npos) << out;
    EXPECT_NE(out.find("\nLopeta kassaohjelma tai toinen TQ5 ja käynnistä TQ5 uudelleen.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("ei l\x94ydy"), std::string::npos) << out;
}

// Same run as in MissingDatabaseEndsWithCodeOne, but here the Finnish text, its place before the
// error line and the hint are checked.
TEST_F(StartUp, MissingDatabaseIsToldInFinnish)
{
    EXPECT_EQ(run({"/dpuuttuu"}), 1);
    std::string out = kit::console_transcript_all();
    size_t first = out.find("Tietokantaa puuttuu ei löydy.\n");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_LT(first, out.find("DBV_3: : avaa_tietokanta: err=-905")) << out;
    EXPECT_NE(out.find("\nVihje: tietokanta alustamatta (tqdb init) tai käynnistys väärästä "
                       "hakemistosta?\n"),
              std::string::npos)
        << out;
}

// A file that is no product database is no missing one: no hint to make it.
TEST_F(StartUp, FileOfAnotherKindIsNotToldToBeMade)
{
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before run() opens the file.
    std::ofstream("vieras") << "ei tietokanta vaan tekstiä, jota on sivun verran tai ainakin vähän";
    EXPECT_EQ(run({"/dvieras"}), 1);
    std::string out = kit::console_transcript_all();
    EXPECT_NE(out.find("Tietokanta vieras ei sovi tähän ohjelmaan (toiset määritykset).\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("tqdb init"), std::string::npos) << out;
}

// Only a lower-case "/d" names a database: "/Dmuu" leaves the default tq5db. Spaces after the
// option are skipped, so "/d  toinen" gives "toinen".
TEST_F(StartUp, UpperCaseDIsNoOption)
{
    // Room for the longest accepted name, 31 characters and the terminating null.
    char out[40];
    char a0[] = "tq5", a1[] = "/Dmuu";
    char* argv[] = {a0, a1, nullptr};
    EXPECT_STREQ(tq5_database_name(2, argv, out), "tq5db");
    char a2[] = "/d  toinen";
    argv[1] = a2;
    EXPECT_STREQ(tq5_database_name(2, argv, out), "toinen");
    // Queued before run(), which takes its keys from the queue; with no option given the program
    // starts on its default database and ends with 0.
    kit::test::key('l');
    EXPECT_EQ(run(), 0);
}

}  // namespace
}  // namespace tq5test
