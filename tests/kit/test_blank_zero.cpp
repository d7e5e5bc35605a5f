// Numbers that show blanks for 0 (opt=blankzero / OPT_BLANKZERO): empty rows
// look empty, the cell under the cursor shows its value, typing and storing
// are as without the option.
#include <cstring>
#include <memory>

#include "tests/kit/dlb_fixture.h"
#include "tests/kit/forms_fixture.h"
#include "kit/dlb.h"
#include "kit/form_load.h"
#include "kit/layout.h"

#pragma pack(push, 2)
struct bz_row {
    char code[6];
    int32_t qty;
    int32_t price;
    int32_t total;
};
struct bz_data {
    int32_t typed;  // same picture, no option: shows its 0
    int16_t copies;
    bz_row rows[3];
};
#pragma pack(pop)

TQ_LAYOUT(bz_row, TQ_TEXT(code), TQ_LONG(qty), TQ_LONG(price), TQ_LONG(total));
TQ_LAYOUT(bz_data, TQ_LONG(typed), TQ_SHORT(copies), TQ_ROWS(rows, bz_row));

namespace {

using kf::FormTest;

// Screen columns: typed 0-6, copies 8-9, the rows from screen row 2 with
// code 0-4, qty 6-10, price 12-18, total 20-26.
const char* k_lib = R"(library bz
form bz_fm at=0,0 size=8,40 start=sr
  field typed 0 0 buf=typed type=long pic="####@##"
  field copies 0 8 buf=copies type=short pic="##" opt=blankzero
  region sr 2 0 rows=rows shown=3
    column code 0 buf=code width=5
    column qty 6 buf=qty type=long pic="#####" opt=blankzero
    column price 12 buf=price type=long pic="####@##" opt=blankzero
    column total 20 buf=total type=long pic="####@##" opt=display,skip,blankzero
  end
end
)";

kf::LibPtr lib_of(const std::string& text)
{
    return kf::library_of(text, "bz.dlb");
}

std::string cells(int screen_row)
{
    return kit::test::row(screen_row).substr(0, 27);
}

TEST_F(FormTest, BlankZeroCellsAreEmptyUntilEntered)
{
    auto lib = lib_of(k_lib);
    bz_data d{};
    std::strcpy(d.rows[0].code, "1001");
    d.rows[0].qty = 2;
    d.rows[0].price = 150;
    d.rows[0].total = 300;
    d.rows[1].total = -5;  // a non-zero value shows as before, negative too
    kit::Form* f = kit::load_form(lib.get(), "bz_fm", &d, &bz_data_layout, nullptr, nullptr);
    ASSERT_TRUE(f) << kit::library_error();
    kit::Field* sr = kit::form_item(f, "sr");
    kit::form_show(f);
    EXPECT_EQ(kit::test::row(0).substr(0, 10), "   0,00   ");
    EXPECT_EQ(cells(2), "1001      2    1,50    3,00");
    EXPECT_EQ(cells(3), "                      -0,05");
    EXPECT_EQ(cells(4), "                           ");
    // What the value functions give is the value, not the blanks.
    char out[16];
    kit::region_cell_text(sr, 2, 2, out, sizeof out);
    EXPECT_STREQ(out, "0,00");

    kit::test::keys({kit::K_DOWN, kit::K_TAB});  // the second row's quantity
    kit::test::at_wait([] {
        EXPECT_EQ(cells(3), "      0               -0,05") << "the entered cell shows its value";
    });
    kit::test::type("3");
    kit::test::key(kit::K_TAB);
    kit::test::at_wait([] { EXPECT_EQ(cells(3), "          3 0,00      -0,05"); });
    kit::test::key(kit::K_TAB);  // price left at 0: blank again; the third row's code
    kit::test::at_wait([] { EXPECT_EQ(cells(3), "          3           -0,05"); });
    kit::test::key(kit::K_TAB);
    kit::test::at_wait([] { EXPECT_EQ(cells(4).substr(0, 11), "      0    "); });
    kit::test::type(" ");  // typed blanks are 0, as without the option
    kit::test::key(kit::K_SHIFT_TAB);
    kit::test::at_wait([] { EXPECT_EQ(cells(4), "                           "); });
    kit::test::keys({kit::K_UP, kit::K_TAB, kit::K_TAB});  // the second row's price
    kit::test::type("12,5");
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_process(f), kit::AC_EXIT);
    EXPECT_EQ(+d.rows[1].qty, 3);
    EXPECT_EQ(+d.rows[1].price, 1250);
    EXPECT_EQ(+d.rows[2].qty, 0);
    kit::form_redraw(f);
    EXPECT_EQ(cells(3), "          3   12,50   -0,05");

    // A cell can have the option switched off (and the field on) at run time.
    kit::region_cell_set_option(sr, 2, 1, kit::OPT_BLANKZERO, false);
    kit::item_set_option(kit::form_item(f, "typed"), kit::OPT_BLANKZERO, true);
    EXPECT_EQ(cells(4), "          0                ");
    EXPECT_EQ(kit::test::row(0).substr(0, 7), "       ");
    kit::form_free(f);
}

