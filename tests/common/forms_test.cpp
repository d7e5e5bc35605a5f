// The choice-list validation and the form exit query on kit forms.
#include "common/choice.h"
#include "common/panels.h"
#include "common/views.h"

#include "kit/form.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using kit::test::key;

// Builds a form with one text field whose choice list is a section of a small memory file. The
// validation tests call VAL_clist on that field directly, and the exit query tests use the form
// around it.
class Forms : public ::testing::Test {
 protected:
    void SetUp() override
    {
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
        mf_ = kit::mf_create(8, 20);
        // Rows starting with "*" open a section, and the first word of the other rows is the code.
        // "10" is placed before "1" so that a match on the beginning alone would be caught.
        const char* rows[] = {"*OTHER",      "X muu",  "*KOODIT",
                              "10 kymmenen", "1 yksi", "KÄTE k\x84teinen"};
        for (int i = 0; i < 6; ++i)
            kit::mf_put_row(mf_, i, rows[i]);
        kit::FormDesc fs;
        fs.name = "test_fm";
        fs.row = 2;
        fs.col = 2;
        fs.height = 6;
        fs.width = 40;
        fs.border = kit::Border::Single;
        form_ = kit::form_new(fs);
        ASSERT_NE(form_, nullptr);
        std::memset(code_, 0, sizeof code_);
        kit::FieldDesc f;
        f.name = "koodi";
        f.row = 1;
        f.col = 1;
        // The field works on this buffer and not on a copy of its own making here, so code_ has to
        // live as long as the form.
        f.data = code_;
        f.type = kit::Type::Text;
        f.size = sizeof code_;
        f.clist = mf_;
        f.clist_section = "*KOODIT";
        field_ = kit::form_add_field(form_, f);
        ASSERT_NE(field_, nullptr);
    }
    void TearDown() override
    {
        // The form goes first because its field still refers to the memory file, and the headless
        // screen is stopped last.
        kit::form_free(form_);
        kit::mf_free(mf_);
        kit::test::stop();
    }
    kit::MemFile* mf_ = nullptr;
    kit::Form* form_ = nullptr;
    kit::Field* field_ = nullptr;
    char code_[11];
};

TEST_F(Forms, ValClistTable)
{
    struct Case {
        const char* text;
        int result;
        const char* trimmed;
    };
    // Result 1 accepts and 0 refuses with a note. Empty or blank text is accepted, so a field may
    // be left unfilled.
    const Case cases[] = {
        {"1", 1, "1"},  // "10 kymmenen" stands first and begins with "1"
        {"10", 1, "10"},
        {"1   ", 1, "1"},  // trailing blanks cut in place
        {"K\x8eTE", 1, "K\x8eTE"},
        {"", 1, ""},
        {"   ", 1, ""},
        {"2", 0, "2"},
        {"X", 0, "X"},  // a row of another section
    };
    for (const Case& c : cases) {
        // Takes away the note of the case before, so that the text compared below comes from this
        // call.
        kit::error_hide();
        // A writable copy is needed because VAL_clist cuts trailing blanks in the text it is
        // given.
        char text[16];
        std::strcpy(text, c.text);
        EXPECT_EQ(VAL_clist(text, field_, form_), c.result) << '"' << c.text << '"';
        EXPECT_STREQ(text, c.trimmed);
        if (c.result == 0) {
            std::string note =
                std::string("Tiedon arvo '") + c.trimmed + "' ei ole sallittu, F2=Valintalista";
            EXPECT_EQ(kit::error_text(), note);
        }
        // The search has to select a section to read it; with none selected before the call, none
        // may be left selected after it.
        EXPECT_EQ(kit::mf_current_section(mf_), nullptr);
    }
}

TEST_F(Forms, ValClistKeepsTheSelectionOfTheCaller)
{
    // Selects a section other than the field's own, so a validation that failed to restore it
    // would leave "*KOODIT" behind.
    ASSERT_EQ(kit::mf_select(mf_, "*OTHER"), 0);
    char text[] = "1";
    EXPECT_EQ(VAL_clist(text, field_, form_), 1);
    ASSERT_NE(kit::mf_current_section(mf_), nullptr);
    EXPECT_STREQ(kit::mf_current_section(mf_), "*OTHER");
}

