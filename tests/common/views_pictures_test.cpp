/*
 * Checks how dates and amounts are turned into text and back by pictures, and what the kit is set
 * up with at start. Dates are numbers such as 19960305 and amounts are counted in hundredths. The
 * picture tests set the global national settings themselves and reset them afterwards, while the
 * last two tests need a headless screen followed by views_init and must stop it again.
 */
#include "common/views.h"

#include "kit/headless.h"
#include "kit/menu.h"
#include "kit/picture.h"
#include "kit/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class Pictures : public ::testing::Test {
 protected:
    // The national settings are global, so they are reset first and then set to known values,
    // whatever ran before.
    void SetUp() override
    {
        kit::national_reset();
        kit::set_date_picture("DD.MM.YYYY");
        kit::set_decimal_char(',');
        kit::set_thousands_char('.');
    }
    void TearDown() override { kit::national_reset(); }
};

TEST_F(Pictures, LongToDate)
{
    struct Case {
        int32_t date;
        const char* picture;
        const char* text;
    };
    const Case cases[] = {
        {19960305, "DD.MM.YYYY", "05.03.1996"},
        {20001231, "DD.MM.YYYY", "31.12.2000"},
        {20001231, "DD.MM.YY", "31.12.00"},
        {19960305, nullptr, "05.03.1996"},  // the national picture
    };
    for (const Case& c : cases) {
        char out[32];
        EXPECT_NE(long_to_date(out, c.date, c.picture), 0) << c.date;
        EXPECT_STREQ(out, c.text);
    }
}

TEST_F(Pictures, LongToDateEmptyForZeroAndNegative)
{
    char zero[32], minus[32], empty[32];
    long_to_date(zero, 0, "DD.MM.YYYY");
    long_to_date(minus, -1, "DD.MM.YYYY");
    // The expected text comes from the kit's own formatting of date 0, so the test does not depend
    // on how an empty date looks.
    kit::format_date(empty, sizeof empty, 0, "DD.MM.YYYY");
    EXPECT_STREQ(zero, empty);
    EXPECT_STREQ(minus, empty);
    EXPECT_TRUE(kit::date_text_empty(zero, "DD.MM.YYYY"));
}

