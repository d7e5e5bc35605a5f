#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "kit/charset.h"
#include "kit/config.h"
#include "kit/memfile.h"
#include "tests/kit/kit_fixture.h"

namespace {

class MemFileTest : public KitTest {
 protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        KitTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("kitcore_mf_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        KitTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    static std::string get(kit::MemFile* mf, int row)
    {
        char buf[300];
        return kit::mf_get_row(mf, row, buf, sizeof buf) < 0 ? "<err>" : buf;
    }
};

const char* kChoice =
    "# kommentti\n"
    "*TLISTA\n"
    "10 kymmenen\n"
    "1 yksi\n"
    "2 kaksi\n"
    "*TLISTA2\n"
    "x\n"
    "*LAITE,A\n"
    "PRN kirjoitin\n";

TEST_F(MemFileTest, SectionsSelectByWholeNameAndFindByPrefix)
{
    kit::MemFile* mf = kit::mf_load(write("t.cho", kChoice).c_str());
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(kit::mf_rows(mf), 9);
    EXPECT_EQ(kit::mf_current_section(mf), nullptr);
    ASSERT_EQ(kit::mf_select(mf, "*TLISTA"), 0);
    EXPECT_STREQ(kit::mf_current_section(mf), "*TLISTA");
    EXPECT_EQ(kit::mf_rows(mf), 3);
    EXPECT_EQ(get(mf, 0), "10 kymmenen");
    // Keys are prefixes: "1" finds the "10" row that comes first.
    EXPECT_EQ(kit::mf_find(mf, "1"), 0);
    EXPECT_EQ(kit::mf_find(mf, "1 "), 1);
    EXPECT_EQ(kit::mf_find(mf, "2"), 2);
    EXPECT_EQ(kit::mf_find(mf, "x"), -1);  // in the next section only
    // Row outside the view: error 2.
    kit::reset_error();
    EXPECT_EQ(get(mf, 3), "<err>");
    EXPECT_EQ(kit::error(), kit::KE_NOT_FOUND);
    // The error number is per call: the next read that works clears it.
    EXPECT_EQ(get(mf, 2), "2 kaksi");
    EXPECT_EQ(kit::error(), kit::KE_NONE);
    // A header with ",A" is found by its name; a prefix of a name finds nothing.
    ASSERT_EQ(kit::mf_select(mf, "*LAITE"), 0);
    EXPECT_EQ(get(mf, 0), "PRN kirjoitin");
    EXPECT_EQ(kit::mf_select(mf, "*LAI"), -1);
    EXPECT_STREQ(kit::mf_current_section(mf), "*LAITE");  // a failed select keeps the old one
    EXPECT_EQ(kit::mf_select(mf, "*tlista"), -1);         // case-sensitive
    // Select again what was selected before (the choice-list check does so).
    std::string before = kit::mf_current_section(mf);
    ASSERT_EQ(kit::mf_select(mf, "*TLISTA2"), 0);
    EXPECT_EQ(kit::mf_rows(mf), 1);
    ASSERT_EQ(kit::mf_select(mf, before.c_str()), 0);
    EXPECT_EQ(get(mf, 0), "PRN kirjoitin");
    kit::mf_clear_selection(mf);
    EXPECT_EQ(kit::mf_rows(mf), 9);
    EXPECT_EQ(get(mf, 1), "*TLISTA");
    kit::mf_free(mf);
}

TEST_F(MemFileTest, ReaderExpandsTabsStopsAtCtrlZAndCutsRows)
{
    kit::config().tab_width = 9;
    std::string longrow(300, 'y');
    std::string p = write("r.txt", "a\tb\r\n\tc\n" + longrow +
                                       "\nlast\x1a"
                                       "ignored\nmore\n");
    int rows = 0, widest = 0;
    ASSERT_TRUE(kit::mf_scan(p.c_str(), &rows, &widest));
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(widest, 255);
    kit::MemFile* mf = kit::mf_create(rows, widest);
    ASSERT_EQ(kit::mf_read(mf, p.c_str()), 4);
    EXPECT_EQ(get(mf, 0), "a        b");
    EXPECT_EQ(get(mf, 1), "         c");
    EXPECT_EQ(get(mf, 2), std::string(255, 'y'));
    EXPECT_EQ(get(mf, 3), "last");
    kit::mf_free(mf);
    // A narrower memory file cuts at its width and drops rows past its capacity.
    mf = kit::mf_create(2, 3);
    EXPECT_EQ(kit::mf_read(mf, p.c_str()), 2);
    EXPECT_EQ(get(mf, 0), "a  ");
    EXPECT_EQ(get(mf, 1), "   ");
    kit::mf_free(mf);
    kit::reset_error();
    EXPECT_FALSE(kit::mf_scan((dir / "none").c_str(), &rows, &widest));
    EXPECT_EQ(kit::error(), kit::KE_NOT_FOUND);
    EXPECT_EQ(kit::mf_load((dir / "none").c_str()), nullptr);
}

TEST_F(MemFileTest, ListsBuiltInCode)
{
    kit::MemFile* mf = kit::mf_create(11, 41);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(kit::mf_rows(mf), 0);
    kit::mf_put_row(mf, 0, "*MYYJAT");
    kit::mf_put_row(mf, 1, "A  Aino Myyjä");
    kit::mf_put_row(mf, 2, "B  Bertta");
    EXPECT_EQ(kit::mf_rows(mf), 3);
    ASSERT_EQ(kit::mf_select(mf, "*MYYJAT"), 0);
    EXPECT_EQ(kit::mf_find(mf, "B"), 1);
    EXPECT_EQ(kit::mf_view_start(mf), 1);
    // Put inside the view writes under the header.
    EXPECT_EQ(kit::mf_put_row(mf, 1, "C  Cecilia"), 0);
    kit::mf_clear_selection(mf);
    EXPECT_EQ(get(mf, 2), "C  Cecilia");
    // Text longer than the width is cut; a row past the capacity is an error.
    std::string wide(60, 'w');
    kit::mf_put_row(mf, 3, wide.c_str());
    EXPECT_EQ(get(mf, 3), std::string(41, 'w'));
    kit::reset_error();
    EXPECT_EQ(kit::mf_put_row(mf, 11, "x"), -1);
    EXPECT_EQ(kit::error(), kit::KE_NOT_FOUND);
    kit::mf_free(mf);
    kit::reset_error();
    EXPECT_EQ(kit::mf_create(-1, 10), nullptr);
    EXPECT_EQ(kit::error(), kit::KE_MEMORY);
}

TEST_F(MemFileTest, HelpFileRegistrationAndSwap)
{
    std::string p1 = write("tq10.hlp", "*A\nohje A\n");
    std::string p2 = write("tq80.hlp", "*B\nohje B\n");
    int rows;
    ASSERT_TRUE(kit::mf_scan(p1.c_str(), &rows, nullptr));
    kit::MemFile* h1 = kit::help_register_file(p1.c_str(), rows);
    ASSERT_NE(h1, nullptr);
    EXPECT_EQ(kit::help_file(), h1);
    kit::MemFile* h2 = kit::help_register_file(p2.c_str(), 2);
    EXPECT_EQ(kit::help_file(), h2);
    // The cash-day dialog gives the till's help file back afterwards.
    kit::MemFile* prev = kit::help_set_file(h1);
    EXPECT_EQ(prev, h2);
    EXPECT_EQ(kit::help_file(), h1);
    EXPECT_EQ(kit::help_register_file((dir / "none.hlp").c_str(), 3), nullptr);
    EXPECT_EQ(kit::help_file(), h1);
}

}  // namespace

// Files a shop may hold by mistake or by malice: a link to /dev/zero, a FIFO
// without a writer and a 100 MB file are refused at once with a sentence
// that names the file, whatever the kind; a file at its kind's limit is read.
TEST_F(MemFileTest, OnlyRegularFilesWithinTheirKindsLimitAreRead)
{
    struct Kind {
        const char* name;
        size_t limit;
    } kinds[] = {{"tq1.dlb", 1u << 20},
                 {"tq10.hlp", 512u << 10},
                 {"tq10.cho", 256u << 10},
                 {"tiedoitu.txt", 256u << 10},
                 {"TQLISTA.$$$", 8u << 20}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(kit::text_file_limit(k.name), k.limit);
        const std::string p = (dir / k.name).string();
        struct Case {
            const char* what;
            std::function<void()> make;
            const char* fault;
        } cases[] = {
            {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", p); },
             "ei ole tavallinen tiedosto"},
            {"FIFO", [&] { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
             "ei ole tavallinen tiedosto"},
            {"100 MB",
             [&] {
                 write(k.name, "");
                 std::filesystem::resize_file(p, 100u << 20);
             },
             "on liian suuri"},
            {"one byte over", [&] { write(k.name, std::string(k.limit + 1, 'x')); },
             "on liian suuri"},
            {"directory", [&] { std::filesystem::create_directory(p); },
             "ei ole tavallinen tiedosto"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::filesystem::remove_all(p);
            c.make();
            std::string text = "old";
            EXPECT_FALSE(kit::read_text_file(p, &text));
            EXPECT_EQ(text, "");
            std::string fault = kit::file_fault();
            EXPECT_NE(fault.find(std::string("Tiedosto '") + p + "' " + c.fault), std::string::npos)
                << fault;
            int rows = -1, widest = -1;
            EXPECT_FALSE(kit::mf_scan(p.c_str(), &rows, &widest));
            EXPECT_EQ(kit::mf_load(p.c_str()), nullptr);
            EXPECT_EQ(kit::open_regular_file(p, k.limit), -1);
        }
        std::filesystem::remove_all(p);
        write(k.name, std::string(k.limit - 1, 'x') + "\n");
        std::string text;
        EXPECT_TRUE(kit::read_text_file(p, &text));
        EXPECT_EQ(text.size(), k.limit);
        EXPECT_STREQ(kit::file_fault(), "");
    }
}

// Many empty rows and one long one: the rows would take far more memory
// than the file has bytes.
TEST_F(MemFileTest, RowsThatWouldTakeTooMuchMemoryAreRefused)
{
    std::string p = write("rivit.cho", std::string(200000, '\n') + std::string(255, 'x') + "\n");
    int rows = -1, widest = -1;
    EXPECT_FALSE(kit::mf_scan(p.c_str(), &rows, &widest));
    EXPECT_EQ(kit::error(), kit::KE_MEMORY);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(kit::mf_load(p.c_str()), nullptr);
}