TEST_F(Forms, ValClistMissingSection)
{
    kit::item_set_choice(field_, mf_, "*PUUTTUU");
    char text[] = "1";
    // A section that cannot be found gives -1, apart from the 0 of a refused value, and no note is
    // shown to the user.
    EXPECT_EQ(VAL_clist(text, field_, form_), -1);
    EXPECT_STREQ(kit::error_text(), "");
}

TEST_F(Forms, ExitQueryOnAChangedForm)
{
    struct Case {
        int key;
        int action;
    };
    const Case cases[] = {
        {'k', kit::AC_EXIT},
        {kit::K_ENTER, kit::AC_EXIT},  // the default is yes
        {'e', kit::AC_QUIT},
        {'p', kit::AC_SAMEITEM},
        {kit::K_ESC, kit::AC_SAMEITEM},  // Esc inside the question cancels
        {kit::K_F10, kit::AC_SAMEITEM},
    };
    for (const Case& c : cases) {
        // The flag and both key bindings are set anew for each case, because the query acts on
        // them and the form is shared by the whole loop.
        kit::form_set_changed(form_, true);
        kit::form_event_set(form_, kit::K_ESC, form_exit_query);
        kit::form_event_set(form_, kit::K_F10, form_exit_query);
        bool asked = false;
        kit::test::at_wait([&] { asked = kit::test::find("Talletetaanko tiedot?"); });
        key(c.key);
        // The return value is 1 whatever the answer; what the user chose is carried by the form's
        // next action.
        EXPECT_EQ(form_exit_query(form_), 1);
        EXPECT_TRUE(asked);
        EXPECT_EQ(kit::form_next_action(form_), c.action) << c.key;
        // Esc and F10 are also answers inside the question, so the form's own handlers must still
        // be in place when it closes.
        EXPECT_EQ(kit::form_event_get(form_, kit::K_ESC), form_exit_query);
        EXPECT_EQ(kit::form_event_get(form_, kit::K_F10), form_exit_query);
        // Clears the outcome, so that the next case cannot pass on the action left by this one.
        kit::form_set_next_action(form_, kit::AC_CONTINUE);
    }
}

TEST_F(Forms, ExitQueryOnAnUnchangedFormQuits)
{
    kit::form_set_changed(form_, false);
    // No key is queued: with nothing changed there is nothing to ask, and the form quits at once.
    EXPECT_EQ(form_exit_query(form_), 1);
    EXPECT_EQ(kit::form_next_action(form_), kit::AC_QUIT);
    EXPECT_EQ(kit::test::keys_left(), 0);
}

// Through the form processor: Esc and F10 bound to the query.
TEST_F(Forms, ExitQueryInARunningForm)
{
    struct Case {
        std::initializer_list<int> script;
        int result;
    };
    // Typing '1' makes the form changed, so the keys after it reach the question. In the last
    // script Esc asks, Esc cancels, F10 asks again and 'k' saves, which gives AC_EXIT.
    const Case cases[] = {
        {{kit::K_ESC}, kit::AC_QUIT},  // unchanged
        {{kit::K_F10}, kit::AC_QUIT},  // unchanged, F10 too
        {{'1', kit::K_F10, 'k'}, kit::AC_EXIT},
        {{'1', kit::K_ESC, 'e'}, kit::AC_QUIT},
        {{'1', kit::K_ESC, kit::K_ESC, kit::K_F10, 'k'}, kit::AC_EXIT},  // cancel stays in the form
    };
    for (const Case& c : cases) {
        // Empties the field, so the typed '1' is a change again after a case that left the same
        // value there.
        std::memset(code_, 0, sizeof code_);
        kit::test::clear_keys();
        kit::form_event_set(form_, kit::K_ESC, form_exit_query);
        kit::form_event_set(form_, kit::K_F10, form_exit_query);
        kit::test::keys(c.script);
        EXPECT_EQ(kit::form_run(form_), c.result);
        EXPECT_EQ(kit::test::keys_left(), 0);
    }
}

}  // namespace