TEST_F(FormTest, BlankZeroInFormsBuiltInCode)
{
    int16_t count = 0;
    double rate = 0.004;  // shows as 0,00: blank
    double other = 1.5;
    kit::Form* f = kit::form_new({.name = "c", .row = 0, .col = 0, .height = 5, .width = 30});
    kit::form_add_field(
        f, kf::field_desc("count", 0, 0, &count, kit::Type::Short, 2, "####", kit::OPT_BLANKZERO));
    kit::form_add_field(
        f, kf::field_desc("rate", 1, 0, &rate, kit::Type::Double, 8, "##@##", kit::OPT_BLANKZERO));
    kit::form_add_field(f, kf::field_desc("other", 2, 0, &other, kit::Type::Double, 8, "##@##",
                                          kit::OPT_BLANKZERO));
    kit::form_show(f);
    EXPECT_EQ(kit::test::row(0).substr(0, 4), "    ");
    EXPECT_EQ(kit::test::row(1).substr(0, 5), "     ");
    EXPECT_EQ(kit::test::row(2).substr(0, 5), " 1,50");
    kit::test::at_wait([] { EXPECT_EQ(kit::test::row(0).substr(0, 4), "0   "); });
    kit::test::type("-7");
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_process(f), kit::AC_EXIT);
    EXPECT_EQ(count, -7);
    kit::form_redraw(f);
    EXPECT_EQ(kit::test::row(0).substr(0, 4), "  -7");
    kit::form_put_long(f, "count", 0);
    EXPECT_EQ(kit::test::row(0).substr(0, 4), "    ");
    kit::form_free(f);
}

TEST_F(FormTest, BlankZeroOnlyOnNumbers)
{
    const char* text = R"(form bz_fm at=0,0 size=8,40
  region sr 2 0 rows=rows shown=3
    column code 0 buf=code width=5 opt=blankzero
  end
end
)";
    auto lib = lib_of(text);
    bz_data d{};
    EXPECT_EQ(kit::load_form(lib.get(), "bz_fm", &d, &bz_data_layout, nullptr, nullptr), nullptr);
    EXPECT_EQ(kit::error(), kit::KE_BINDING);
    EXPECT_EQ(kit::library_error(), "bz.dlb:3: item code: blankzero needs a number type, not text");
    std::string err;
    const char* bad = "form f at=0,0 size=3,10\n  field x 0 0 buf=x opt=blank\nend\n";
    EXPECT_EQ(kit::library_parse(bad, std::strlen(bad), "bz.dlb", &err), nullptr);
    EXPECT_EQ(err, "bz.dlb:2: unknown value 'blank' in opt");
}

}  // namespace
