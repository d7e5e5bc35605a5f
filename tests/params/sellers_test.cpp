// The seller editor against the engine: store, change, delete, the store
// question, and the codes it refuses.
#include "tests/params/tq7_fixture.h"

namespace tq7test {
namespace {

using kit::test::key;
using kit::test::keys;
using kit::test::type;

class Sellers : public Tq7 {};

TEST_F(Sellers, StoresChangesAndDeletes)
{
    add_seller("1", "Maija");
    add_seller("2", "Pekka");
    std::vector<seller> before = sellers();
    // Row 0 starts on the name (the stored code is fixed).
    type_then("Maija Virtanen", kit::K_DOWN);
    type_then(" ", kit::K_DOWN);  // Pekka's name emptied
    type_then("3", kit::K_TAB);   // the empty row starts on the code
    type_then("Liisa M\x84kinen", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_myyja_kdit(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);

    std::vector<seller> after = sellers();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].code, "1");
    EXPECT_EQ(after[0].name, "Maija Virtanen");
    EXPECT_EQ(after[0].dba, before[0].dba);  // rewritten, not created anew
    EXPECT_EQ(after[1].code, "3");
    EXPECT_EQ(after[1].name, "Liisa M\x84kinen");
    EXPECT_EQ(last_pause(), STORED);
    EXPECT_FALSE(kit::form_is_shown(tq7.myyjat_fm));

