// A scratch shop directory and the headless kit for the page engine's tests.
#pragma once
#include "common/siv.h"
#include "common/printer.h"
#include "common/views.h"

#include "kit/headless.h"
#include "kit/kit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace page_test {

// A path that cannot be opened gives an empty string, just as an empty file does, so a test that
// must tell the two apart asks exists first.
inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void spit(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

// Works on process-wide state: the current directory, the environment and the global siv_prms.
// File names given to the engine can therefore be relative, and land in the scratch directory.
class ShopDir : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tq_page_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        for (const char* v : {"TQ_PRN", "TQ_LPT1", "TQ_LPT2", "TQ_COM1", "TQ_COM2"})
            unsetenv(v);
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
        siv_reset();
    }
    void TearDown() override
    {
        siv_reset();
        set_printer_status_provider(nullptr);
        kit::test::stop();
        // The scratch directory is left before it is removed, and the next test starts from the
        // original one.
        ASSERT_EQ(chdir(old_), 0);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }

    // A layout with nothing but a row and page length.
    static void plain_layout(short row, short page, const char* file)
    {
        siv_prms.row_length = row;
        siv_prms.page_length = page;
        std::strcpy(siv_prms.file_name, file);
    }
    // Sets only the function code; the layout stays as plain_layout or an earlier call left it.
    static short call(short code, const char* line = "", char kind = 'L')
    {
        siv_prms.function_code = code;
        return _p_siv1(line, kind);
    }

    std::string dir_;
    char old_[PATH_MAX];
};

}  // namespace page_test
