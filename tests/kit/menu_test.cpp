/*
 * Drives the menu processor with scripted keys and checks three things: which actions ran, which
 * menu windows are on screen and what menu_run returns. Keys and at_wait callbacks are queued
 * first, in the order they are to happen, and menu_run then plays them, so a callback sees the
 * screen between two groups of keys. The actions append "menu:label" to the shared g_log and
 * differ in the result they return, which decides how many levels close. The fixture builds a bar
 * with a two-level pop-up below it; some tests build menus of their own instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/help.h"
#include "kit/memfile.h"
#include "kit/menu.h"
#include "kit/window.h"
#include "tests/kit/kit_fixture.h"

namespace {

using kit::test::at_wait;
using kit::test::keys;

// Compared as a whole, so both the order and the number of action calls count. SetUp empties it
// for each test.
std::vector<std::string> g_log;
// Returned only where act_log is itself the action of an entry; the wrappers below drop it. SetUp
// does not reset it, so a test that uses act_log directly sets it first.
int g_result = 0;
// An action gets only its own menu as argument, so the menu that act_nested runs is passed here.
// It must be set before the outer run starts.
kit::Menu* g_inner = nullptr;

int act_log(kit::Menu* m)
{
    // The current item is read while the action runs, so an entry such as "sub:Nolla" also proves
    // that the chosen item was already current at that moment.
    g_log.push_back(std::string(kit::menu_name(m)) + ":" +
                    kit::menu_item_label(m, kit::menu_current_item(m)));
    return g_result;
}
int act_zero(kit::Menu* m)
{
    act_log(m);
    return 0;
}
int act_one(kit::Menu* m)
{
    act_log(m);
    return 1;
}
// A result of -1 closes the open pop-ups down to the top menu, and the run goes on there.
int act_top(kit::Menu* m)
{
    act_log(m);
    return -1;
}
// A result of -2 ends the run from whatever depth, and menu_run hands it to its caller.
int act_all(kit::Menu* m)
{
    act_log(m);
    return -2;
}
// Starts a second processor from inside an action. The inner result is only logged, and 0 goes
// back to the outer menu, so the outer one stays open whatever ended the inner run.
int act_nested(kit::Menu* m)
{
    act_log(m);
    int r = kit::menu_run(g_inner, 0);
    g_log.push_back("inner=" + std::to_string(r));
    return 0;
}

class MenuTest : public KitTest {
 protected:
    kit::Menu* bar = nullptr;
    kit::Menu* sub = nullptr;
    kit::Menu* subsub = nullptr;
    void SetUp() override
    {
        KitTest::SetUp();
        g_log.clear();
        bar = kit::menu_new("bar", kit::MenuKind::Bar, 0, 0, 80, 1, kit::Border::None);
        sub = kit::menu_new("sub", kit::MenuKind::Popup, -1, -1);
        subsub = kit::menu_new("subsub", kit::MenuKind::Popup, -1, -1);
        // The tests choose entries by first letter, so the labels within one menu must start with
        // different letters: S, Y, K here, then N, Y, A and T, P, L. The same letter in two menus
        // is fine, because only the innermost open menu looks at it.
        kit::menu_add_item(subsub, "Syvä", act_one, "syvän kuvaus");
        kit::menu_add_item(subsub, "Ylös", act_top);
        kit::menu_add_item(subsub, "Kaikki", act_all);
        kit::menu_add_item(sub, "Nolla", act_zero, "nollan kuvaus");
        kit::menu_add_item(sub, "Yksi", act_one);
        kit::menu_add_submenu(sub, "Alavalikko", subsub, "alavalikon kuvaus");
        kit::menu_add_submenu(bar, "Tiedosto", sub, "tiedostot");
        kit::menu_add_item(bar, "Pysy", act_one, "pysyy");
        kit::menu_add_item(bar, "Lopeta", act_all, "lopetus");
    }
    void TearDown() override
    {
        kit::menu_free(bar);  // frees sub and subsub too
        KitTest::TearDown();
    }
};

TEST_F(MenuTest, ActionResultsCloseLevels)
{
    // Enter opens "Tiedosto"; Nolla stays (0); Yksi closes the pop-up (1);
    // on the bar "Pysy" returns 1 and the bar stays; "Lopeta" ends with -2.
    keys({kit::K_ENTER, kit::K_ENTER});
    at_wait([] { EXPECT_TRUE(kit::test::find("Nolla")); });
    // Nolla returned 0, so the pop-up is still open with Nolla current and one Down reaches Yksi.
    keys({kit::K_DOWN, kit::K_ENTER});
    at_wait([] { EXPECT_FALSE(kit::test::find("Nolla")); });
    keys({kit::K_RIGHT, kit::K_ENTER});
    at_wait([] { EXPECT_TRUE(kit::test::find("Pysy")); });
    keys({kit::K_RIGHT, kit::K_ENTER});
    EXPECT_EQ(kit::menu_run(bar), -2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"sub:Nolla", "sub:Yksi", "bar:Pysy", "bar:Lopeta"}));
    // No keys left over means that the run ended on the last Enter and not on an earlier one.
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(kit::menu_active(), nullptr);
}

TEST_F(MenuTest, OneClosesOneLevelMinusOneGoesToTheTop)
{
    // Two levels deep: "Syvä" (1) closes subsub only; then "Ylös" (-1) closes both pop-ups.
    keys({kit::K_ENTER, 'a', 's'});
    at_wait([] {
        EXPECT_TRUE(kit::test::find("Nolla"));
        EXPECT_FALSE(kit::test::find("Kaikki"));
    });
    // Only subsub was closed, so 'a' opens it again from sub. The 'y' then means "Ylös" in subsub,
    // although sub has "Yksi" with the same letter.
    keys({'a', 'y'});
    at_wait([] {
        EXPECT_FALSE(kit::test::find("Nolla"));
        // Item 0 is "Tiedosto": the bar keeps the entry from which the pop-ups were opened.
        EXPECT_EQ(kit::menu_current_item(kit::menu_active()), 0);
        EXPECT_STREQ(kit::menu_name(kit::menu_active()), "bar");
    });
    keys({'l'});
    EXPECT_EQ(kit::menu_run(bar), -2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"subsub:Syvä", "subsub:Ylös", "bar:Lopeta"}));
}

TEST_F(MenuTest, MinusTwoFromADeepLevelEndsTheProcessor)
{
    keys({kit::K_ENTER, 'a', 'k'});
    EXPECT_EQ(kit::menu_run(bar), -2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"subsub:Kaikki"}));
    EXPECT_FALSE(kit::test::find("Tiedosto"));  // every menu window is gone
}

TEST_F(MenuTest, EscClosesASubmenuAndDoesNothingOnTheTopMenu)
{
    keys({kit::K_ENTER, 'a'});
    at_wait([] { EXPECT_TRUE(kit::test::find("Kaikki")); });
    keys({kit::K_ESC});
    at_wait([] {
        EXPECT_FALSE(kit::test::find("Kaikki"));
        EXPECT_TRUE(kit::test::find("Nolla"));
    });
    keys({kit::K_ESC});
    at_wait([] { EXPECT_FALSE(kit::test::find("Nolla")); });
    keys({kit::K_ESC, kit::K_ESC});
    at_wait([] { EXPECT_TRUE(kit::test::find("Tiedosto")); });
    // The top menu does not end on Esc: the script runs out.
    EXPECT_THROW(kit::menu_run(bar), kit::test::OutOfKeys);
    // Opening a submenu calls no action, so nothing was logged on the way down.
    EXPECT_TRUE(g_log.empty());
}

TEST_F(MenuTest, EscLeavesATopMenuMadeSo)
{
    kit::MenuDesc info;
    info.name = "kysy";
    info.row = 5;
    info.col = 5;
    info.esc_leaves = true;
    kit::Menu* m = kit::menu_new(info);
    kit::menu_add_item(m, "Nolla", act_zero);
    // The submenu is created in place, and its pointer is fetched back through item index 1, since
    // "Nolla" has index 0.
    kit::menu_add_submenu(m, "Ala", kit::menu_new("ala", kit::MenuKind::Popup, -1, -1));
    kit::menu_add_item(kit::menu_item_submenu(m, 1), "Yksi", act_one);
    // Esc closes the submenu first, then ends the run with nothing chosen.
    keys({kit::K_DOWN, kit::K_ENTER, kit::K_ESC, kit::K_ESC});
    // 0 tells a run left with Esc from one ended by an action's -2.
    EXPECT_EQ(kit::menu_run(m), 0);
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(kit::test::find("Nolla"));
    kit::menu_free(m);
}

TEST_F(MenuTest, DescriptionOnTheStatusRowAndRestoredAfterTheRun)
{
    // This text is set before the run so that the last check can see it come back.
    kit::status_set("ennen");
    keys({kit::K_RIGHT});
    at_wait([] { EXPECT_EQ(trimmed_row(24), "pysyy"); });
    keys({kit::K_LEFT, kit::K_ENTER});
    at_wait([] {
        EXPECT_EQ(trimmed_row(24), "nollan kuvaus");
        // The printed text covers the description only until menu_desc_restore, which brings back
        // that of the current item.
        kit::menu_desc_print("Hetki...");
        EXPECT_EQ(trimmed_row(24), "Hetki...");
        kit::menu_desc_restore();
        EXPECT_EQ(trimmed_row(24), "nollan kuvaus");
    });
    keys({kit::K_ESC, 'l'});
    EXPECT_EQ(kit::menu_run(bar), -2);
    EXPECT_STREQ(kit::status_text(), "ennen");
}

// An entry chosen by its letter is current, with its description, while its
// action runs (as one reached with the arrows).
std::string g_status_in_action;
// Row 24 is read inside the action because the earlier status text returns once the run is over.
int act_status(kit::Menu* m)
{
    act_log(m);
    g_status_in_action = trimmed_row(24);
    return -2;
}

TEST_F(MenuTest, EntryChosenByItsLetterIsCurrentWhileItsActionRuns)
{
    kit::Menu* m = kit::menu_new("pop", kit::MenuKind::Popup, 2, 2);
    kit::menu_add_item(m, "Avaus", act_status, "avauksen kuvaus");
    kit::menu_add_item(m, "Raportit", act_status, "raporttien kuvaus");
    // "Avaus" is current at the start and both entries share one action. If the letter ran the
    // action without moving the current item first, the log would show "pop:Avaus".
    keys({'r'});
    EXPECT_EQ(kit::menu_run(m), -2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"pop:Raportit"}));
    EXPECT_EQ(g_status_in_action, "raporttien kuvaus");
    kit::menu_free(m);
}

TEST_F(MenuTest, NestedProcessorMinusTwoEndsOnlyTheInnerRun)
{
    g_inner = kit::menu_new("inner", kit::MenuKind::Popup, 5, 5);
    kit::menu_add_item(g_inner, "Sisä", act_zero);
    kit::menu_add_item(g_inner, "Pois", act_all);
    kit::Menu* outer = kit::menu_new("outer", kit::MenuKind::Popup, 2, 2);
    kit::menu_add_item(outer, "Avaa", act_nested);
    kit::menu_add_item(outer, "Loppu", act_all);
    keys({'a', 's'});
    at_wait([] { EXPECT_STREQ(kit::menu_name(kit::menu_active()), "inner"); });
    keys({'p'});
    at_wait([] { EXPECT_STREQ(kit::menu_name(kit::menu_active()), "outer"); });
    keys({'l'});
    EXPECT_EQ(kit::menu_run(outer), -2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"outer:Avaa", "inner:Sisä", "inner:Pois", "inner=-2",
                                               "outer:Loppu"}));
    // The inner menu was never attached as a submenu, so freeing the outer one does not free it.
    kit::menu_free(outer);
    kit::menu_free(g_inner);
}

// Logs nothing, so the expected log holds only the entry chosen before it.
int act_quit(kit::Menu*)
{
    return -2;
}

TEST_F(MenuTest, BarBuiltInCodeWithColumnsMarksAndOptions)
{
    kit::Menu* m = kit::menu_new("MYYNTI", kit::MenuKind::Bar, 0, 0, 80, 1, kit::Border::None);
    kit::menu_clear_options(m, 0x200);
    kit::menu_set_options(m, 0x10);
    EXPECT_EQ(kit::menu_options(m), 0x10u);
    kit::menu_add_item(m, {.label = "MYYNTI", .desc = "Myynti", .action = act_zero, .column = 0});
    kit::menu_add_item(m, {.label = "MITÄTÖI",
                           .desc = "Mitätöinti",
                           .action = act_log,
                           .column = 20,
                           .mark_pos = 1,
                           .mark_attr = 14});
    kit::menu_add_item(m, {.label = "Q=POIS", .action = act_quit, .column = 70});
    // Items 0 and 2 give no mark and answer to their first letter. mark_pos counts from 0, so 1 in
    // "MITÄTÖI" is the I, which stands on screen column 20 + 1 = 21.
    EXPECT_EQ(kit::menu_item_letter(m, 0), 'M');
    EXPECT_EQ(kit::menu_item_letter(m, 1), 'I');
    EXPECT_EQ(kit::menu_item_letter(m, 2), 'Q');
    // With 0 from act_log the bar stays open, and the 'q' that follows is still read.
    g_result = 0;
    at_wait([] {
        EXPECT_EQ(kit::test::row(0).substr(0, 6), "MYYNTI");
        EXPECT_EQ(kit::test::row(0).substr(20, 7), "MITÄTÖI");
        EXPECT_EQ(kit::test::row(0).substr(70, 6), "Q=POIS");
        // The mark letter carries its own attribute; the current item is highlighted.
        EXPECT_EQ(kit::test::cell(0, 21).attr, kit::attr_byte(14));
        EXPECT_EQ(kit::test::cell(0, 0).attr, kit::attr_byte(kit::role_attr(kit::ROLE_HIGHLIGHT)));
    });
    keys({'i', 'q'});  // lower-case letters choose too
    EXPECT_EQ(kit::menu_run(m), -2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"MYYNTI:MITÄTÖI"}));
    kit::menu_free(m);
}

TEST_F(MenuTest, F1ShowsTheItemHelpElseTheGeneralMenuHelpElseText2)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's directory.
    auto dir =
        std::filesystem::temp_directory_path() / ("kitcore_help_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of this statement, so the file is written out
    // and closed before it is registered below.
    std::ofstream(dir / "t.hlp") << "*MENU HELP\nyleisohje\n*NOLLA\nNollan ohje\nrivi 2\n";
    // Freeing the bar takes sub and subsub with it. The new menu is put in the same member so that
    // TearDown frees it.
    kit::menu_free(bar);
    bar = kit::menu_new("bar", kit::MenuKind::Popup, 2, 2);
    kit::menu_add_item(bar, "Nolla", act_zero, nullptr, "*NOLLA");
    kit::menu_add_item(bar, "Loppu", act_all);
    ASSERT_NE(kit::help_register_file((dir / "t.hlp").c_str(), 5), nullptr);
    keys({kit::K_F1});
    at_wait([] {
        EXPECT_TRUE(kit::test::find("Nollan ohje"));
        EXPECT_TRUE(kit::test::find("rivi 2"));
        EXPECT_EQ(trimmed_row(24), kit::general_text(kit::TXT_HELP_LEAVE));
    });
    // "Loppu" has no help name of its own, so F1 falls back to the "*MENU HELP" section.
    keys({kit::K_ESC, kit::K_DOWN, kit::K_F1});
    at_wait([] { EXPECT_TRUE(kit::test::find("yleisohje")); });
    keys({kit::K_ENTER});
    at_wait([] { EXPECT_FALSE(kit::test::find("yleisohje")); });
    // Without any section: text 2 in the error window.
    keys({kit::K_F1});
    // Runs while the help window from the F1 above is still open. The Enter that follows closes
    // it, and the next F1 finds no file to search.
    at_wait([] { kit::help_set_file(nullptr); });
    keys({kit::K_ENTER, kit::K_F1});
    at_wait([] { EXPECT_STREQ(kit::error_text(), kit::general_text(kit::TXT_NO_HELP)); });
    keys({kit::K_ESC, 'l'});
    EXPECT_EQ(kit::menu_run(bar), -2);
    std::filesystem::remove_all(dir);
}

}  // namespace
