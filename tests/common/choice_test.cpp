/*
 * Checks how choice and help files are loaded from disk and how values are looked up in them by
 * section and key. The fixture gives each test a scratch directory as working directory and a
 * headless 25 by 80 screen, so a test can write a small file, load it by relative name and compare
 * texts and return values. A failed load puts up a notice that waits for a key, so those tests
 * queue a screen probe and an Enter before the call. Files loaded through the fixture stay valid
 * until its teardown frees them.
 */
#include "common/choice.h"
#include "common/views.h"

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "tests/common/common_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>


namespace {

class ChoiceFiles : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns from that helper alone; the wrapper ends SetUp
        // too, so nothing goes on in the wrong directory.
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_choice"));
        ASSERT_NO_FATAL_FAILURE(dir_.enter());
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
    }
    void TearDown() override
    {
        for (kit::MemFile* m : files_)
            kit::mf_free(m);
        kit::test::stop();
    }
    static void write(const char* name, const std::string& bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a load that follows.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Records the file for TearDown to free, so a test must not free it itself. A failed load
    // gives null and is not recorded.
    kit::MemFile* load(const char* name)
    {
        kit::MemFile* mf = load_choice_file(name);
        if (mf)
            files_.push_back(mf);
        return mf;
    }
    ScratchDir dir_;
    std::vector<kit::MemFile*> files_;
};

TEST_F(ChoiceFiles, GetPrivateMfpStringTable)
{
    kit::MemFile* mf = load(TQ_TEST_DIR "/fixtures/sample.cho");
    ASSERT_NE(mf, nullptr);
    struct Case {
        const char* section;
        const char* key;
        short size;
        // Characters copied from the value. It is 0 both for an empty value and when the default
        // is used, so only the text tells those two apart.
        short result;
        const char* out;
    };
    const Case cases[] = {
        {"*TLISTA", "HINNASTO", 20, 8, "Hinnasto"},
        {"*TQ-PATH", "1", 40, 10, "0 kymmenen"},  // prefix: "10 ..." stands first
        {"*TLAITE", "PRN", 60, 28, "Kirjoitin                PRN"},  // ",A" is no part of the name
        {"*TLAITE", "NÄYTTÖ", 20, 6, "Näyttö"},                      // UTF-8 file read as CP437
        {"*A4-VAAKA", "ROWLENGTH", 10, 3, "132"},
        {"*TQ-PATH", "TYHJA", 20, 0, ""},          // an empty value is a value
        {"*TQ-PATH", "TYHJA2", 20, 0, ""},         // blanks and a tab only
        {"*TQ-PATH", "PITKA", 5, 5, "12345"},      // cut at size
        {"*TQ-PATH", "PUUTTUU", 20, 0, "oletus"},  // missing key
        {"*TLAI", "PRN", 20, 0, "oletus"},         // shorter name finds nothing
        {"*TLAITE,A", "PRN", 20, 0, "oletus"},
        {"*TLISTA", "PRN", 20, 0, "oletus"},  // key of another section
        {"*PUUTTUU", "X", 3, 0, "ole"},       // the default is cut too
    };
    for (const Case& c : cases) {
        // Filled beforehand so that a call that writes nothing fails the comparison, also where
        // the expected text is empty.
        char out[80] = "roskaa";
        // The size leaves out the terminator: PITKA with size 5 gives five characters and a zero
        // byte, so the buffer needs size + 1.
        EXPECT_EQ(GetPrivateMfpString(c.section, c.key, "oletus", out, c.size, mf), c.result)
            << c.section << " " << c.key;
        EXPECT_STREQ(out, c.out) << c.section << " " << c.key;
        EXPECT_EQ(kit::mf_current_section(mf), nullptr) << "selection left behind";
    }
}

TEST_F(ChoiceFiles, ChonSelitysTable)
{
    kit::MemFile* mf = load(TQ_TEST_DIR "/fixtures/sample.cho");
    ASSERT_NE(mf, nullptr);
    struct Case {
        const char* section;
        const char* key;
        // 0 when the key is found, even with an empty value; 1 when it is not and the key is
        // copied instead.
        short result;
        const char* out;
    };
    const Case cases[] = {
        {"*TLISTA", "INVENTAA", 0, "Inventaarioluettelo"},
        {"*TQ-PATH", "1", 0, "0 kymmenen"},
        {"*TQ-PATH", "TYHJA", 0, ""},
        {"*TQ-PATH", "EIOLE", 1, "EIOLE"},  // the key itself
        {"*EIOLE", "HINNASTO", 1, "HINNASTO"},
        {"*TLISTA", "", 1, ""},
    };
    for (const Case& c : cases) {
        char out[100] = "roskaa";
        EXPECT_EQ(chon_selitys(mf, c.section, c.key, out, 99), c.result) << c.key;
        EXPECT_STREQ(out, c.out) << c.key;
    }
    // Five characters and the terminator fill this exactly; a cut text still counts as found.
    char small[6];
    EXPECT_EQ(chon_selitys(mf, "*TLISTA", "INVENTAA", small, 5), 0);
    EXPECT_STREQ(small, "Inven");
}

