// The payment-method editor against the engine.
#include <cstdio>

#include "tests/params/tq7_fixture.h"

namespace tq7test {
namespace {

using kit::test::key;
using kit::test::keys;
using kit::test::type;

class Methods : public Tq7 {};

// One session changes PANK, deletes LASK, creates LUOT and leaves KÄTE alone, so the three kinds
// of write are stored together from a single yes.
TEST_F(Methods, StoresChangesAndDeletes)
{
    add_method("K\x8eTE", "K\x84teinen", "1", 0, 1);
    add_method("PANK", "Pankki", "2", 0, 2);
    add_method("LASK", "Lasku", "3", 0, 4);
    engine::DbAddr kate_before = 0;
    // The address is kept to show later that the untouched record stayed where it was and was not
    // deleted and created again.
    ASSERT_TRUE(find_method("K\x8eTE", nullptr, &kate_before));

    // Rows in group order: KÄTE, PANK, LASK. The cursor starts on KÄTE's code.
    keys({kit::K_DOWN, kit::K_TAB});
    type_then("Pankkikortti", kit::K_TAB);
    key(kit::K_TAB);                  // kind
    type_then("10,00", kit::K_DOWN);  // PANK's smallest amount
    // Down keeps the column, so the cursor is on LASK's smallest amount. Three Shift-Tabs go back
    // over the kind and the name to the code.
    keys({kit::K_SHIFT_TAB, kit::K_SHIFT_TAB, kit::K_SHIFT_TAB});
    type_then(" ", kit::K_DOWN);    // LASK's code emptied: deleted
    type_then("LUOT", kit::K_TAB);  // a new row starts on its code
    type_then("Luottokortti", kit::K_TAB);
    // The rest of the row follows in field order: kind, smallest amount, identification limit,
    // authorization limit, copies, group and order number. Amounts are in hundredths, so "50" is
    // stored as 5000 and "1000,50" as 100050.
    type_then("LUOT", kit::K_TAB);
    type_then("50", kit::K_TAB);
    type_then("300", kit::K_TAB);
    type_then("1000,50", kit::K_TAB);
    type_then("2", kit::K_TAB);
    type_then("2", kit::K_TAB);
    type_then("3", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(last_pause(), STORED);

    payment_method_rec r;
    engine::DbAddr kate_after = 0;
    ASSERT_TRUE(find_method("K\x8eTE", &r, &kate_after));
    EXPECT_EQ(kate_after, kate_before);
    EXPECT_STREQ(r.method_name, "K\x84teinen");
    ASSERT_TRUE(find_method("PANK", &r));
    EXPECT_STREQ(r.method_name, "Pankkikortti");
    EXPECT_EQ(int(r.min_amount), 1000);
    EXPECT_EQ(int(r.order_no), 2);
    EXPECT_FALSE(find_method("LASK"));
    ASSERT_TRUE(find_method("LUOT", &r));
    EXPECT_STREQ(r.method_name, "Luottokortti");
    EXPECT_STREQ(r.method_kind, "LUOT");
    EXPECT_EQ(int(r.min_amount), 5000);
    EXPECT_EQ(int(r.id_limit), 30000);
    EXPECT_EQ(int(r.auth_limit), 100050);
    EXPECT_EQ(int(r.copies), 2);
    EXPECT_STREQ(r.group_code, "2");
    EXPECT_EQ(int(r.order_no), 3);
    for (char c : r.method_extra)
        EXPECT_EQ(c, 0);
    // Three at the start, less LASK, plus LUOT.
    EXPECT_EQ(methods().size(), 3u);
}

TEST_F(Methods, UnchangedFormLeavesWithoutAskingAndChangedAsks)
{
    add_method("K\x8eTE", "K\x84teinen", "1");
    key(kit::K_F10);
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(last_pause(), NOT_STORED);

    // The second round does change the form, so Esc brings up the store question; 'e' answers no
    // and the old name must still be in the database.
    keys({kit::K_TAB});
    type_then("Kassa", kit::K_ESC);
    key('e');
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    payment_method_rec r;
    ASSERT_TRUE(find_method("K\x8eTE", &r));
    EXPECT_STREQ(r.method_name, "K\x84teinen");
    EXPECT_EQ(last_pause(), NOT_STORED);
}

TEST_F(Methods, MovingAMethodToAnotherRowKeepsIt)
{
    add_method("K\x8eTE", "K\x84teinen", "1");
    add_method("PANK", "Pankki", "2");
    // PANK's row emptied, PANK typed again into the empty row below.
    key(kit::K_DOWN);
    // Emptying the code marks the stored PANK for deletion. That has to take effect before the new
    // row is created, or the new PANK would meet the old one's key.
    type_then(" ", kit::K_DOWN);
    type_then("PANK", kit::K_TAB);
    type_then("Pankkikortti", kit::K_F10);
    key('k');  // a failed creation would ask its status question here
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    payment_method_rec r;
    ASSERT_TRUE(find_method("PANK", &r));
    EXPECT_STREQ(r.method_name, "Pankkikortti");
    // Still two: the old PANK is gone and the new one took its place.
    EXPECT_EQ(methods().size(), 2u);
    EXPECT_EQ(last_pause(), STORED);
}

// Storing the rows one after another would fail at the first, since PANK is still in use by the
// second row when the first one takes it. The exchange must go through without such a clash.
TEST_F(Methods, CodesExchangedBetweenRowsAreStored)
{
    add_method("K\x8eTE", "K\x84teinen", "1");
    add_method("PANK", "Pankki", "2");
    engine::DbAddr a_kate = 0, a_pank = 0;
    find_method("K\x8eTE", nullptr, &a_kate);
    find_method("PANK", nullptr, &a_pank);
    // Each row's code typed as the other's: the table has no duplicate when
    // both are typed, so the first one is typed as a passing code.
    type_then("XX", kit::K_DOWN);
    type_then("K\x8eTE", kit::K_UP);
    type_then("PANK", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    payment_method_rec r;
    engine::DbAddr a = 0;
    ASSERT_TRUE(find_method("PANK", &r, &a));
    // Each record stays at its address and keeps its name; only the codes change places. The
    // record that was KÄTE is now PANK, still named Käteinen.
    EXPECT_EQ(a, a_kate);
    EXPECT_STREQ(r.method_name, "K\x84teinen");
    ASSERT_TRUE(find_method("K\x8eTE", &r, &a));
    EXPECT_EQ(a, a_pank);
    EXPECT_STREQ(r.method_name, "Pankki");
    EXPECT_EQ(methods().size(), 2u);
}

TEST_F(Methods, RefusesMalformedAndDuplicateCodes)
{
    struct Case {
        const char* code;
        const char* message;
    };
    // A leading blank followed by letters is refused as a blank inside the code, unlike a lone
    // blank, which empties the cell.
    const Case cases[] = {
        {"*ABC", "Koodi ei saa alkaa t\x84hdell\x84 (*)"},
        {"A B", "Tieto ei saa sis\x84lt\x84\x84 v\x84lily\x94ntej\x84"},
        {" AB", "Tieto ei saa sis\x84lt\x84\x84 v\x84lily\x94ntej\x84"},
        {"K\x8eTE", "On jo olemassa"},
    };
    add_method("K\x8eTE", "K\x84teinen", "1");
    for (const Case& c : cases) {
        std::string shown;
        // Goes to the empty second row, below KÄTE. Nothing is stored in any round, so each case
        // starts from the same single method.
        key(kit::K_DOWN);
        type_then(c.code, kit::K_TAB);
        note_error(&shown);
        // Runs at the wait after the error message: the cursor must still be on the refused code
        // although Tab was pressed.
        kit::test::at_wait([] {
            EXPECT_STREQ(kit::item_name(kit::form_current_cell(tq7.maksutavat_fm)), "mtapakoodi");
        });
        // The refused text counts as a change, so Esc asks whether to store and 'e' says no.
        key(kit::K_ESC);
        key('e');
        EXPECT_EQ(bc70_maksutavat(nullptr), 0) << c.code;
        EXPECT_EQ(shown, c.message) << c.code;
        EXPECT_EQ(methods().size(), 1u);
    }
}

TEST_F(Methods, TypedRowWithoutCodeIsRefusedOnStoring)
{
    add_method("K\x8eTE", "K\x84teinen", "1");
    // Tab may pass an empty code, as the row could still be left unused. The missing code is
    // noticed only when the form is stored.
    keys({kit::K_DOWN, kit::K_TAB});
    type_then("Ilman koodia", kit::K_F10);
    key('k');
    std::string shown;
    note_error(&shown);
    kit::test::at_wait([] {
        kit::Field* reg = kit::form_item(tq7.maksutavat_fm, "maksutavat_sr");
        // Rows count from 0, so this is the second row. The cursor was on the name when F10 was
        // pressed, and the refusal moves it to the code that is missing.
        EXPECT_EQ(kit::region_current_row(reg), 1);
        EXPECT_STREQ(kit::item_name(kit::form_current_cell(tq7.maksutavat_fm)), "mtapakoodi");
    });
    key(kit::K_ESC);
    key('e');
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(shown, "Kent\x84lle on annettava jokin arvo");
    EXPECT_EQ(methods().size(), 1u);
}

// One method more than the form's thirty rows, so that M31 exists in the database without being in
// the table.
class ManyMethods : public Tq7 {
 protected:
    void SetUp() override
    {
        // Has to come first, as add_method writes into the database that the base fixture
        // prepares.
        Tq7::SetUp();
        for (int i = 1; i <= 31; ++i) {
            char code[5], group[8], name[26];
            std::snprintf(code, sizeof code, "M%02d", i);
            // Two digits with a leading zero make text order equal number order: G02 sorts before
            // G10, and G31 comes last.
            std::snprintf(group, sizeof group, "G%02d", i);
            std::snprintf(name, sizeof name, "Tapa %d", i);
            add_method(code, name, group);
        }
    }
};

TEST_F(ManyMethods, OnlyTheFirstThirtyInGroupOrderAreTouched)
{
    payment_method_rec last_before;
    engine::DbAddr a_before = 0;
    ASSERT_TRUE(find_method("M31", &last_before, &a_before));
    type_then("X01", kit::K_F10);  // M01 renamed
    key('k');
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_EQ(last_pause(), STORED);
    EXPECT_TRUE(find_method("X01"));
    EXPECT_FALSE(find_method("M01"));
    payment_method_rec last_after;
    engine::DbAddr a_after = 0;
    ASSERT_TRUE(find_method("M31", &last_after, &a_after));
    EXPECT_EQ(a_after, a_before);
    // Compares whole records, so a change in a field the form does not show would be noticed too.
    EXPECT_EQ(std::memcmp(&last_after, &last_before, sizeof last_after), 0);
}

TEST_F(ManyMethods, AFailedWriteAnsweredNoStoresNothing)
{
    // M31 is not in the table: typing its code over M30's gives a duplicate
    // key when stored; going on past the question must not commit the rest.
    keys({kit::K_TAB});
    // Changes M01's name first, to have a good write that the later failure must undo. Four Page
    // Downs in all bring the cursor to M30, still in the name column.
    type_then("Muutettu", kit::K_PGDN);
    for (int i = 0; i < 3; ++i)
        key(kit::K_PGDN);
    keys({kit::K_SHIFT_TAB});
    // The form looks for duplicates among its own rows and M31 is not one of them, so the code is
    // accepted when typed and refused only by the engine.
    type_then("M31", kit::K_F10);
    key('k');
    std::string question;
    // Collects the whole screen while the question is up, since the error text and the name of the
    // failed step may stand on different rows.
    kit::test::at_wait([&question] {
        for (int r = 0; r < 25; ++r)
            question += kit::test::row(r) + "\n";
    });
    key('e');
    EXPECT_EQ(bc70_maksutavat(nullptr), 0);
    EXPECT_NE(question.find("3 duplicate key, key already exists"), std::string::npos) << question;
    EXPECT_NE(question.find("mtavan p\x84ivitys"), std::string::npos) << question;
    EXPECT_EQ(last_pause(), NOT_STORED);
    payment_method_rec r;
    ASSERT_TRUE(find_method("M01", &r));
    // M01 has its old name back, which shows that the rows are stored in one transaction and not
    // one by one.
    EXPECT_STREQ(r.method_name, "Tapa 1");
    EXPECT_TRUE(find_method("M30"));
    EXPECT_EQ(methods().size(), 31u);
}

}  // namespace
}  // namespace tq7test
