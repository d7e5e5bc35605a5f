// The menu and the four editors over the sample shop's parameters, each
// against its golden screen when it first waits for a key.
#include "tests/params/tq7_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_screen.h"
#include "tests/support/tq7db_fixture.h"

#include "kit/menu.h"
#include "tests/support/drop_database.h"

namespace tq7test {
namespace {

class Screens : public Tq7 {
 protected:
    void SetUp() override
    {
        Tq7::SetUp();
        engine::close();
        drop_database("tq7db");
        ASSERT_TRUE(make_tq7db(dir_, tqtest::slurp(TQ_DATA_DIR "/fixture/tq7db.txt")));
        open_param_db();
    }
    // At the next wait the screen is compared; then Esc leaves.
    static void golden_then_esc(const char* name)
    {
        kit::test::at_wait([name] { EXPECT_TRUE(tqtest::screen_matches_golden(name)); });
        kit::test::key(kit::K_ESC);
    }
};

TEST_F(Screens, Menu)
{
    kit::test::key(kit::K_DOWN);  // on "Maksutavat", its text on the status row
    kit::test::at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("mn70.screen")); });
    kit::test::key('L');  // Lopetus
    kit::menu_run(tq7.menu);
    EXPECT_EQ(kit::test::keys_left(), 0);
}

TEST_F(Screens, Editors)
{
    const struct {
        const char* golden;
        int (*action)(kit::Menu*);
    } editors[] = {
        {"myyjat_fm.screen", bc70_myyja_kdit},
        {"maksutavat_fm.screen", bc70_maksutavat},
        {"yritys_fm.screen", bc70_yritys},
        {"oletus_fm.screen", bc70_oletusarvo},
    };
    for (const auto& e : editors) {
        golden_then_esc(e.golden);
        EXPECT_EQ(e.action(nullptr), 0) << e.golden;
    }
    EXPECT_EQ(kit::test::keys_left(), 0);
}

}  // namespace
}  // namespace tq7test
