// The question panels on the headless screen: layout, default button, Esc.
#include "common/panels.h"
#include "common/strings.h"
#include "common/views.h"

#include "kit/form.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "tests/common/common_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::test::key;
using kit::test::keys;

// Every test gets a fresh 25 by 80 screen. A panel call returns only when it has its answer, so
// keys and at_wait callbacks are queued before the call.
class Panels : public ::testing::Test {
 protected:
    void SetUp() override
    {
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
    }
    void TearDown() override { kit::test::stop(); }
};

// The active button is drawn with the highlight attribute.
bool highlighted(int row, int col)
{
    return kit::test::cell(row, col).attr == kit::attr_byte(kit::role_attr(kit::ROLE_HIGHLIGHT));
}

TEST_F(Panels, KeLayoutAndDefaultButton)
{
    // The expectations sit in a callback that might never run; without this flag the test would
    // then pass with nothing checked.
    bool checked = false;
    kit::test::at_wait([&] {
        // The frame is 1 + 42 + 1 = 44 cells wide: a blank on both sides of the 40 cells of text.
        const std::string top = "\xda" + std::string(42, '\xc4') + "\xbf";
        EXPECT_EQ(cut(8, 13, 44), top);
        EXPECT_EQ(cut(10, 13, 44), "\xb3 " + pad("Ensimm\x84inen", 40) + " \xb3");
        // A leading '/' centres the line and is not printed itself: 8 letters in 40 cells leave 16
        // blanks before them.
        EXPECT_EQ(cut(11, 15, 40), pad(std::string(16, ' ') + "Keskell\x84", 40));
        EXPECT_EQ(cut(12, 15, 40), pad("", 40));
        EXPECT_EQ(cut(13, 15, 40), "1234567890123456789012345678901234567890");  // cut at 40
        EXPECT_EQ(cut(15, 23, 7), " KYLL\x8e ");
        EXPECT_EQ(cut(15, 40, 4), " EI ");
        EXPECT_EQ(cut(17, 15, 40), "Valitse [Kyll\x84] tai [Ei] etukirjaimella,");
        EXPECT_EQ(cut(18, 15, 40), "hiirell\x84 tai nuolin\x84pp\x84imill\x84  <-- , -->");
        const std::string bottom = "\xc0" + std::string(42, '\xc4') + "\xd9";
        EXPECT_EQ(cut(19, 13, 44), bottom);
        // The column is one inside each button: KYLLÄ starts at 23 and EI at 40. Default 'k' must
        // light the first and only that one.
        EXPECT_TRUE(highlighted(15, 24));
        EXPECT_FALSE(highlighted(15, 41));
        EXPECT_STREQ(kit::status_text(), "Valinta nuolin\x84pp\x84imill\x84 tai hiirell\x84");
        checked = true;
    });
    key(kit::K_ENTER);
    EXPECT_EQ(kysy_KE('k', "Ensimm\x84inen", "/Keskell\x84", "",
                      "12345678901234567890123456789012345678901234567890"),
              'k');
    EXPECT_TRUE(checked);
    EXPECT_FALSE(kit::test::find("KYLL\x8e"));  // freed
}

TEST_F(Panels, KeAnswers)
{
    // The backing array of an initializer_list lives as long as the table it is written in. A Case
    // copied out of the table would not keep its keys alive, so the loop takes references.
    struct Case {
        char def;
        std::initializer_list<int> script;
        char answer;
    };
    // The answer is in lower case even for a typed 'K', and an arrow only moves the highlight:
    // K_RIGHT from KYLLÄ reaches EI, and Enter then gives 'e'.
    const Case cases[] = {
        {'k', {kit::K_ENTER}, 'k'},
        {'e', {kit::K_ENTER}, 'e'},
        {'x', {kit::K_ENTER}, 'e'},  // anything but 'k' starts on EI
        {'k', {'e'}, 'e'},
        {'e', {'K'}, 'k'},
        {'k', {kit::K_RIGHT, kit::K_ENTER}, 'e'},
        {'e', {kit::K_LEFT, kit::K_ENTER}, 'k'},
        {'k', {kit::K_ESC, kit::K_ESC, kit::K_ENTER}, 'k'},  // Esc does not leave
        {'e', {kit::K_F10, 'k'}, 'k'},
        {'k', {'x', 'e'}, 'e'},
    };
    for (const Case& c : cases) {
        // Keys left over by a failed case would otherwise answer the next panel.
        kit::test::clear_keys();
        keys(c.script);
        EXPECT_EQ(kysy_KE(c.def, "a", "b", "c", "d"), c.answer) << c.def;
        // A panel that ended too early leaves keys behind: with 'x', 'e' the answer must come from
        // the second key, not the first.
        EXPECT_EQ(kit::test::keys_left(), 0);
    }
}