    // The extra part of a stored seller is empty.
    char code[3] = "3";
    ASSERT_EQ(engine::keyfind(tq7db::SELLER_CODE, code, 0), 0);
    myyja_r r;
    std::memset(&r, 0x55, sizeof r);
    engine::recread(&r, 0);
    for (char c : r.seller_extra)
        EXPECT_EQ(c, 0);
}

TEST_F(Sellers, ShownInCodeOrderWithFixedCodes)
{
    add_seller("B", "Bertta");
    add_seller("1", "Ykkönen");
    add_seller("A", "Aino");
    kit::test::at_wait([] {
        std::string r0 = kit::test::row(4), r1 = kit::test::row(5), r2 = kit::test::row(6);
        EXPECT_NE(r0.find(" 1    Ykk\x94nen"), std::string::npos) << r0;
        EXPECT_NE(r1.find(" A    Aino"), std::string::npos) << r1;
        EXPECT_NE(r2.find(" B    Bertta"), std::string::npos) << r2;
        kit::Field* cell = kit::form_current_cell(tq7.myyjat_fm);
        EXPECT_STREQ(kit::item_name(cell), "myyja_nimi");
    });
    key(kit::K_SHIFT_TAB);  // cannot go back onto the fixed code
    kit::test::at_wait([] {
        // Shift-Tab from row 0's name has nowhere to go in the region but
        // the fixed code is never entered.
        EXPECT_STRNE(kit::item_name(kit::form_current_cell(tq7.myyjat_fm)), "myyja_koodi");
    });
    key(kit::K_ESC);
    EXPECT_EQ(bc70_myyja_kdit(nullptr), 0);
}

TEST_F(Sellers, UnchangedFormLeavesWithoutAsking)
{
    add_seller("1", "Maija");
    std::vector<seller> before = sellers();
    for (int k : {kit::K_F10, kit::K_ESC}) {
        key(k);  // no question: a question would run out of keys
        EXPECT_EQ(bc70_myyja_kdit(nullptr), 0);
        EXPECT_EQ(sellers(), before);
        EXPECT_EQ(last_pause(), NOT_STORED);
    }
}

TEST_F(Sellers, ChangedFormAsksBeforeStoring)
{
    add_seller("1", "Maija");
    std::vector<seller> before = sellers();
    // Cancel stays in the form, "Ei" abandons it.
    type_then("Matti", kit::K_ESC);
    key('p');
    kit::test::at_wait([] {
        EXPECT_TRUE(kit::form_is_shown(tq7.myyjat_fm));
        EXPECT_FALSE(kit::test::find("Talletetaanko tiedot?"));
    });
    key(kit::K_F10);
    kit::test::at_wait([] { EXPECT_TRUE(kit::test::find("Talletetaanko tiedot?")); });
    key(kit::K_ESC);  // Esc in the question cancels too
    key(kit::K_ESC);
    key('e');
    EXPECT_EQ(bc70_myyja_kdit(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(sellers(), before);
    EXPECT_EQ(last_pause(), NOT_STORED);
}

TEST_F(Sellers, RefusesMalformedAndDuplicateCodes)
{
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"*A", "Koodi ei saa alkaa t\x84hdell\x84 (*)"},
        {" A", "Tieto ei saa sis\x84lt\x84\x84 v\x84lily\x94ntej\x84"},
        {"1", "On jo olemassa"},
    };
    add_seller("1", "Maija");
    for (const Case& c : cases) {
        std::string shown;
        key(kit::K_DOWN);               // the empty row 1, on its code
        type_then(c.code, kit::K_TAB);  // refused: the cursor stays
        note_error(&shown);
        kit::test::at_wait([] {
            EXPECT_STREQ(kit::item_name(kit::form_current_cell(tq7.myyjat_fm)), "myyja_koodi");
        });
        key(kit::K_ESC);
        key('e');
        EXPECT_EQ(bc70_myyja_kdit(nullptr), 0) << c.code;
        EXPECT_EQ(shown, c.message) << c.code;
        EXPECT_EQ(sellers().size(), 1u);
    }
}

// A new row with a name and no code, or a code and no name: F10 and yes
// leave the form open on the missing cell, nothing stored; typing it and
// storing again goes through.
TEST_F(Sellers, HalfANewRowIsRefusedOnStoring)
{
    struct Case {
        const char* code;
        const char* name;
        const char* missing;  // the cell the cursor is left on
        const char* typed;    // into it then
    };
    const Case cases[] = {
        {"", "Nimet\x94n", "myyja_koodi", "2"},
        {"3", "", "myyja_nimi", "Koodillinen"},
    };
    add_seller("1", "Maija");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        const std::vector<seller> before = sellers();
        const int row = static_cast<int>(before.size());  // the first empty row
        for (int i = 0; i < row; ++i)
            key(kit::K_DOWN);  // onto the row's code
        type_then(c.code, kit::K_TAB);
        type_then(c.name, kit::K_F10);
        key('k');
        std::string shown;
        note_error(&shown);
        std::vector<seller> meanwhile;
        kit::test::at_wait([&meanwhile, row, &c] {
            meanwhile = sellers();
            kit::Field* reg = kit::form_item(tq7.myyjat_fm, "myyjat_sr");
            EXPECT_EQ(kit::region_current_row(reg), row);
            EXPECT_STREQ(kit::item_name(kit::form_current_cell(tq7.myyjat_fm)), c.missing);
        });
        type_then(c.typed, kit::K_F10);
        key('k');
        EXPECT_EQ(bc70_myyja_kdit(nullptr), 0);
        EXPECT_EQ(kit::test::keys_left(), 0);
        EXPECT_EQ(shown, "Kent\x84lle on annettava jokin arvo");
        EXPECT_EQ(meanwhile, before);
        std::vector<seller> s = sellers();
        ASSERT_EQ(s.size(), before.size() + 1);
        EXPECT_EQ(s.back().code, c.code[0] ? c.code : c.typed);
        EXPECT_EQ(s.back().name, c.name[0] ? c.name : c.typed);
        EXPECT_EQ(last_pause(), STORED);
    }
}

// No sellers, and a new row typed and emptied again: the form was changed,
// yet nothing was stored, and the message says so.
TEST_F(Sellers, NothingToStoreIsToldSo)
{
    type_then("2", kit::K_TAB);
    type_then("Pekka", kit::K_SHIFT_TAB);
    type_then(" ", kit::K_TAB);
    type_then(" ", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_myyja_kdit(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_TRUE(sellers().empty());
    EXPECT_EQ(last_pause(), NOT_STORED);
}

TEST_F(Sellers, DeletedCodeCanBeTypedAgainInANewRow)
{
    add_seller("1", "Maija");
    type_then(" ", kit::K_DOWN);  // Maija's name emptied
    type_then("1", kit::K_TAB);   // the same code in a new row
    type_then("Mikko", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_myyja_kdit(nullptr), 0);
    std::vector<seller> s = sellers();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].code, "1");
    EXPECT_EQ(s[0].name, "Mikko");
    EXPECT_EQ(last_pause(), STORED);
}

}  // namespace
}  // namespace tq7test
