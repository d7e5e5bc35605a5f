// Typed keys against fields of each type and picture: accepted or refused
// with the kit's validation text, and what the buffer holds afterwards.
#include <cstring>
#include <vector>

#include "tests/kit/forms_fixture.h"

namespace {

using kf::FormTest;

#pragma pack(push, 2)
// With packing 2 the numbers need not lie on their natural boundaries: day starts at offset 50 and
// rate at 66. Code that reads a member through an address has to copy its bytes. The text members
// have room for the picture and a terminator, as sort does with 11 + 1; code holds one character
// and its terminator.
struct Buf {
    char text[11];
    char code[2];
    char date[12];
    char sort[12];
    int16_t qty;
    int32_t money;
    int32_t big;
    uint16_t count;
    int32_t day;
    char yes;
    int32_t hhmm;
    char other[5];
    double rate;
};
#pragma pack(pop)

// Places the member by offset and not by pointer, because each case gets a Buf of its own that
// does not exist yet when the table is built.
struct Case {
    const char* label;
    kit::Type type;
    size_t offset, size;
    const char* pic;
    unsigned opts;
    const char* keys;    // typed before Tab
    // Tells whether the field could be left with Tab. Single keys may have been dropped on the way
    // in a case marked -1: "1a2" loses its letter and is accepted as 12.
    int refused_text;    // -1 accepted, else the validation text number shown
    const char* stored;  // text of the buffer member (for numbers: the value in decimal)
};

// Gives the raw buffer as text, without the picture, so that one string column can hold the
// expected value of any type. It takes type and offset separately because a test below has a Case
// of its own, which stored_of does not accept.
std::string stored_at(const Buf& b, kit::Type type, size_t offset)
{
    const char* p = reinterpret_cast<const char*>(&b) + offset;
    switch (type) {
    case kit::Type::Text: return std::string(p);
    case kit::Type::Char:
    // A zero byte becomes "0", since the expected values are C strings and could not hold the byte
    // itself.
    case kit::Type::YesNo: return std::string(1, *p ? *p : '0');
    case kit::Type::Short: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return std::to_string(v);
    }
    case kit::Type::UShort: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return std::to_string(v);
    }
    // to_string prints six decimals, so 22 is expected as "22.000000".
    case kit::Type::Double: {
        double v;
        std::memcpy(&v, p, 8);
        return std::to_string(v);
    }
    // Long, ULong, DateNum and TimeNum all take four bytes. The signed read suits ULong as well,
    // because the value used with it is small.
    default: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return std::to_string(v);
    }
    }
}

std::string stored_of(const Buf& b, const Case& c)
{
    return stored_at(b, c.type, c.offset);
}