// A click on a button chooses it through its handler; a click anywhere else
// does nothing (the next key answers).
TEST_F(Panels, ButtonsTakeAClick)
{
    const int enter = kit::K_ENTER;
    auto click = kit::key_click;
    // In the cases that hit a button the default is another answer than the expected one, so a
    // click that merely closed the panel would be caught. They also have no Enter after them: the
    // click alone must end the panel.
    struct Case {
        bool kep;
        char def;
        std::initializer_list<int> script;
        char answer;
    } cases[] = {
        // kysy_KE: KYLLÄ at 15,23..29, EI at 15,40..43.
        {false, 'e', {click(15, 23)}, 'k'},
        {false, 'e', {click(15, 29)}, 'k'},
        {false, 'k', {click(15, 40)}, 'e'},
        {false, 'k', {click(15, 43)}, 'e'},
        {false, 'k', {click(15, 44), enter}, 'k'},  // beside EI
        {false, 'e', {click(15, 22), enter}, 'e'},  // beside KYLLÄ
        {false, 'k', {click(17, 20), enter}, 'k'},  // the hint
        {false, 'e', {click(8, 13), click(0, 0), enter}, 'e'},
        // kysy_KEP: KYLLÄ at 15,21..27, EI at 15,32..35, PERUUTA at 15,40..48.
        {true, 'e', {click(15, 21)}, 'k'},
        {true, 'k', {click(15, 35)}, 'e'},
        {true, 'k', {click(15, 40)}, 'c'},
        {true, 'k', {click(15, 48)}, 'c'},
        {true, 'k', {click(15, 30), enter}, 'k'},  // between EI and PERUUTA
        {true, 'e', {click(13, 25), enter}, 'e'},  // the question
        {true, 'k', {click(24, 5), enter}, 'k'},   // the status row
    };
    for (const Case& c : cases) {
        kit::test::clear_keys();
        keys(c.script);
        char answer = c.kep ? kysy_KEP(c.def, "") : kysy_KE(c.def, "a", "b", "c", "d");
        // Only the first key of the script is named in the failure text, and it is dereferenced,
        // so a script must not be empty.
        EXPECT_EQ(answer, c.answer) << (c.kep ? "kysy_KEP " : "kysy_KE ") << c.def << " "
                                    << kit::key_name(*c.script.begin());
        EXPECT_EQ(kit::test::keys_left(), 0);
    }
}

// The buttons' handlers: the answer's letter, and the panel ends with AC_EXIT.
TEST_F(Panels, ButtonHandlersEndThePanel)
{
    struct Case {
        kit::Hook handler;
        int key;
        char answer;
    } cases[] = {{kysy_KE_kylla, 'k', 'k'}, {kysy_KE_ei, 'e', 'e'}, {kysy_KE_peru, 'p', 'c'}};
    for (const Case& c : cases) {
        // A new form for each handler, so that an AC_EXIT set by the one before cannot make the
        // next one pass.
        kit::Form* f = kit::form_new({.name = "kysy", .row = 5, .col = 5, .height = 5, .width = 30});
        kit::form_add_button(f, "nappi", 1, 1, " Nappi ", c.handler);
        // The handler is called directly, without running the form. Its effect is read from the
        // form's next action, which must happen before form_free.
        EXPECT_EQ(c.handler(f), 1);
        EXPECT_EQ(kit::form_next_action(f), kit::AC_EXIT);
        kit::form_free(f);
    }
}

TEST_F(Panels, KeEscKeepsThePanelUp)
{
    // Both callbacks share this counter by reference. If Esc closed the panel, the second wait
    // would never come and the count would stay at 1.
    int waits = 0;
    auto shown = [&] {
        ++waits;
        EXPECT_TRUE(kit::test::find("Kysymys?"));
    };
    kit::test::at_wait(shown);
    key(kit::K_ESC);
    kit::test::at_wait(shown);
    key('e');
    EXPECT_EQ(kysy_KE('k', "Kysymys?", "", "", ""), 'e');
    EXPECT_EQ(waits, 2);
}