TEST_F(ChoiceFiles, DosFilesCrLfCtrlZAndCp437)
{
    // Not valid UTF-8, so the bytes are CP437 as they stand.
    write("dos.cho", "*S\r\nKEY arvo  \r\nK2 \x8e\x99\r\nTAB\tx\r\n\x1a*T\r\nX y\r\n");
    kit::MemFile* mf = load("dos.cho");
    ASSERT_NE(mf, nullptr);
    char out[40];
    // The value stands as "arvo" and two blanks before CR LF; the line end and the blanks are
    // dropped, leaving 4.
    EXPECT_EQ(GetPrivateMfpString("*S", "KEY", "", out, 30, mf), 4);
    EXPECT_STREQ(out, "arvo");
    EXPECT_EQ(GetPrivateMfpString("*S", "K2", "", out, 30, mf), 2);
    EXPECT_STREQ(out, "\x8e\x99");
    EXPECT_EQ(GetPrivateMfpString("*S", "TAB", "", out, 30, mf), 1);  // tab to column 9
    EXPECT_STREQ(out, "x");
    EXPECT_EQ(GetPrivateMfpString("*T", "X", "none", out, 30, mf), 0);  // after Ctrl-Z
    EXPECT_STREQ(out, "none");
}

TEST_F(ChoiceFiles, UpperCaseNameFromDos)
{
    write("TQ10.CHO", "*OLETUSARVOT\nMTAPA2 PANK\n");
    kit::MemFile* mf = load("tq10.cho");
    ASSERT_NE(mf, nullptr);
    char out[10];
    EXPECT_EQ(GetPrivateMfpString("*OLETUSARVOT", "MTAPA2", "", out, 4, mf), 4);
    EXPECT_STREQ(out, "PANK");
}

// A file of that size without writing it.
int truncate_to(const char* name, off_t size)
{
    FILE* f = std::fopen(name, "w");
    if (!f)
        return -1;
    std::fclose(f);
    // Grows the empty file to the size; the added part reads as zeros. Returns 0 when done, -1 on
    // failure.
    return ::truncate(name, size);
}

TEST_F(ChoiceFiles, MissingEmptyAndDirectoryAreReported)
{
    struct Case {
        const char* name;
        const char* note;
    };
    ASSERT_EQ(mkdir("hak.cho", 0755), 0);
    write("tyhja.cho", "");
    // Reading this would never end, and opening the FIFO below for reading would block without a
    // writer, so both must be refused by file type.
    ASSERT_EQ(symlink("/dev/zero", "nolla.cho"), 0);
    ASSERT_EQ(mkfifo("putki.cho", 0644), 0);
    ASSERT_EQ(truncate_to("iso.cho", 100 << 20), 0);
    const Case cases[] = {
        {"puuttuu.cho", "VIRHE: 'puuttuu.cho' ei löydy"},
        {"hak.cho", "VIRHE: Tiedosto 'hak.cho' ei ole tavallinen tiedosto"},
        {"tyhja.cho", "VIRHE: choice-list 'tyhja.cho' rivi=0 ja sarake=0"},
        {"nolla.cho", "VIRHE: Tiedosto 'nolla.cho' ei ole tavallinen tiedosto"},
        {"putki.cho", "VIRHE: Tiedosto 'putki.cho' ei ole tavallinen tiedosto"},
        {"iso.cho", "VIRHE: Tiedosto 'iso.cho' on liian suuri (yli 256 kB)"},
    };
    for (const Case& c : cases) {
        std::string seen;
        // Queued before the load, which does not return until the notice has had its key; the
        // probe reads the text while it is still up.
        kit::test::at_wait([&] { seen = kit::error_text(); });
        kit::test::key(kit::K_ENTER);
        EXPECT_EQ(load(c.name), nullptr) << c.name;
        EXPECT_EQ(seen, c.note);
        EXPECT_FALSE(kit::error_is_shown());
        // No key left shows that the load really waited and took the Enter.
        EXPECT_EQ(kit::test::keys_left(), 0);
    }
}

TEST_F(ChoiceFiles, HelpFile)
{
    std::string seen;
    kit::test::at_wait([&] { seen = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    EXPECT_EQ(load_help_file("tq70.hlp"), nullptr);
    EXPECT_EQ(seen, "VIRHE: help-tiedosto 'tq70.hlp' ei löydy");

    write("tq70.hlp", "*DATA HELP\nOhje\n*MENU HELP\nValikko\n");
    kit::MemFile* h = load_help_file("tq70.hlp");
    ASSERT_NE(h, nullptr);
    // Loading a help file also makes it the current one.
    EXPECT_EQ(kit::help_file(), h);
    EXPECT_EQ(kit::mf_select(h, "*MENU HELP"), 0);
}

}  // namespace
