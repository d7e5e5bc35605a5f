// Regions whose row spans more than one screen line: every cell shown whole
// at its line, the cursor and scrolling by whole rows, and the load refusing
// a cell that would not fit.
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/kit/dlb_fixture.h"
#include "tests/kit/forms_fixture.h"
#include "kit/form_load.h"
#include "kit/layout.h"

#pragma pack(push, 2)
// Each text field is one byte longer than its column is wide, for the terminator: code[10] for
// width 9, note[61] for width 60. The price counts hundredths, so 100 shows as 1,00.
struct wide_row {
    char code[10];
    char name[41];
    char note[61];
    int32_t price;
};
struct wide_form_data {
    // Five rows against the three the region shows, so that moving down has to scroll.
    wide_row rows[5];
};
#pragma pack(pop)

TQ_LAYOUT(wide_row, TQ_TEXT(code), TQ_TEXT(name), TQ_TEXT(note), TQ_LONG(price));
// The names given here are the ones the form text uses in rows= and buf=, so renaming a field
// means changing both. The row's layout must come first because this one refers to it.
TQ_LAYOUT(wide_form_data, TQ_ROWS(rows, wide_row));

namespace {

using kf::FormTest;

const kit::NameEntry no_names[] = {{nullptr, {}}};

// Row: code, name and price on line 0, the note under them on line 1.
const char* k_lib = R"(library wide
form wide_fm at=0,0 size=9,80 border=single
  text 0 1 "Koodi     Nimi"
  region rivit_sr 1 1 rows=rows shown=3 lines=2
    column koodi 0 buf=code width=9
    column nimi 10 buf=name width=40
    column hinta 52 buf=price type=long pic="######@##"
    column huom 2 buf=note width=60 line=1
  end
end
)";

// Returns null if either the library text or the form is refused. The form writes its edits into
// *d, so the data must outlive the form.
kit::Form* load(const std::string& text, wide_form_data* d)
{
    auto lib = kf::library_of(text, "wide.dlb");
    if (!lib)
        return nullptr;
    return kit::load_form(lib.get(), "wide_fm", d, &wide_form_data_layout, no_names, nullptr);
}

// Row and column are screen positions counted from 0, not positions inside the window.
std::string cells(int r, int c, int n)
{
    return kit::test::row(r).substr(static_cast<size_t>(c), static_cast<size_t>(n));
}

// The keys and checks below are only queued; they run in that order once form_run starts waiting
// for input. The lambdas capture locals by reference, so these must stay alive until then.
TEST_F(FormTest, TwoLineRowsShowEveryCellWholeAtItsLine)
{
    wide_form_data d{};
    for (int i = 0; i < 5; ++i) {
        std::snprintf(d.rows[i].code, sizeof d.rows[i].code, "K%d", i);
        // Pads to 39 and puts the row number in the 40th place, so a cell cut short by even one
        // character loses its number and fails. The note does the same with 59 and 60.
        std::snprintf(d.rows[i].name, sizeof d.rows[i].name, "%-39s%d", "Nimi", i);
        std::snprintf(d.rows[i].note, sizeof d.rows[i].note, "%-59s%d", "Huom", i);
        d.rows[i].price = 100 * (i + 1);
    }
    kit::Form* f = load(k_lib, &d);
    ASSERT_TRUE(f) << kit::library_error();
    kit::Field* sr = kit::form_item(f, "rivit_sr");

    // Window interior starts at screen 1,1; the region at interior 1,1.
    auto row_at = [](int shown_row, int line) { return 2 + shown_row * 2 + line; };
    kit::test::at_wait([&] {
        for (int r = 0; r < 3; ++r) {
            char code[4], price[16];
            std::snprintf(code, sizeof code, "K%d", r);
            std::snprintf(price, sizeof price, "     %d,00", r + 1);
            EXPECT_EQ(cells(row_at(r, 0), 2, 2), code);
            // Screen column 12 is the cell's own 10 plus one for the border and one for the
            // region's offset.
            EXPECT_EQ(cells(row_at(r, 0), 12, 40), std::string(d.rows[r].name));
            EXPECT_EQ(cells(row_at(r, 0), 54, 9), price);
            EXPECT_EQ(cells(row_at(r, 1), 4, 60), std::string(d.rows[r].note));
        }
        int cr = 0, cc = 0;
        kit::test::cursor_pos(&cr, &cc);
        EXPECT_EQ(cr, row_at(0, 0));
        EXPECT_EQ(cc, 2);
    });
    // Tab goes along the row in column order, to the note on line 1.
    kit::test::keys({kit::K_TAB, kit::K_TAB, kit::K_TAB});
    kit::test::at_wait([&] {
        EXPECT_STREQ(kit::item_name(kit::form_current_cell(f)), "huom");
        int cr = 0, cc = 0;
        kit::test::cursor_pos(&cr, &cc);
        EXPECT_EQ(cr, row_at(0, 1));
        EXPECT_EQ(cc, 4);
    });
    // The old note filled all 60 places, yet only the new text is left at the end, so typing into
    // a freshly entered cell replaces its contents.
    kit::test::type("Uusi huomautus");
    // Down three rows: the region scrolls by one whole row (two lines).
    kit::test::keys({kit::K_DOWN, kit::K_DOWN, kit::K_DOWN});
    kit::test::at_wait([&] {
        EXPECT_EQ(kit::region_current_row(sr), 3);
        // With row 3 current and three rows shown, the first shown is 1. The cursor stays in the
        // note column, on screen row 2 + 2 * 2 + 1 = 7.
        EXPECT_EQ(kit::region_first_shown(sr), 1);
        EXPECT_EQ(cells(row_at(0, 0), 2, 2), "K1");
        EXPECT_EQ(cells(row_at(2, 0), 2, 2), "K3");
        EXPECT_EQ(cells(row_at(2, 1), 4, 8), "Huom    ");
        int cr = 0, cc = 0;
        kit::test::cursor_pos(&cr, &cc);
        EXPECT_EQ(cr, row_at(2, 1));
    });
    // Must be queued before form_run, which would otherwise have no key to end it.
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
    EXPECT_STREQ(d.rows[0].note, "Uusi huomautus");
    EXPECT_EQ(kit::test::keys_left(), 0);
    kit::form_free(f);
}

TEST_F(FormTest, CellThatWouldNotFitRefusesTheLoad)
{
    struct Case {
        const char* from;
        const char* to;
        const char* want;
    } cases[] = {
        {"note width=60 line=1", "note width=60 line=2",
         "wide.dlb:8: column huom: line 2 outside the region's 2"},
        {"column huom 2", "column huom 20",
         "wide.dlb:8: column huom ends at 81, the form is 78 wide"},
        {"shown=3 lines=2", "shown=3", "wide.dlb:8: column huom: line 1 outside the region's 1"},
    };
    for (const Case& c : cases) {
        std::string text = k_lib;
        text.replace(text.find(c.from), std::strlen(c.from), c.to);
        wide_form_data d{};
        // Clears what the previous case left, so the error checked below comes from this load.
        kit::reset_error();
        EXPECT_EQ(load(text, &d), nullptr) << c.to;
        EXPECT_EQ(kit::error(), kit::KE_BINDING) << c.to;
        EXPECT_EQ(kit::library_error(), c.want);
    }
}

}  // namespace
