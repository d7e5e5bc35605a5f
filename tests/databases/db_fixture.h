// A shop directory with fresh databases, the headless screen kit, and a
// recorder of every window that waits for a key (status questions, error
// windows, message lines), answered as a user would.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/admin.h"
#include "engine/db.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/window.h"
#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "databases/tq1db.h"
#include "tests/support/scratch_dir.h"

namespace dbtest {

struct Shown {
    enum Kind { Question, Error, Message } kind;
    std::string text;  // error/message: its text; question: the whole screen (CP437)
};

inline std::vector<Shown>& shown()
{
    static std::vector<Shown> s;
    return s;
}

inline std::string screen_text()
{
    std::string all;
    for (int r = 0; r < 25; ++r)
        all += kit::test::row(r) + "\n";
    return all;
}

// The next wait is answered with `key` after what it shows is recorded.
inline void answer(int key)
{
    kit::test::at_wait([] {
        if (kit::error_is_shown())
            shown().push_back({Shown::Error, kit::error_text()});
        else if (kit::message_is_shown())
            shown().push_back({Shown::Message, kit::message_text()});
        else
            shown().push_back({Shown::Question, screen_text()});
    });
    kit::test::key(key);
}

// A status question answered "Ei", an error window or message line closed with Enter.
inline void expect_question()
{
    answer('e');
}
inline void expect_window()
{
    answer(kit::K_ENTER);
}

class Shop : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_dbtest"));
        ASSERT_NO_FATAL_FAILURE(dir_.enter());
        ::setenv("DBFPATH", dir_.path().c_str(), 1);
        ASSERT_EQ(register_tq1db(), 0);
        ASSERT_EQ(register_tq5db(), 0);
        ASSERT_EQ(register_tq7db(), 0);
        for (const char* name : {"tq1db", "tq5db", "tq7db"})
            ASSERT_EQ(engine::create_database(name, nullptr), 0);
        kit::test::start_headless();
        kit::test::throw_on_terminate();
        shown().clear();
    }
    void TearDown() override
    {
        engine::close();
        EXPECT_EQ(kit::test::keys_left(), 0) << "a window that should have shown did not";
        kit::test::clear_keys();
        kit::test::stop();
        ::unsetenv("DBFPATH");
    }
    ScratchDir dir_;
};

}  // namespace dbtest
