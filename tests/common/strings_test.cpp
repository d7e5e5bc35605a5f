/*
 * Pins down the exact results of the fixed-buffer text helpers: padding, bounded copying and
 * appending, centring and number parsing. Most cases work in a local char buffer and compare the
 * whole text afterwards, so both the cut and the terminating NUL are checked. Several helpers are
 * called with source and target in the same buffer, which they must keep supporting.
 */
#include "common/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(AppendAtColumn, PadsOrCutsToTheColumn)
{
    char buf[64] = "abc";
    EXPECT_EQ(append_at_column(buf, 6, "X"), 0);
    EXPECT_STREQ(buf, "abc   X");

    std::strcpy(buf, "abcdefgh");
    append_at_column(buf, 6, "X");
    EXPECT_STREQ(buf, "abcdefX");

    std::strcpy(buf, "abc");
    // A negative column counts as 0, so the old text is dropped entirely.
    append_at_column(buf, -4, "X");
    EXPECT_STREQ(buf, "X");
}

TEST(PadAndAppend, NeverCuts)
{
    char buf[64] = "abcdefgh";
    EXPECT_EQ(pad_and_append(buf, "X", 6), buf);
    EXPECT_STREQ(buf, "abcdefghX");

    std::strcpy(buf, "ab");
    pad_and_append(buf, "X", 5);
    EXPECT_STREQ(buf, "ab   X");
}

TEST(CopyMax, BoundsAndTerminates)
{
    char buf[64];
    std::memset(buf, 'z', sizeof buf);
    const char* thirty = "123456789012345678901234567890";
    copy_max(buf, thirty, 20);
    EXPECT_STREQ(buf, "12345678901234567890");
    copy_max(buf, "short", 20);
    EXPECT_STREQ(buf, "short");
    copy_max(buf, "abc", 0);
    EXPECT_STREQ(buf, "");
    // Overlapping copy inside one buffer.
    std::strcpy(buf, "xxabcdef");
    // Source and target overlap by design here, which rules out a plain memcpy or strcpy inside
    // copy_max.
    copy_max(buf, buf + 2, 10);
    EXPECT_STREQ(buf, "abcdef");
}

// A record text may fill its whole width without a NUL.
TEST(CopyField, FullWidthTextsAreBoundedAndTheRestZeroed)
{
    const char full[4] = {'A', 'B', 'C', 'D'};  // no NUL
    char wide[8];
    std::memset(wide, 'z', sizeof wide);
    // No size is passed: the bounds come from the array types, so a pointer would not do as an
    // argument. Four letters fill half of wide, while narrow keeps two and a NUL.
    copy_field(wide, full);
    // Both strings are built with an explicit length, otherwise the comparison would stop at the
    // first zero byte.
    EXPECT_EQ(std::string(wide, sizeof wide), std::string("ABCD\0\0\0\0", 8));
    char narrow[3];
    copy_field(narrow, full);
    EXPECT_EQ(std::string(narrow, sizeof narrow), std::string("AB\0", 3));
    EXPECT_EQ(field_text(full, sizeof full), "ABCD");
    EXPECT_EQ(field_text("AB\0CD", 5), "AB");
}

TEST(AppendMax, BoundsTheTail)
{
    char buf[2100] = "ab";
    append_max(buf, "cdefg", 3);
    EXPECT_STREQ(buf, "abcde");
    append_max(buf, "zz", 0);
    EXPECT_STREQ(buf, "abcde");

    std::string big(1500, 'q');
    buf[0] = '\0';
    append_max(buf, big.c_str(), 2000);
    // The limit allows 2000 characters and the buffer holds 2100, yet only 1023 of the 1500
    // arrive: append_max has a ceiling of its own.
    EXPECT_EQ(std::strlen(buf), 1023u);
}

TEST(CenterText, TableOfWidths)
{
    struct Case {
        const char* text;
        int width;
        int margin;
        int out_len;
    };
    // Only the left side is padded, so the length is margin plus text: 14 + 11 = 25 in the first
    // case.
    const Case cases[] = {
        {"12345678901", 40, 14, 25},  // 15 computed, right side keeps only 14
        {"123456789012", 40, 14, 26},
        {"123456789012", 12, 0, 12},
        {"abc", 4, 0, 3},
        {"ab", 7, 2, 4},  // 3 - 1 = 2, right side 3
    };
    for (const Case& c : cases) {
        char buf[200];
        std::strcpy(buf, c.text);
        int m = center_text(buf, buf, c.width);  // the same buffer twice, as callers do
        EXPECT_EQ(m, c.margin) << c.text << " in " << c.width;
        EXPECT_EQ(static_cast<int>(std::strlen(buf)), c.out_len);
        EXPECT_EQ(std::string(buf).substr(static_cast<size_t>(m)), c.text);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(m)),
                  std::string(static_cast<size_t>(m), ' '));
    }
}

TEST(CenterText, OverlongIsCutWithNegativeMargin)
{
    char buf[64] = "abcdefghij";
    int m = center_text(buf, buf, 6);
    // Ten characters in a width of six give a margin of -2, so callers must not use the result as
    // an index unchecked.
    EXPECT_EQ(m, 3 - 5);
    EXPECT_STREQ(buf, "abcdef");
}

TEST(ParseShort, SettingsNumbers)
{
    struct Case {
        const char* text;
        short value;
    };
    // Parsing stops at the first character that is no digit, a leading zero does not mean octal,
    // and values out of range are clamped to the limits of short.
    const Case cases[] = {
        {"  42", 42}, {"-7", -7},  {"+15x", 15},        {"", 0},
        {"abc", 0},   {"027", 27}, {"99999999", 32767}, {"-99999999", -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_short(c.text), c.value) << c.text;
}
