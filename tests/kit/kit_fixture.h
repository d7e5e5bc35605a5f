// A headless kit for each test: started before, closed after.
#pragma once
#include <gtest/gtest.h>

#include "kit/headless.h"
#include "kit/kit.h"

class KitTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        kit::test::start_headless();
        kit::test::throw_on_terminate();
    }
    void TearDown() override { kit::test::stop(); }
};

// A row of the screen without trailing blanks.
inline std::string trimmed_row(int r)
{
    std::string s = kit::test::row(r);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}
