// The output prompt's modes on the headless screen.
#include "common/fileprompt.h"
#include "common/printer.h"
#include "common/views.h"

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "tests/common/common_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using kit::test::key;

std::vector<std::string> asked;
int fake_result = 0;

int fake_status(const char* device)
{
    asked.push_back(device);
    return fake_result;
}

class Prompt : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_prompt"));
        ASSERT_NO_FATAL_FAILURE(dir_.enter());
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
        asked.clear();
        fake_result = 0;
        set_printer_status_provider(fake_status);
    }
    void TearDown() override
    {
        set_printer_status_provider(nullptr);
        kit::test::stop();
    }
    // Runs the prompt with a proposal; name and mode as they come back.
    int run(const char* proposal)
    {
        std::strcpy(name_, proposal);
        std::strcpy(mode_, "?");
        return kysy_nimi_tdsto(name_, mode_);
    }
    // The note shown when the proposal is refused; Esc then gives up.
    std::string refused_note(const char* proposal)
    {
        std::string note;
        kit::test::key(kit::K_ENTER);
        kit::test::at_wait([&] { note = kit::error_text(); });
        kit::test::key(kit::K_ENTER);
        kit::test::key(kit::K_ESC);
        EXPECT_EQ(run(proposal), kit::AC_QUIT) << proposal;
        return note;
    }
    ScratchDir dir_;
    char name_[25];
    char mode_[2];
};

