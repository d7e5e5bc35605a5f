// A headless scenario: the status question after a failed call and a store
// question, compared row by row with the screens in fixtures/.
#include "common/dbfunc.h"
#include "common/panels.h"
#include "common/views.h"

#include "engine/db.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class Scenario : public ::testing::Test {
 protected:
    void SetUp() override
    {
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
    }
    void TearDown() override { kit::test::stop(); }
};

TEST_F(Scenario, StatusQuestionScreen)
{
    std::string screen;
    kit::test::at_wait([&] { screen = tqtest::screen_with_attributes(); });
    kit::test::key('e');
    engine::status_word = 3;
    dd_check(0, "bc70_maksutavat: fillnew(mtavan lisäys)");
    EXPECT_TRUE(tqtest::matches_golden("status_question.screen", screen));
}

TEST_F(Scenario, StoreQuestionScreen)
{
    std::string screen;
    kit::test::at_wait([&] { screen = tqtest::screen_with_attributes(); });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(kysy_KEP('e', ""), 'c');
    EXPECT_TRUE(tqtest::matches_golden("store_question.screen", screen));
}

}  // namespace