TEST_F(Pictures, DateToLong)
{
    struct Case {
        const char* text;
        int ok;
        int32_t value;
    };
    // 1996 is a leap year and 1997 is not, so 29 February is valid only in the first.
    const Case cases[] = {
        {"05.03.1996", 1, 19960305}, {"29.02.1996", 1, 19960229},
        {"31.12.2099", 1, 20991231}, {"29.02.1997", 0, -1},
        {"31.02.1996", 0, -1},       {"00.03.1996", 0, -1},
        {"05.00.1996", 0, -1},       {"32.01.1996", 0, -1},
        {"ab.cd.efgh", 0, -1},       {"", 0, -1},
    };
    for (const Case& c : cases) {
        // Preset to a value no case expects, so the -1 after a bad date proves that the function
        // writes it and does not leave the target alone.
        int32_t v = 12345;
        EXPECT_EQ(date_to_long(c.text, &v, "DD.MM.YYYY"), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST_F(Pictures, FormatAmount)
{
    struct Case {
        int32_t amount;
        const char* picture;
        int ok;
        const char* text;
    };
    // A result is as wide as its picture, filled with blanks on the left. The amount -123456789
    // would need the 13 characters of -1.234.567,89 where the picture has 12, so the call fails
    // and the picture itself is returned as the text.
    const Case cases[] = {
        {12345, "#.###.###@##", 1, "      123,45"},
        {123456789, "#.###.###@##", 1, "1.234.567,89"},
        {999999999, "#.###.###@##", 1, "9.999.999,99"},
        {1234567, "#######@##", 1, "  12345,67"},    // no '.': no grouping
        {12345, "#.###.###@--", 1, "      123,45"},  // decimals kept
        {12300, "#.###.###@--", 1, "      123,- "},  // whole markka
        {1230000, "#.###.###@--", 1, "   12.300,- "},
        {-12345, "#.###.###@##", 1, "     -123,45"},  // sign before the first digit
        {-1234567, "#.###.###@##", 1, "  -12.345,67"},
        {-12300, "#.###@--", 1, " -123,- "},
        {-123456789, "#.###.###@##", 0, "#.###.###@##"},  // the sign does not fit
        {12345, "###@##", 1, "123,45"},
        {123456, "###@##", 0, "###@##"},  // too wide
        {12345, "XXXXXX", 0, "XXXXXX"},   // not a money picture
    };
    for (const Case& c : cases) {
        char out[64];
        // Filled with 'z' so that a missing terminator shows up as extra letters; the NUL in the
        // last place keeps the comparison inside the buffer.
        std::memset(out, 'z', sizeof out);
        out[63] = '\0';
        EXPECT_EQ(format_amount(out, c.amount, c.picture) != 0, c.ok != 0)
            << c.amount << " " << c.picture;
        EXPECT_STREQ(out, c.text) << c.amount << " " << c.picture;
    }
}

// Sums over many records go beyond 32 bits and keep the same rules.
TEST_F(Pictures, FormatAmountOfASum)
{
    struct Case {
        int64_t amount;
        const char* picture;
        int ok;
        const char* text;
    };
    // The low 32 bits of -4294967296 are all zero, so an amount cut to 32 bits anywhere on the way
    // would print as nothing but zero.
    const Case cases[] = {
        {5000000000LL, "##.###.###.###@##", 1, "    50.000.000,00"},
        {-4294967296LL, "##.###.###.###@##", 1, "   -42.949.672,96"},
        {5000000000LL, "#.###.###@##", 0, "#.###.###@##"},  // does not fit
        {12300, "#.###@--", 1, "  123,- "},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(format_amount(out, c.amount, c.picture) != 0, c.ok != 0) << c.amount;
        EXPECT_STREQ(out, c.text) << c.amount << " " << c.picture;
    }
}

TEST_F(Pictures, FormatAmountUsesTheNationalDecimalChar)
{
    kit::set_decimal_char('.');
    char out[32];
    // The '@' in the picture is only the place of the decimal character; what is printed there
    // follows the national setting.
    format_amount(out, 12345, "#####@##");
    EXPECT_STREQ(out, "  123.45");
}

TEST(Menu, ExitmenuActEndsTheMenuProcessorFromASubmenu)
{
    kit::test::start_headless(25, 80, set_type_alignment);
    views_init();
    kit::Menu* top = kit::menu_new("mn70", kit::MenuKind::Bar, 0, 0);
    kit::Menu* sub = kit::menu_new("sub", kit::MenuKind::Popup, 1, 0);
    kit::menu_add_item(sub, "Lopetus", exitmenu_act);
    kit::menu_add_submenu(top, "Valikko", sub);
    // The first Enter opens the submenu and the second chooses Lopetus. The -2 must come back from
    // the top menu's run, not merely close the submenu.
    kit::test::keys({kit::K_ENTER, kit::K_ENTER});
    EXPECT_EQ(kit::menu_run(top), -2);
    EXPECT_EQ(kit::test::keys_left(), 0);
    kit::menu_free(top);
    kit::test::stop();
}

TEST(NationalSettings, AfterKitStart)
{
    kit::test::start_headless(25, 80, set_type_alignment);
    views_init();
    const kit::National& n = kit::national();
    EXPECT_STREQ(n.date_picture, "DD.MM.YYYY");
    EXPECT_STREQ(n.time_picture, "HH:MM");
    EXPECT_EQ(n.decimal_char, ',');
    EXPECT_EQ(n.thousands_char, '.');
    EXPECT_EQ(n.yes_letter, 'k');
    EXPECT_EQ(n.no_letter, 'e');
    EXPECT_EQ(kit::config().tab_width, 9);
    EXPECT_STREQ(kit::config().mf_chars, "*,kec");
    kit::message_show("viesti", false);
    EXPECT_TRUE(kit::test::find("viesti", nullptr, nullptr));
    // Starts at -1, which is no row, so a failed search cannot pass for the expected one.
    int r = -1;
    kit::test::find("viesti", &r);
    EXPECT_EQ(r, 23);  // the second-last row
    EXPECT_STREQ(kit::validation_text(22), "On jo olemassa");
    EXPECT_STREQ(kit::general_text(2), "Ei ohjeita saatavilla");
    // rfind with position 0 can match only at the start, so this tests the beginning of the text
    // and leaves the rest free.
    EXPECT_EQ(std::string(kit::general_text(kit::TXT_SHRUNK)).rfind("Pääte on liian pieni", 0), 0u);
    EXPECT_EQ(kit::config().attrs[24].colour, 0x4f);
    EXPECT_EQ(kit::config().attrs[27].colour, 0x00);
    EXPECT_EQ(kit::config().type_alignment[4], 2);  // longs on even offsets
    kit::test::stop();
}

}  // namespace