TEST(PrinterName, FirstThreeCharacters)
{
    struct Case {
        const char* name;
        int printer;
    };
    const Case cases[] = {
        {"PRN", 1},  {"prn", 1},       {"LPT1", 1},         {"lpt2", 1}, {"COM1", 1},
        {"com2", 1}, {"LPT3", 1},      {"PRNLISTA.TXT", 1}, {"COMX", 1}, {"Lpt1", 0},
        {"Prn", 0},  {"lista.txt", 0}, {"PR", 0},           {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_printer_name(c.name), c.printer) << c.name;
}

TEST_F(Prompt, EmptyNameIsRefusedAndEscGivesUp)
{
    std::string note;
    kit::test::key(kit::K_ENTER);
    kit::test::at_wait([&] { note = kit::error_text(); });
    key(kit::K_ESC);
    EXPECT_EQ(run(""), kit::AC_QUIT);
    EXPECT_EQ(note, "Anna tiedoston tai kirjoittimen tunnus.   ESC=Keskeyt\x84");
    EXPECT_GE(kit::test::beeps(), 1);
    EXPECT_STREQ(name_, "");
    EXPECT_STREQ(mode_, "?");  // nothing copied back
}

TEST_F(Prompt, NewFileGivesW)
{
    key(kit::K_ENTER);
    EXPECT_NE(run("uusi_lista.txt"), kit::AC_QUIT);
    EXPECT_STREQ(name_, "uusi_lista.txt");  // case kept
    EXPECT_STREQ(mode_, "w");
}

TEST_F(Prompt, ExistingFileMenu)
{
    std::ofstream("vanha.txt") << "x\n";
    struct Case {
        std::initializer_list<int> choose;
        const char* mode;
    };
    const Case cases[] = {
        {{kit::K_DOWN, kit::K_ENTER}, "a"},               // "Lisää vanhan perään"
        {{kit::K_DOWN, kit::K_DOWN, kit::K_ENTER}, "w"},  // "Kirjoittaa entisen päälle"
    };
    for (const Case& c : cases) {
        kit::test::clear_keys();
        bool menu_seen = false;
        key(kit::K_ENTER);
        kit::test::at_wait(
            [&] { menu_seen = kit::test::find("Tiedosto on jo olemassa, tahdotko:"); });
        kit::test::keys(c.choose);
        EXPECT_NE(run("vanha.txt"), kit::AC_QUIT);
        EXPECT_TRUE(menu_seen);
        EXPECT_STREQ(mode_, c.mode);
        EXPECT_STREQ(name_, "vanha.txt");
    }
}

TEST_F(Prompt, RenameAsksTheNameAgain)
{
    std::ofstream("vanha.txt") << "x\n";
    int panels = 0;
    key(kit::K_ENTER);
    key(kit::K_ENTER);  // "Nimetä tiedoston uudellen"
    kit::test::at_wait([&] { panels += kit::test::find("Anna tulostiedoston nimi") ? 1 : 0; });
    key(kit::K_ESC);
    EXPECT_EQ(run("vanha.txt"), kit::AC_QUIT);
    EXPECT_EQ(panels, 1);
}

TEST_F(Prompt, EscInTheExistingFileMenuAsksTheNameAgain)
{
    std::ofstream("vanha.txt") << "x\n";
    int panels = 0;
    bool menu_gone = false;
    key(kit::K_ENTER);
    key(kit::K_ESC);  // leaves the menu with nothing chosen
    kit::test::at_wait([&] {
        menu_gone = !kit::test::find("Tiedosto on jo olemassa, tahdotko:");
        panels += kit::test::find("Anna tulostiedoston nimi") ? 1 : 0;
    });
    key(kit::K_ESC);
    EXPECT_EQ(run("vanha.txt"), kit::AC_QUIT);
    EXPECT_TRUE(menu_gone);
    EXPECT_EQ(panels, 1);
    EXPECT_STREQ(mode_, "?");  // nothing copied back
}

TEST_F(Prompt, DirectoryIsRefused)
{
    ASSERT_EQ(mkdir("hak", 0755), 0);
    EXPECT_EQ(refused_note("hak"), "'hak' on hakemisto, anna tiedoston nimi");
}

TEST_F(Prompt, NameWithFinnishLettersIsTheFileOfThatName)
{
    // The typed name is CP437 inside; on disk names are UTF-8 ("Työpöytä").
    ASSERT_EQ(mkdir("Ty\xc3\xb6p\xc3\xb6yt\xc3\xa4", 0755), 0);
    std::ofstream("Ty\xc3\xb6p\xc3\xb6yt\xc3\xa4/m\xc3\xa4\xc3\xa4r\xc3\xa4.txt") << "x\n";
    bool menu_seen = false;
    key(kit::K_ENTER);
    kit::test::at_wait([&] { menu_seen = kit::test::find("Tiedosto on jo olemassa, tahdotko:"); });
    kit::test::keys({kit::K_DOWN, kit::K_ENTER});
    EXPECT_NE(run("Työpöytä/määrä.txt"), kit::AC_QUIT);
    EXPECT_TRUE(menu_seen);
    EXPECT_STREQ(mode_, "a");

    kit::test::clear_keys();
    EXPECT_EQ(refused_note("Työpöytä"), "'Työpöytä' on hakemisto, anna tiedoston nimi");
}

TEST_F(Prompt, ReadyPrinterIsTestedByItsOwnName)
{
    for (const char* p : {"PRN", "LPT1", "lpt2", "COM1"}) {
        asked.clear();
        key(kit::K_ENTER);
        EXPECT_NE(run(p), kit::AC_QUIT) << p;
        EXPECT_STREQ(mode_, "w");
        ASSERT_EQ(asked.size(), 1u);
        printer_target t;
        ASSERT_TRUE(resolve_printer(p, &t));
        EXPECT_EQ(asked[0], t.device);
    }
}

TEST_F(Prompt, PrinterTroubleQuestion)
{
    struct Case {
        int status;
        const char* name;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {0x08, "PRN", "Kirjoitin (PRN) on OFFLINE", ""},
        {0x28, "LPT2", "Kirjoitin (LPT2) on vailla paperia", ""},
        {0x30, "LPT1", "Kirjoitin (LPT1) ei ole p\x84\x84ll\x84, asentamatta",
         "tai sen tunnus on kirjoitettu v\x84\x84rin"},
        {0xb8, "COM2", "Tuntematon kirjoittimen (COM2) paluukdi 184", ""},
        {0, "LPT3", "Tuntematon kirjoittimen (LPT3) paluukdi -99", ""},
    };
    for (const Case& c : cases) {
        for (char answer : {'e', 'k'}) {
            fake_result = c.status;
            kit::test::clear_keys();
            std::string l1, l2, l3;
            key(kit::K_ENTER);
            kit::test::at_wait([&] {
                l1 = kit::test::row(10).substr(15, 40);
                l2 = kit::test::row(11).substr(15, 40);
                l3 = kit::test::row(12).substr(15, 40);
            });
            key(answer);
            int r = run(c.name);
            auto trim = [](std::string s) {
                while (!s.empty() && s.back() == ' ')
                    s.pop_back();
                return s;
            };
            EXPECT_EQ(trim(l1), trim(std::string(c.line1).substr(0, 40)));  // the panel cuts at 40
            EXPECT_EQ(trim(l2), c.line2);
            EXPECT_EQ(trim(l3), "Tahdotko jatkaa");
            if (answer == 'e') {
                EXPECT_EQ(r, kit::AC_QUIT) << c.name;
                EXPECT_STREQ(mode_, "?");
            } else {
                EXPECT_NE(r, kit::AC_QUIT) << c.name;
                EXPECT_STREQ(mode_, "w");
                EXPECT_STREQ(name_, c.name);
            }
        }
    }
}

TEST_F(Prompt, MixedCaseDeviceIsAFile)
{
    key(kit::K_ENTER);
    EXPECT_NE(run("Lpt1"), kit::AC_QUIT);
    EXPECT_STREQ(mode_, "w");
    EXPECT_TRUE(asked.empty());
}

}  // namespace