TEST_F(Panels, KepLayoutAndDefaultQuestion)
{
    kit::test::at_wait([&] {
        const std::string top = "\xda" + std::string(50, '\xc4') + "\xbf";
        EXPECT_EQ(cut(12, 9, 52), top);
        // An empty question is replaced by this default text. Its 21 characters leave 29 of the 50
        // cells free, 15 of them on the left.
        EXPECT_EQ(cut(13, 10, 50), pad(std::string(15, ' ') + "Talletetaanko tiedot?", 50));
        EXPECT_EQ(cut(15, 21, 7), " KYLL\x8e ");
        EXPECT_EQ(cut(15, 32, 4), " EI ");
        EXPECT_EQ(cut(15, 40, 9), " PERUUTA ");
        EXPECT_EQ(cut(17, 17, 36), "Valitse etukirjaimella, hiirell\x84 tai");
        EXPECT_EQ(cut(18, 20, 27), "nuolin\x84pp\x84imill\x84  <-- , -->");
        EXPECT_TRUE(highlighted(15, 22));
    });
    key(kit::K_ENTER);
    EXPECT_EQ(kysy_KEP('k', ""), 'k');
}

TEST_F(Panels, KepCutsAtFifty)
{
    kit::test::at_wait([&] {
        // The text may use columns 10 to 59; column 60 belongs to the frame and must survive a
        // question of 60 characters.
        EXPECT_EQ(cut(13, 10, 50), std::string(50, 'x'));
        EXPECT_EQ(cut(13, 60, 1), "\xb3");  // the 51st character has no room
    });
    key('e');
    EXPECT_EQ(kysy_KEP('k', std::string(60, 'x').c_str()), 'e');
}

TEST_F(Panels, KepAnswers)
{
    struct Case {
        char def;
        std::initializer_list<int> script;
        char answer;
    };
    // Unlike kysy_KE, this panel can be left with Esc, which counts as PERUUTA and gives 'c', the
    // same as the letter 'p'. F10 also ends it, with '?', so callers can meet a fourth value
    // besides 'k', 'e' and 'c'.
    const Case cases[] = {
        {'k', {kit::K_ENTER}, 'k'},
        {'e', {kit::K_ENTER}, 'e'},
        {'k', {kit::K_ESC}, 'c'},
        {'k', {'p'}, 'c'},
        {'k', {kit::K_RIGHT, kit::K_RIGHT, kit::K_ENTER}, 'c'},
        {'k', {kit::K_F10}, '?'},  // ended without a button
        {'e', {'k'}, 'k'},
    };
    for (const Case& c : cases) {
        kit::test::clear_keys();
        keys(c.script);
        EXPECT_EQ(kysy_KEP(c.def, "/Tallennetaanko?"), c.answer);
        EXPECT_EQ(kit::test::keys_left(), 0);
    }
}

TEST_F(Panels, StatusRowOfTheCallerComesBack)
{
    // The panel writes its own hint on the status row while it is up, so the caller's text has to
    // be put back afterwards.
    kit::status_set("oma tila");
    key('k');
    kysy_KE('k', "a", "", "", "");
    EXPECT_STREQ(kit::status_text(), "oma tila");
}

TEST_F(Panels, MessageWaitShowsSeventyNineCharacters)
{
    // Ten blocks of ten characters, each ending in its own digit, so a cut in the wrong place
    // shows up in the comparison.
    std::string hundred;
    for (int i = 0; i < 10; ++i)
        hundred += "abcdefghi" + std::to_string(i);
    std::string shown;
    kit::test::at_wait([&] { shown = kit::test::row(24); });
    key('x');
    // The result is 'k' although 'x' was pressed: the key only ends the wait and is not passed on.
    EXPECT_EQ(message_wait(hundred.c_str()), 'k');
    // 79 characters are shown and the 80th cell of the row stays blank.
    EXPECT_EQ(shown, hundred.substr(0, 79) + " ");
    EXPECT_FALSE(kit::error_is_shown());
}

TEST_F(Panels, BeepTimes)
{
    // Counted from the present value, so earlier beeps do not matter. Zero and negative counts
    // must sound nothing.
    int before = kit::test::beeps();
    beep_times(3);
    EXPECT_EQ(kit::test::beeps(), before + 3);
    beep_times(0);
    beep_times(-2);
    EXPECT_EQ(kit::test::beeps(), before + 3);
}

}  // namespace
