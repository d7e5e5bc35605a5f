/*
 * Checks the conversion between CP437, which the program's strings use, and UTF-8, together with
 * the CP437 letter tables and the reading and writing of text files. The plain tests work on
 * single bytes and short strings; the file tests write exact bytes into a directory of their own
 * and compare what comes back. Plain literals here are CP437, while expected UTF-8 is spelled with
 * u8 literals or hex escapes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/charset.h"

namespace {

// In C++20 a u8 literal has its own character type, which std::string does not take; the cast
// keeps the bytes as they are.
std::string u8s(const char8_t* s)
{
    return reinterpret_cast<const char*>(s);
}

TEST(Charset, EveryByteRoundTripsThroughUtf8)
{
    // Zero is left out because it does not come back: it maps to U+0020, a space.
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        std::string back;
        ASSERT_TRUE(kit::from_utf8(kit::to_utf8(one), &back)) << b;
        EXPECT_EQ(back, one) << b;
        EXPECT_EQ(kit::unicode_to_cp437(kit::cp437_to_unicode(static_cast<unsigned char>(b))), b)
            << b;
    }
}

TEST(Charset, KnownCodePoints)
{
    // Bytes below 0x20 and 0x7F stand for their screen glyphs, not control codes: 0x1B is a left
    // arrow, U+2190.
    struct Case {
        unsigned char b;
        char32_t u;
    } cases[] = {{0x84, 0xE4},   {0x8E, 0xC4},   {0x94, 0xF6},   {0x99, 0xD6},   {0x86, 0xE5},
                 {0x8F, 0xC5},   {0xC9, 0x2554}, {0xCD, 0x2550}, {0xB3, 0x2502}, {0xDA, 0x250C},
                 {0x01, 0x263A}, {0x0C, 0x2640}, {0x1B, 0x2190}, {0x7F, 0x2302}, {0xFF, 0xA0},
                 {0x00, 0x20},   {0xF6, 0xF7}};
    for (auto c : cases)
        EXPECT_EQ(kit::cp437_to_unicode(c.b), c.u) << int(c.b);
    // The source literal is compiled to CP437.
    EXPECT_EQ(std::string("KÄTE"), std::string("K\x8eTE"));
    EXPECT_EQ(kit::to_utf8("Kyllä"), u8s(u8"Kyllä"));
}

TEST(Charset, StrictAndLenientFromUtf8)
{
    std::string out;
    EXPECT_TRUE(kit::from_utf8(u8s(u8"Hyvä päivä ÄÖÅ"), &out));
    EXPECT_EQ(out, "Hyvä päivä ÄÖÅ");
    const std::string euro = u8s(u8"10 \u20AC");
    const std::string euro_a = u8s(u8"10 \u20AC \u00E4");
    EXPECT_FALSE(kit::from_utf8(euro, &out));  // no euro sign in CP437
    EXPECT_EQ(kit::from_utf8_lenient(euro_a), "10 ? ä");
    EXPECT_FALSE(kit::from_utf8("a\xC3", &out));  // truncated sequence
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(kit::from_utf8_lenient("a\xFF"
                                     "b"),
              "a?b");
}

TEST(Charset, Utf8DecoderRefusesMalformedSequences)
{
    // In order: an overlong slash in two bytes and in three, the surrogate U+D800, U+110000 just
    // past the last code point, a lone continuation byte, and a sequence cut short.
    const char* bad[] = {"\xC0\xAF",         "\xE0\x80\xAF", "\xED\xA0\x80",
                         "\xF4\x90\x80\x80", "\x80",         "\xE2\x82"};
    for (const char* s : bad)
        EXPECT_FALSE(kit::utf8_valid(s)) << s;
    char32_t cp = 0;
    // The payload bits are 0, 0x1F, 0x18 and 0, so 0x1F000 + 0x600 gives 0x1F600 from four bytes.
    EXPECT_EQ(kit::utf8_decode("\xF0\x9F\x98\x80", &cp), 4u);
    EXPECT_EQ(cp, 0x1F600u);
    char buf[4];
    EXPECT_EQ(kit::utf8_encode(0xD800, buf), 0u);
    EXPECT_EQ(kit::utf8_encode(0x2554, buf), 3u);
}

TEST(Charset, ClassesAndCaseTables)
{
    // CP437 has no fixed distance between the cases: 0x84 to 0x8E is 10, 0x94 to 0x99 is 5, and
    // 0x87 to 0x80 goes down.
    struct Pair {
        unsigned char lo, up;
    } pairs[] = {{'a', 'A'},   {'z', 'Z'},   {0x84, 0x8E}, {0x94, 0x99}, {0x86, 0x8F},
                 {0x82, 0x90}, {0x81, 0x9A}, {0x87, 0x80}, {0x91, 0x92}, {0xA4, 0xA5}};
    for (auto p : pairs) {
        EXPECT_EQ(kit::cp_upper(p.lo), p.up) << int(p.lo);
        EXPECT_EQ(kit::cp_lower(p.up), p.lo) << int(p.up);
        EXPECT_TRUE(kit::cp_is_alpha(p.lo) && kit::cp_is_lower(p.lo) && kit::cp_is_upper(p.up));
        EXPECT_TRUE(kit::cp_equal_nocase(p.lo, p.up));
    }
    EXPECT_FALSE(kit::cp_is_alpha(0xC9));  // box drawing
    EXPECT_FALSE(kit::cp_is_alpha('5'));
    EXPECT_TRUE(kit::cp_is_digit('5'));
    EXPECT_FALSE(kit::cp_is_digit(0xFD));  // superscript two
    EXPECT_EQ(kit::cp_upper('1'), '1');
    // Sharp s has no capital in CP437, so it stays itself.
    EXPECT_EQ(kit::cp_upper(0xE1), 0xE1);
}

class TextFileTest : public ::testing::Test {
 protected:
    std::filesystem::path dir;
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time out of each other's files,
        // as TearDown removes the whole directory.
        dir = std::filesystem::temp_directory_path() /
              ("kitcore_txt_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps CR LF as given, and the temporary stream closes at the end of the
        // statement, so the bytes are in the file before its path is returned.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

TEST_F(TextFileTest, Utf8FileIsConvertedAndCrLfAndCtrlZDropped)
{
    // The byte order mark goes too, and Ctrl-Z ends the text, so "after" is not read. That word
    // needs its own literal, or its a and f would join the escape.
    std::string p = write("a.txt", "\xEF\xBB\xBF" + u8s(u8"Myyjä\r\nKÄTE\r\n") +
                                       "\x1a"
                                       "after");
    std::string text;
    ASSERT_TRUE(kit::read_text_file(p, &text));
    EXPECT_EQ(text, "Myyjä\nKÄTE\n");
}

TEST_F(TextFileTest, InvalidUtf8FallsBackToRawCp437)
{
    // "Myyjä" as the DOS shop wrote it: 0x84 alone is not UTF-8.
    std::string p = write("dos.cho", "Myyj\x84\r\n\xC9\xCD\xBB\n");
    std::string text;
    // One bad sequence makes the whole file count as CP437, so the box drawing bytes also arrive
    // unchanged; CR is still dropped.
    ASSERT_TRUE(kit::read_text_file(p, &text));
    EXPECT_EQ(text, "Myyj\x84\n\xC9\xCD\xBB\n");
}

TEST_F(TextFileTest, NameIsTriedCaseInsensitively)
{
    write("TQ10.CHO", "x\n");
    std::string text;
    EXPECT_TRUE(kit::read_text_file((dir / "tq10.cho").string(), &text));
    EXPECT_EQ(text, "x\n");
    EXPECT_FALSE(kit::read_text_file((dir / "missing.cho").string(), &text));
}

TEST_F(TextFileTest, WritesUtf8ForPeople)
{
    std::string p = (dir / "out.log").string();
    ASSERT_TRUE(kit::write_text_file_utf8(p, "Kassapäivä\n"));
    // Read back in binary to compare the stored bytes: the single 0x84 in the text must have
    // become C3 A4.
    std::ifstream in(p, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, u8s(u8"Kassapäivä\n"));
}

}  // namespace
