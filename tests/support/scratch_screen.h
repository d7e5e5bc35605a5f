// What the screen tests of the programs share: a scratch directory made the
// working directory for the test, whole files read and written, and the
// headless 25x80 screen with the shop's national settings.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "common/views.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "tests/support/scratch_dir.h"

namespace tqtest {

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

// The text of the double-bordered windows of a screen (rows ended by '\n')
// as one line: the borders and the blanks that wrapping leaves at row ends
// go, the rows are joined by one blank.
inline std::string window_text(const std::string& screen)
{
    std::string out;
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);) {
        size_t b = row.find('\xba');  // the double border's side
        size_t e = row.rfind('\xba');
        if (b == std::string::npos || e == b)
            continue;
        row = row.substr(b + 1, e - b - 1);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        if (!out.empty())
            out += ' ';
        out += row;
    }
    return out;
}

// The directory goes, and the old working directory comes back, when the
// fixture does (after TearDown).
class ScratchScreen : public ::testing::Test {
 protected:
    // /tmp/PREFIX_XXXXXX; enter_dir() makes it the working directory.
    void make_dir(const char* prefix)
    {
        ASSERT_NO_FATAL_FAILURE(scratch_.make(prefix));
        dir_ = scratch_.path();
    }
    void enter_dir() { ASSERT_NO_FATAL_FAILURE(scratch_.enter()); }

    // throwing: kit::terminate throws kit::test::Terminated instead of exiting.
    static void start_screen(bool throwing = true)
    {
        kit::test::start_headless(25, 80, set_type_alignment);
        if (throwing)
            kit::test::throw_on_terminate();
        views_init();
    }
    // Every scripted key must have been taken.
    static void stop_screen()
    {
        EXPECT_EQ(kit::test::keys_left(), 0) << "a window that should have waited did not";
        kit::test::clear_keys();
        kit::test::stop();
    }

    ScratchDir scratch_;
    std::string dir_;
};

}  // namespace tqtest
