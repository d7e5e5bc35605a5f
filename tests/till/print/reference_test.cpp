// Bank reference numbers: check digits by the national rule and the printed
// groups of five.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "till/print/bank_reference.h"

namespace {

std::string with_check_digit(const char* base)
{
    char buf[64];
    std::strcpy(buf, base);
    add_reference_check_digit(buf);
    return buf;
}

std::string printed(const char* number, int* result = nullptr)
{
    char buf[64];
    std::strcpy(buf, number);
    int r = format_reference_number(buf);
    if (result != nullptr)
        *result = r;
    return buf;
}

struct Case {
    const char* base;
    const char* number;   // base and check digit
    const char* printed;  // 23 characters
};

// Weights 7, 3, 1 from the right; check digit (10 - sum mod 10) mod 10.
const Case cases[] = {
    {"1234", "12344", "                  12344"},                    // sum 46
    {"123419950410", "1234199504101", "        123 41995 04101"},    // sum 129
    {"1234519950410", "12345199504102", "       1234 51995 04102"},  // sum 148
    {"319950410", "3199504100", "            31995 04100"},          // sum 100
    {"5719960305", "57199603057", "          5 71996 03057"},        // sum 173
    {"123", "1232", "                   1232"},                      // a bank's own example
    {"100", "1009", "                   1009"},
    {"1234567890123456789", "12345678901234567894", "12345 67890 12345 67894"},
};

TEST(ReferenceNumber, CheckDigitsAndGroupsOfFive)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        std::string n = with_check_digit(c.base);
        EXPECT_EQ(n, c.number);
        int r = 0;
        std::string p = printed(n.c_str(), &r);
        EXPECT_EQ(p, c.printed);
        EXPECT_EQ(p.size(), 23u);
        EXPECT_EQ(r, 1);
    }
}

TEST(ReferenceNumber, NonDigitsDoNotCountNorMoveTheWeights)
{
    // The letter is skipped: the same check digit as without it.
    EXPECT_EQ(with_check_digit("1A19950410"), "1A199504102");
    EXPECT_EQ(with_check_digit("119950410"), "1199504102");
}

TEST(ReferenceNumber, OverTwentyCharactersIsRefused)
{
    int r = 1;
    EXPECT_EQ(printed("123456789012345678908", &r), "input viite max virhe");
    EXPECT_EQ(r, 0);
    r = 0;
    EXPECT_EQ(printed("12345678901234567890", &r), "12345 67890 12345 67890");
    EXPECT_EQ(r, 1);
}

TEST(ReferenceNumber, BuiltFromVoucherDefaultCharacterAndDay)
{
    char out[REFERENCE_LEN + 1];
    EXPECT_EQ(build_reference_text(1234, "", 19950410, out), 1);
    EXPECT_STREQ(out, "        123 41995 04101");
    EXPECT_EQ(build_reference_text(1234, "5", 19950410, out), 1);
    EXPECT_STREQ(out, "       1234 51995 04102");
    EXPECT_EQ(build_reference_text(3, "", 19950410, out), 1);
    EXPECT_STREQ(out, "            31995 04100");
    // Only digits reach the paper: a letter is left out, the check digit is
    // the one it had with the letter.
    EXPECT_EQ(build_reference_text(1, "A", 19950410, out), 1);
    EXPECT_STREQ(out, "            11995 04102");
    // Ten digits of voucher, one default and eight of the day fill the 20
    // places; nothing a day can be makes more of them.
    EXPECT_EQ(build_reference_text(1234567890, "1", 19960305, out), 1);
    EXPECT_STREQ(out, "12345 67890 11996 03055");
    EXPECT_EQ(build_reference_text(1234567890, "1", 2147483647, out), 0);
    EXPECT_STREQ(out, "input viite max virhe");
}

}  // namespace