TEST_F(FormTest, TypedKeysAgainstEachTypeAndPicture)
{
    // Numbers are stored without their decimal sign: "12,3" under "######@##" has two decimals and
    // becomes 1230. "1234567" is refused with text 19 because the picture has six places before
    // the sign. A date number is stored year first, so 31121999 becomes 19991231, and the time
    // 0815 becomes 815. A refused value never reaches the buffer, which keeps the "" or "0" it was
    // cleared to.
    const Case cases[] = {
        {"text", kit::Type::Text, offsetof(Buf, text), 11, nullptr, 0, "Kalle", -1, "Kalle"},
        {"text cut at width", kit::Type::Text, offsetof(Buf, text), 11, nullptr, 0, "abcdefghijkl",
         -1, "abcdefghij"},
        {"text upper", kit::Type::Text, offsetof(Buf, text), 11, nullptr, kit::OPT_UPPER, "päivä",
         -1, "P\x8eIV\x8e"},
        {"text ! picture", kit::Type::Text, offsetof(Buf, text), 11, "!!!!", 0, "käte", -1,
         "K\x8eTE"},
        {"code X", kit::Type::Text, offsetof(Buf, code), 2, "X", 0, "7", -1, "7"},
        {"required empty", kit::Type::Text, offsetof(Buf, text), 11, nullptr, kit::OPT_REQUIRED, "",
         16, ""},
        {"sort code literals", kit::Type::Text, offsetof(Buf, sort), 12, "999-999-999", 0,
         "001002003", -1, "001-002-003"},
        {"sort code partial", kit::Type::Text, offsetof(Buf, sort), 12, "999-999-999", 0, "001", -1,
         "001-   -"},
        {"sort code letters refused", kit::Type::Text, offsetof(Buf, sort), 12, "999-999-999", 0,
         "ab1", -1, "1  -   -"},
        {"date", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", 0, "05031996", -1,
         "05.03.1996"},
        {"date 29.02 leap", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", 0, "29021996",
         -1, "29.02.1996"},
        {"date 29.02 non-leap", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", 0,
         "29021995", 2, ""},
        {"date 31.02", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", 0, "31021996", 2,
         ""},
        {"date day 0", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", 0, "00031996", 2,
         ""},
        {"date empty 00.00.YYYY", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", 0,
         "00001996", -1, "00.00.1996"},
        {"date blank", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", 0, " ", -1, ""},
        {"short", kit::Type::Short, offsetof(Buf, qty), 2, "#####", 0, "-12", -1, "-12"},
        {"short too big", kit::Type::Short, offsetof(Buf, qty), 2, "#####", 0, "40000", 13, "0"},
        {"short one digit", kit::Type::Short, offsetof(Buf, qty), 2, "9", 0, "1", -1, "1"},
        {"money", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "12,3", -1, "1230"},
        {"money dot", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "12.35", -1,
         "1235"},
        {"money negative", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "-100", -1,
         "-10000"},
        {"money decimals", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "1,234", 18,
         "0"},
        {"money two signs", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "--1", 6,
         "0"},
        {"money sign after", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "1-", 17,
         "0"},
        {"money too wide", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "1234567", 19,
         "0"},
        {"money grouped", kit::Type::Long, offsetof(Buf, big), 4, "#.###.###@##", 0, "1.234.567,89",
         -1, "123456789"},
        {"money capacity", kit::Type::Long, offsetof(Buf, big), 4, "#.###.###@##", 0, "99999999",
         19, "0"},
        {"money letters refused", kit::Type::Long, offsetof(Buf, money), 4, "######@##", 0, "1a2",
         -1, "1200"},
        {"ushort negative", kit::Type::UShort, offsetof(Buf, count), 2, "#####", 0, "-1", 13, "0"},
        {"date number", kit::Type::DateNum, offsetof(Buf, day), 4, "DD.MM.YYYY", 0, "31121999", -1,
         "19991231"},
        {"date number invalid", kit::Type::DateNum, offsetof(Buf, day), 4, "DD.MM.YYYY", 0,
         "31041999", 2, "0"},
        {"yes/no", kit::Type::YesNo, offsetof(Buf, yes), 1, nullptr, 0, "K", -1, "k"},
        {"yes/no other letter", kit::Type::YesNo, offsetof(Buf, yes), 1, nullptr, 0, "x", -1, "0"},
        {"time", kit::Type::TimeNum, offsetof(Buf, hhmm), 4, "HH:MM", 0, "0815", -1, "815"},
        {"time invalid", kit::Type::TimeNum, offsetof(Buf, hhmm), 4, "HH:MM", 0, "2460", 3, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so a value left by an earlier one cannot pass for a result.
        Buf b{};
        kit::Form* f = kit::form_new({.name = "t", .row = 2, .col = 2, .height = 8, .width = 60});
        kit::form_add_field(f, kf::field_desc("x", 1, 1, reinterpret_cast<char*>(&b) + c.offset,
                                              c.type, c.size, c.pic, c.opts));
        // Gives Tab a place to go. The name of the current field after Tab then tells the outcome:
        // y if the value was accepted, x if the cursor was held back.
        kit::form_add_field(f, kf::field_desc("y", 2, 1, b.other, kit::Type::Text, sizeof b.other));
        std::string err;
        std::string cur;
        kit::test::type(c.keys);
        kit::test::key(kit::K_TAB);
        // The error text and the current field are taken while the form is still running, before
        // the Esc queued below ends it.
        kit::test::at_wait([&] {
            err = kit::error_text();
            cur = kit::item_name(kit::form_current_item(f));
        });
        kit::test::key(kit::K_ESC);
        EXPECT_EQ(kit::form_run(f), kit::AC_QUIT);
        if (c.refused_text < 0) {
            EXPECT_EQ(cur, "y");
        } else {
            EXPECT_EQ(cur, "x");
            // Trailing blanks of the validation text are cut off and only the start is compared,
            // so the message shown may go on after it.
            std::string want = kit::validation_text(c.refused_text);
            EXPECT_EQ(err.rfind(want.substr(0, want.find_last_not_of(' ') + 1), 0), 0u) << err;
        }
        // Esc has ended the form by now, yet an accepted value is still in the buffer: it was
        // stored when the field was left, and quitting does not take it back.
        EXPECT_EQ(stored_of(b, c), c.stored);
        kit::form_free(f);
    }
}

// Refusals at the key itself: a letter that is no yes/no letter, and any
// edit of a protected field.
TEST_F(FormTest, KeyRefusalsShowTheirTexts)
{
    Buf b{};
    std::strcpy(b.text, "vanha");
    kit::Form* f = kit::form_new({.name = "t", .row = 2, .col = 2, .height = 8, .width = 60});
    kit::form_add_field(f, kf::field_desc("yn", 0, 0, &b.yes, kit::Type::YesNo, 1));
    kit::Field* prot =
        kit::form_add_field(f, kf::field_desc("pr", 1, 0, b.text, kit::Type::Text, sizeof b.text,
                                              nullptr, kit::OPT_PROTECTED));
    std::string e1, e2;
    // The counter is compared with its value at the start, so beeps from before do not matter.
    // Each of the two refused keys must add at least one.
    int beeps0 = kit::test::beeps();
    kit::test::type("x");
    kit::test::at_wait([&] { e1 = kit::error_text(); });
    // Tab does reach the protected field; it is the editing key that is refused there.
    kit::test::keys({kit::K_TAB, 'z'});
    kit::test::at_wait([&] { e2 = kit::error_text(); });
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
    // Text 1 is completed with the accepted letters, yes first and then no.
    EXPECT_EQ(e1, std::string(kit::validation_text(1)) + "k/e");
    EXPECT_EQ(e2, kit::validation_text(15));
    EXPECT_STREQ(b.text, "vanha");
    EXPECT_EQ(b.yes, 0);
    EXPECT_GE(kit::test::beeps() - beeps0, 2);
    // Switched off at run time, the field takes edits.
    kit::item_set_option(prot, kit::OPT_PROTECTED, false);
    // The same form is run a second time and starts at the yes/no field again, hence the Tab. The
    // first 'u' then replaces the whole of "vanha".
    kit::test::keys({kit::K_TAB, 'u', 'u', 's', 'i', kit::K_F10});
    EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
    EXPECT_STREQ(b.text, "uusi");
    kit::form_free(f);
}

TEST_F(FormTest, EditingKeys)
{
    // Hides the Case above, because cursor and function keys do not fit in a string. The first key
    // decides how the field is edited: a letter replaces the whole value, so 'u', 'v' leave "uv",
    // while a cursor key keeps it, so Right, Left, 'X' overtype just the first letter. Under
    // "99-99" the keys 1, 2, 3 give "12-3"; the first Backspace removes the 3, and the second
    // steps over the dash to remove the 2, leaving "1 -".
    struct Case {
        const char* label;
        const char* pic;
        std::vector<int> keys;
        const char* stored;
    } cases[] = {
        {"overtype after a cursor key", nullptr, {kit::K_RIGHT, kit::K_LEFT, 'X'}, "Xbcde"},
        {"backspace at the end", nullptr, {kit::K_END, kit::K_BKSP, kit::K_BKSP}, "abc"},
        {"delete in the middle", nullptr, {kit::K_RIGHT, kit::K_DEL}, "acde"},
        {"insert", nullptr, {kit::K_RIGHT, kit::K_INS, 'Z'}, "aZbcde"},
        {"home after end", nullptr, {kit::K_END, kit::K_HOME, 'q'}, "qbcde"},
        {"first key replaces", nullptr, {'u', 'v'}, "uv"},
        {"backspace over a literal", "99-99", {'1', '2', '3', kit::K_BKSP, kit::K_BKSP}, "1 -"},
        {"shift-F3 restores", nullptr, {'z', kit::K_SHIFT_F3}, "abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        char buf[11] = "abcde";
        kit::Form* f = kit::form_new({.name = "e", .row = 1, .col = 1, .height = 5, .width = 30});
        // The picture case starts from an empty value, since "abcde" would not fit a picture of
        // digits.
        if (c.pic)
            std::strcpy(buf, "");
        kit::form_add_field(f, kf::field_desc("t", 0, 0, buf, kit::Type::Text, sizeof buf, c.pic));
        for (int k : c.keys)
            kit::test::key(k);
        // F10 accepts the form, so the edited text reaches buf before it is compared.
        kit::test::key(kit::K_F10);
        EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
        EXPECT_STREQ(buf, c.stored);
        kit::form_free(f);
    }
}

TEST_F(FormTest, ShownTextFollowsPictureAndNationalSettings)
{
    Buf b{};
    // The last two digits are the decimals: -123456 is shown as "-1234,56", which fills the eight
    // places of "#####@##" exactly.
    b.money = -123456;
    b.big = 123456789;
    std::strcpy(b.sort, "001-002-003");
    b.day = 19960305;
    kit::Form* f = kit::form_new({.name = "t", .row = 0, .col = 0, .height = 10, .width = 40});
    auto add = [&](const char* name, int row, void* p, kit::Type t, size_t size, const char* pic) {
        return kit::form_add_display(f, kf::field_desc(name, row, 0, p, t, size, pic));
    };
    add("m", 0, &b.money, kit::Type::Long, 4, "#####@##");
    add("g", 1, &b.big, kit::Type::Long, 4, "#.###.###@##");
    add("s", 2, b.sort, kit::Type::Text, 12, "999-999-999");
    // Without a picture a date number is still shown as day, month and year: 19960305 gives
    // "05.03.1996".
    add("d", 3, &b.day, kit::Type::DateNum, 4, nullptr);
    add("e", 4, b.date, kit::Type::Text, 12, "DD.MM.YYYY");
    kit::form_show(f);
    EXPECT_EQ(kit::test::row(0).substr(0, 8), "-1234,56");
    EXPECT_EQ(kit::test::row(1).substr(0, 12), "1.234.567,89");
    EXPECT_EQ(kit::test::row(2).substr(0, 11), "001-002-003");
    EXPECT_EQ(kit::test::row(3).substr(0, 10), "05.03.1996");
    EXPECT_EQ(kit::test::row(4).substr(0, 10),
              "  .  .    ");  // an empty date text shows its literals
    char out[32];
    kit::form_text(f, "m", out, sizeof out);
    EXPECT_STREQ(out, "-1234,56");
    // The text is read through the picture as if it had been typed, so "77,5" is stored as 7750. 0
    // means accepted; a refusal gives another number, as the second call shows.
    EXPECT_EQ(kit::form_put_text(f, "m", "77,5"), 0);
    // The braces make a copy. EXPECT_EQ takes its arguments by reference, and a reference should
    // not be bound to a member of a packed struct.
    EXPECT_EQ(int32_t{b.money}, 7750);
    EXPECT_EQ(kit::form_put_text(f, "m", "1,2,3"), 5);  // refused, buffer unchanged
    EXPECT_EQ(int32_t{b.money}, 7750);
    // Takes the stored number and not the shown one, so 5 appears as "0,05". The screen follows at
    // once, without a form_redraw.
    kit::form_put_long(f, "m", 5);
    EXPECT_EQ(kit::test::row(0).substr(0, 8), "    0,05");
    kit::form_free(f);
}

}  // namespace

// After a refusal the field is as on entry: the first key typed replaces the
// whole value, so a correction is never inserted into the refused one.
// Refused by the validator (first call) or by the type check.
int refuse_first_calls = 0;
// The counter is compared before it is raised. Starting from 0, the first call returns 0 and
// refuses, and later calls return 1. Starting from 1, no call refuses.
int VAL_refuse_first(char*, kit::Field*, kit::Form*)
{
    return refuse_first_calls++ > 0;
}

TEST_F(FormTest, CorrectionAfterARefusalReplacesTheValue)
{
    // The shorter corrections matter most: "Aku" after "Kallervo" must leave nothing of the longer
    // name behind, and "5" after "4,99" must not keep the old decimals.
    struct Case {
        const char* label;
        kit::Type type;
        size_t offset, size;
        const char* pic;
        const char* refused;  // typed, then Enter is refused
        const char* typed;    // typed next, then Tab
        bool by_validator;
        const char* stored;
    } cases[] = {
        {"text", kit::Type::Text, offsetof(Buf, text), 11, nullptr, "Kalle", "Ville", true,
         "Ville"},
        {"text longer first", kit::Type::Text, offsetof(Buf, text), 11, nullptr, "Kallervo", "Aku",
         true, "Aku"},
        {"code", kit::Type::Text, offsetof(Buf, code), 2, "X", "7", "3", true, "3"},
        {"char", kit::Type::Char, offsetof(Buf, yes), 1, nullptr, "a", "b", true, "b"},
        {"short", kit::Type::Short, offsetof(Buf, qty), 2, "#####", "5", "20", true, "20"},
        {"ushort", kit::Type::UShort, offsetof(Buf, count), 2, "#####", "5", "20", true, "20"},
        {"money", kit::Type::Long, offsetof(Buf, money), 4, "######@##", "5", "20", true, "2000"},
        {"money grouped", kit::Type::Long, offsetof(Buf, big), 4, "#.###.###@##", "4", "20", true,
         "2000"},
        {"money with decimals", kit::Type::Long, offsetof(Buf, money), 4, "######@##", "4,99", "5",
         true, "500"},
        {"money type check", kit::Type::Long, offsetof(Buf, money), 4, "######@##", "1,234", "7",
         false, "700"},
        {"ulong", kit::Type::ULong, offsetof(Buf, big), 4, "#########", "5", "20", true, "20"},
        {"date text", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", "01011996",
         "05031996", true, "05.03.1996"},
        {"date text type check", kit::Type::Text, offsetof(Buf, date), 12, "DD.MM.YYYY", "31021996",
         "05031996", false, "05.03.1996"},
        {"date number", kit::Type::DateNum, offsetof(Buf, day), 4, "DD.MM.YYYY", "01011996",
         "05031996", true, "19960305"},
        {"time", kit::Type::TimeNum, offsetof(Buf, hhmm), 4, "HH:MM", "2460", "0815", false, "815"},
        {"yes/no", kit::Type::YesNo, offsetof(Buf, yes), 1, nullptr, "k", "e", true, "e"},
        {"double", kit::Type::Double, offsetof(Buf, rate), 8, "##@##", "5", "22", true,
         "22.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Buf b{};
        kit::Form* f = kit::form_new({.name = "t", .row = 2, .col = 2, .height = 8, .width = 60});
        kit::Field* x =
            kit::form_add_field(f, kf::field_desc("x", 1, 1, reinterpret_cast<char*>(&b) + c.offset,
                                                  c.type, c.size, c.pic));
        kit::form_add_field(f, kf::field_desc("y", 2, 1, b.other, kit::Type::Text, sizeof b.other));
        // With by_validator false the validator accepts from its first call, so the refusal has to
        // come from the type check, as for "1,234" with its three decimals or the time 2460.
        refuse_first_calls = c.by_validator ? 0 : 1;
        kit::item_set_validator(x, VAL_refuse_first);
        std::string cur;
        kit::test::type(c.refused);
        // Enter is refused and the cursor stays in x, so the keys typed next go to the same field
        // with no other key in between.
        kit::test::key(kit::K_ENTER);
        kit::test::type(c.typed);
        kit::test::key(kit::K_TAB);
        kit::test::at_wait([&] { cur = kit::item_name(kit::form_current_item(f)); });
        kit::test::key(kit::K_ESC);
        EXPECT_EQ(kit::form_run(f), kit::AC_QUIT);
        // Being in y shows that the second value was accepted. Without this check a correction
        // that was refused as well would show only in the stored value.
        EXPECT_EQ(cur, "y");
        EXPECT_EQ(stored_at(b, c.type, c.offset), c.stored);
        kit::form_free(f);
    }
}
