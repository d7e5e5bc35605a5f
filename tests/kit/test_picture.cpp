/*
 * Drives kit's picture functions both ways, from stored integers to text and back, and checks
 * refusals as closely as successes. Dates travel as year-month-day integers, so 5 March 1996 is
 * 19960305; times as 815 or 81502; amounts as whole counts of the picture's last decimal. The
 * conversions read shared national settings, which the fixture replaces before each test and
 * resets afterwards. Two helpers turn a formatter's success flag and buffer into one string, so
 * that a table can list text and failure side by side.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/picture.h"

namespace {

// The settings outlive a single test, so they are reset on the way in as well as out. A test that
// changes them again, as the one for the defaults does, cannot affect the next.
struct Finnish : ::testing::Test {
    void SetUp() override
    {
        kit::national_reset();
        // This is the picture used when a caller passes null: fmt_date(19960305) then gives
        // 05.03.1996.
        kit::set_date_picture("DD.MM.YYYY");
        kit::set_time_picture("HH:MM");
        // These characters affect the output, not the way number pictures are written. A picture
        // keeps '@' for the decimal point and '.' for grouping whatever is set here.
        kit::set_decimal_char(',');
        kit::set_thousands_char('.');
        kit::set_yes_no_letters('k', 'e');
    }
    void TearDown() override { kit::national_reset(); }
};

// The buffer is read only after success; the returned string is a copy, so it outlives the local
// array.
std::string fmt_date(int32_t d, const char* pic = nullptr)
{
    char out[32];
    if (!kit::format_date(out, sizeof out, d, pic))
        return "<fail>";
    return out;
}

// The value has no decimal point of its own: 12345 prints as 123,45 with two decimals in the
// picture and as 12345 with none.
std::string fmt_num(int64_t v, const char* pic)
{
    char out[64];
    if (!kit::format_number(out, sizeof out, v, pic))
        return "<fail>";
    return out;
}

TEST_F(Finnish, DateFormatting)
{
    EXPECT_EQ(fmt_date(19960305), "05.03.1996");
    // Zero and negative dates format as zeros instead of failing. The parser refuses that same
    // text, so an empty date does not survive a round trip.
    EXPECT_EQ(fmt_date(0), "00.00.0000");
    EXPECT_EQ(fmt_date(-1), "00.00.0000");
    EXPECT_EQ(fmt_date(19960305, "DD.MM.YY"), "05.03.96");
    EXPECT_EQ(fmt_date(19960305, "YYYYMMDD"), "19960305");
    EXPECT_EQ(fmt_date(19960305, "MM/YYYY"), "03/1996");
    char tiny[5];
    // Ten characters and the terminator need 11 bytes, and the buffer has 5.
    EXPECT_FALSE(kit::format_date(tiny, sizeof tiny, 19960305, "DD.MM.YYYY"));
    // Four characters and the terminator would fit in 5 bytes, so this refusal is due to the
    // picture, which has no date places.
    EXPECT_FALSE(kit::format_date(tiny, sizeof tiny, 19960305, "####"));
}

TEST_F(Finnish, DateParsingTable)
{
    // The -1 in want serves twice: parse_date must return false, and it must also store -1 in the
    // result. Two-digit years get their century from the parser, 96 becoming 1996 and 04 becoming
    // 2004.
    struct Case {
        const char* text;
        const char* pic;
        int32_t want;  // -1: refused
    } cases[] = {
        {"05.03.1996", "DD.MM.YYYY", 19960305},
        {"29.02.1996", "DD.MM.YYYY", 19960229},  // leap year
        {"29.02.1995", "DD.MM.YYYY", -1},        // not a leap year
        {"29.02.2000", "DD.MM.YYYY", 20000229},  // divisible by 400
        {"29.02.1900", "DD.MM.YYYY", -1},        // divisible by 100
        {"31.02.1996", "DD.MM.YYYY", -1},
        {"31.04.1996", "DD.MM.YYYY", -1},
        {"31.12.1996", "DD.MM.YYYY", 19961231},
        {"00.03.1996", "DD.MM.YYYY", -1},  // day 0
        {"05.00.1996", "DD.MM.YYYY", -1},  // month 0
        {"00.00.0000", "DD.MM.YYYY", -1},  // the empty date is no date
        {"05.13.1996", "DD.MM.YYYY", -1},
        {"5.03.1996", "DD.MM.YYYY", -1},         // places do not line up
        {" 5.03.1996", "DD.MM.YYYY", 19960305},  // a leading blank in a run
        {"05-03-1996", "DD.MM.YYYY", -1},        // wrong literal
        {"05.03.19x6", "DD.MM.YYYY", -1},
        {"", "DD.MM.YYYY", -1},
        {"05.03.1996  ", "DD.MM.YYYY", 19960305},  // trailing blanks
        {"05.03.1996x", "DD.MM.YYYY", -1},
        {"19960305", "YYYYMMDD", 19960305},
        {"05.03.96", "DD.MM.YY", 19960305},
        {"05.03.04", "DD.MM.YY", 20040305},
    };
    for (const Case& c : cases) {
        // No row expects 12345, so a parse that leaves the result untouched fails the comparison
        // below.
        int32_t out = 12345;
        bool ok = kit::parse_date(c.text, c.pic, &out);
        EXPECT_EQ(ok, c.want != -1) << c.text;
        EXPECT_EQ(out, c.want) << c.text;
    }
}

// Depends on parse_date refusing days the month does not have. For February 1997 it turns down 31,
// 30 and 29, and 28 is the first accepted.
TEST_F(Finnish, LastDayOfMonthByCountingDown)
{
    // The report dialog finds a month's last day by trying 31 downwards.
    auto last_day = [](int y, int m) {
        for (int d = 31; d > 0; --d) {
            char t[16];
            // The zero padding matters, since the parser wants each digit in its own place and
            // refuses "5.03.1996".
            std::snprintf(t, sizeof t, "%02d.%02d.%04d", d, m, y);
            int32_t v;
            if (kit::parse_date(t, "DD.MM.YYYY", &v))
                return d;
        }
        return 0;
    };
    EXPECT_EQ(last_day(1996, 2), 29);
    EXPECT_EQ(last_day(1997, 2), 28);
    EXPECT_EQ(last_day(1996, 4), 30);
    EXPECT_EQ(last_day(1996, 12), 31);
}

// Day and month decide emptiness: a filled year alone still counts as empty. A text with a day but
// month 00 is not empty, although parse_date would refuse it as a date.
TEST_F(Finnish, EmptyDateText)
{
    EXPECT_TRUE(kit::date_text_empty("00.00.1996"));
    EXPECT_TRUE(kit::date_text_empty("          "));
    EXPECT_TRUE(kit::date_text_empty(""));
    EXPECT_FALSE(kit::date_text_empty("01.00.1996"));
    EXPECT_FALSE(kit::date_text_empty("05.03.1996"));
}

TEST_F(Finnish, TimeFormatAndParse)
{
    char out[16];
    // The null picture falls back on the fixture's HH:MM. The integer does not say whether it
    // holds seconds, so the picture must match how the value was made.
    ASSERT_TRUE(kit::format_time(out, sizeof out, 815, nullptr));
    EXPECT_STREQ(out, "08:15");
    ASSERT_TRUE(kit::format_time(out, sizeof out, 81502, "HH:MM:SS"));
    EXPECT_STREQ(out, "08:15:02");
    ASSERT_TRUE(kit::format_time(out, sizeof out, 2359, "HHMM"));
    EXPECT_STREQ(out, "2359");
    int32_t v;
    EXPECT_TRUE(kit::parse_time("08:15", "HH:MM", &v));
    EXPECT_EQ(v, 815);
    EXPECT_TRUE(kit::parse_time("23:59:59", "HH:MM:SS", &v));
    EXPECT_EQ(v, 235959);
    EXPECT_FALSE(kit::parse_time("24:00", "HH:MM", &v));
    EXPECT_FALSE(kit::parse_time("12:60", "HH:MM", &v));
    EXPECT_FALSE(kit::parse_time("12.30", "HH:MM", &v));
    // The last successful parse left 235959 here, so -1 shows that a refusal overwrites the
    // result.
    EXPECT_EQ(v, -1);
}

TEST_F(Finnish, MoneyFormattingTable)
{
    // The result is exactly as wide as the picture, padded with blanks on the left, and the sign
    // uses one of those places. In the 7 places of "####@##", -99999 becomes "-999,99" and just
    // fits, while -999999 would need 8 and fails. Group marks print only between digits, so 99999
    // shows none.
    struct Case {
        int64_t v;
        const char* pic;
        const char* want;
    } cases[] = {
        {12345, "#####@##", "  123,45"},
        {5, "#####@##", "    0,05"},
        {0, "#####@##", "    0,00"},
        {-12345, "#####@##", " -123,45"},
        {-5, "####@##", "  -0,05"},
        {-99999, "####@##", "-999,99"},  // sign just fits
        {-999999, "####@##", "<fail>"},  // sign does not fit
        {9999999, "####@##", "<fail>"},  // too wide
        {999999, "####@##", "9999,99"},
        {123456789, "#.###.###@##", "1.234.567,89"},
        {999999999, "#.###.###@##", "9.999.999,99"},
        {1000000000, "#.###.###@##", "<fail>"},
        {-123456789, "#.###.###@##", "<fail>"},  // '-' needs a 13th place
        {-12345678, "#.###.###@##", " -123.456,78"},
        {100000, "#.###.###@##", "    1.000,00"},
        {99999, "#.###.###@##", "      999,99"},
        {123456789, "##.###.###@##", " 1.234.567,89"},
        {123456, "######", "123456"},
        {0, "######", "     0"},
        {7, "9", "7"},
        {12, "9", "<fail>"},
        {1, "abc", "<fail>"},
        {1, "", "<fail>"},
        {1, "##@", "<fail>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmt_num(c.v, c.pic), c.want) << c.v << " " << c.pic;
}

// The flag adds group marks to a picture that has none, using up leading blanks. The width stays
// at 13: one blank before the 12 characters of 1.234.567,89, or three before the ungrouped 10.
TEST_F(Finnish, GroupingOnRequest)
{
    char out[32];
    ASSERT_TRUE(kit::format_number_ex(out, sizeof out, 123456789, "##########@##", true));
    EXPECT_STREQ(out, " 1.234.567,89");
    ASSERT_TRUE(kit::format_number_ex(out, sizeof out, 123456789, "##########@##", false));
    EXPECT_STREQ(out, "   1234567,89");
}

TEST_F(Finnish, NumberParsingTable)
{
    // Missing decimals are filled in, so "12,3" with two decimals becomes 1230. A '.' groups
    // digits when the picture has group marks, so "1.234" under "#.###" is 1234. The sign takes
    // one of the places before the decimals: "-9999" fills all five, and "-99999" is refused.
    struct Case {
        const char* text;
        const char* pic;
        int err;
        int64_t want;
    } cases[] = {
        {"12,3", "#####@##", 0, 1230},
        {"12,34", "#####@##", 0, 1234},
        {"12.3", "#####@##", 0, 1230},  // a lone '.' is the decimal point
        {"12", "#####@##", 0, 1200},
        {"", "#####@##", 0, 0},
        {"   ", "#####@##", 0, 0},
        {"  -12,50 ", "#####@##", 0, -1250},
        {"+7", "#####@##", 0, 700},
        {"1.234,56", "#.###@##", 0, 123456},
        {"1.234.567,89", "#.###.###@##", 0, 123456789},
        {"12,345", "#####@##", 18, 0},  // too many decimals
        {"1,2,3", "#####@##", 5, 0},
        {"--1", "#####@##", 6, 0},
        {"1-", "#####@##", 17, 0},
        {"1 2", "#####@##", 8, 0},
        {"123456", "#####@##", 19, 0},  // does not fit the picture
        {"-99999", "#####@##", 19, 0},  // the sign does not fit
        {"-9999", "#####@##", 0, -999900},
        {"12,5", "######", 10, 0},  // no decimals in the picture
        {"123", "######", 0, 123},
        {"1.234", "#.###", 0, 1234},
        {"x", "######", 12, 0},
    };
    for (const Case& c : cases) {
        int64_t v = -777;
        int err = kit::parse_number(c.text, c.pic, &v);
        EXPECT_EQ(err, c.err) << c.text << " " << c.pic;
        // The want column of a refused row is not compared; only the error number counts there.
        if (c.err == 0) {
            EXPECT_EQ(v, c.want) << c.text << " " << c.pic;
        }
    }
}

TEST_F(Finnish, ParseThenFormatRoundTrip)
{
    const char* pic = "#.###.###@##";
    // The values fit the picture's 12 places: 999999999 fills them as 9.999.999,99. Smaller ones
    // come out with leading blanks, which the parser must skip.
    for (int64_t v : {0LL, 1LL, 99LL, 100LL, 123456LL, 999999999LL, -99999999LL}) {
        char out[32];
        ASSERT_TRUE(kit::format_number(out, sizeof out, v, pic)) << v;
        int64_t back = 0;
        EXPECT_EQ(kit::parse_number(out, pic, &back), 0) << out;
        EXPECT_EQ(back, v) << out;
    }
}

TEST_F(Finnish, KitDefaultsAreEnglish)
{
    // Undoes the fixture's settings inside the test. The same picture marks now print as English
    // ones, '.' as a comma and '@' as a point.
    kit::national_reset();
    EXPECT_STREQ(kit::national().date_picture, "DD.MM.YY");
    EXPECT_STREQ(kit::national().time_picture, "HH:MM:SS");
    EXPECT_EQ(fmt_num(123456, "#.###@##"), "1,234.56");
    EXPECT_EQ(fmt_date(19960305), "05.03.96");
}

TEST_F(Finnish, TextPictures)
{
    const char* pic = "999-999-999";
    EXPECT_TRUE(kit::text_pic_is_input(pic, 0));
    // Places count from 0: place 3 is the first dash, and 11 is one past the picture's last
    // character.
    EXPECT_FALSE(kit::text_pic_is_input(pic, 3));
    EXPECT_FALSE(kit::text_pic_is_input(pic, 11));
    // The result is the character to store, which may differ from the one typed, or -1 for a
    // refusal.
    EXPECT_EQ(kit::text_pic_accept(pic, 0, '5'), '5');
    EXPECT_EQ(kit::text_pic_accept(pic, 0, ' '), ' ');  // partial input is allowed
    EXPECT_EQ(kit::text_pic_accept(pic, 0, 'a'), -1);
    EXPECT_EQ(kit::text_pic_accept(pic, 3, '5'), -1);
    EXPECT_EQ(kit::text_pic_accept("!!!", 1, 'a'), 'A');
    EXPECT_EQ(kit::text_pic_accept("!!!", 1, 0x84), 0x8E);  // ä -> Ä
    EXPECT_EQ(kit::text_pic_accept("!!!", 1, 0x94), 0x99);  // ö -> Ö
    EXPECT_EQ(kit::text_pic_accept("XXX", 1, 0x84), 0x84);
    // Without a picture there is no length to run past, so place 40 accepts a letter, but a
    // control code is still refused.
    EXPECT_EQ(kit::text_pic_accept(nullptr, 40, 'q'), 'q');
    EXPECT_EQ(kit::text_pic_accept(nullptr, 0, 0x07), -1);
}

}  // namespace
