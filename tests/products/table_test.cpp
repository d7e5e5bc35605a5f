// The product table through tq5's main: filling by sort code, rows edited,
// added and deleted and stored together, the cell and row checks.
#include "kit/form.h"
#include "tests/products/tq5_fixture.h"

namespace tq5test {
namespace {

using kit::test::key;
using kit::test::keys;
using kit::test::type;

class Table : public Tq5 {
 protected:
    // The table filled with the products whose sort code begins with 100;
    // the cursor then on row 0's sort code.
    static void open_prefix_100()
    {
        key('a');
        type("100");
        key(kit::K_TAB);
        type(" ");
        key(kit::K_TAB);
    }
    // Row r's code, into nimike of the empty row 3, EAN, then F10.
    static void new_row_and_save(const char* code, const char* name, const char* ean)
    {
        type(code);
        key(kit::K_TAB);
        type(name);
        keys({kit::K_TAB, kit::K_TAB, kit::K_TAB, kit::K_TAB, kit::K_TAB});
        type(ean);
    }
};

TEST_F(Table, RowsEditedAddedAndDeletedAreStoredTogether)
{
    small_shop();
    std::vector<std::string> pauses;
    open_prefix_100();
    golden_screen("tq55_fm.screen");
    keys({kit::K_TAB, kit::K_TAB});  // row 0: name
    type("Kahvi Juhla 450 g");
    key(kit::K_DOWN);                  // row 1
    key(kit::K_SHIFT_TAB);             // its code
    type(" ");                         // emptied: the product goes
    keys({kit::K_DOWN, kit::K_DOWN});  // row 3, empty
    new_row_and_save("5001", "uusi tuote", "6410000050015");
    std::string saving;
    kit::test::at_wait([&] { saving = kit::message_text(); });
    key(kit::K_F10);
    key('l');
    EXPECT_EQ(run(), 0);
    reopen();
    EXPECT_EQ(codes(), "1001 1010 2001 5001");
    std::vector<stored> all = products();
    EXPECT_STREQ(all[0].rec.nimike, "Kahvi Juhla 450 g");
    EXPECT_EQ(all[0].dba, 1);
    EXPECT_EQ(int32_t{all[0].rec.varasto_kpl}, 48);
    EXPECT_STREQ(all[3].rec.nimike, "Uusi tuote");
    EXPECT_STREQ(all[3].rec.EANkoodi, "6410000050015");
    EXPECT_STREQ(all[3].rec.item_class, "MYYN");
    EXPECT_EQ(int32_t{all[3].rec.changed_date}, TODAY);
    EXPECT_STREQ(all[2].rec.nimike, "Maito 1 l");  // untouched
}

TEST_F(Table, NoAtAStatusQuestionStoresNothing)
{
    small_shop();
    open_prefix_100();
    keys({kit::K_TAB, kit::K_TAB});
    type("Kahvi Juhla 450 g");
    key(kit::K_DOWN);
    key(kit::K_SHIFT_TAB);
    type(" ");
    keys({kit::K_DOWN, kit::K_DOWN});
    new_row_and_save("5001", "uusi tuote", "6410000050015");
    // Product 1001 goes behind the table's back: its rewrite fails.
    kit::test::at_wait([] {
        int32_t dba = 1;
        ASSERT_EQ(engine::crset(&dba, 0), 0);
        ASSERT_EQ(engine::disdel(0), 0);
    });
    key(kit::K_F10);
    key(kit::K_ENTER);  // the engine's own error window
    std::string question;
    kit::test::at_wait([&] { question = screen_text(); });
    key('e');  // "Jatkaminen vaarallista, keskeytetäänkö?" no
    key('l');
    EXPECT_EQ(run(), 0);
    EXPECT_NE(question.find("Tietokantavirhe:"), std::string::npos) << question;
    EXPECT_NE(question.find("dd_recwrite: crset(tuote_rec)"), std::string::npos) << question;
    reopen();
    // 1001 was removed outside; nothing of the table's save stands.
    EXPECT_EQ(codes(), "1002 1010 2001");
}

TEST_F(Table, RowWithoutACodeIsNoProduct)
{
    small_shop();
    open_prefix_100();
    keys({kit::K_DOWN, kit::K_DOWN, kit::K_DOWN, kit::K_TAB, kit::K_TAB});  // row 3's name
    type("vain nimi");
    key(kit::K_F10);
    key('l');
    EXPECT_EQ(run(), 0);
    reopen();
    EXPECT_EQ(codes(), "1001 1002 1010 2001");
    char empty[10] = "";
    EXPECT_EQ(engine::keyfind(tq5db::TUOTEKDI, empty, 0), engine::NOT_FOUND);
}

TEST_F(Table, CellAndRowChecks)
{
    small_shop();
    std::string other_row, in_db, empty_cell;
    open_prefix_100();
    keys({kit::K_DOWN, kit::K_DOWN, kit::K_DOWN, kit::K_TAB});  // row 3's code
    type("1002");
    key(kit::K_TAB);
    kit::test::at_wait([&] { other_row = kit::error_text(); });
    key(kit::K_HOME);
    type("2001");  // in the database, not in the table
    key(kit::K_TAB);
    kit::test::at_wait([&] { in_db = kit::error_text(); });
    key(kit::K_HOME);
    type("5001");
    key(kit::K_DOWN);  // a code without a name and EAN cannot be left
    note_error(&empty_cell);
    key(kit::K_ENTER);
    kit::test::at_wait([] {
        kit::Field* reg = kit::form_item(kit::form_current(), "tuote_sr");
        EXPECT_EQ(kit::region_current_row(reg), 3);
        EXPECT_EQ(kit::region_current_col(reg), 3);
    });
    key(kit::K_ESC);
    std::string quit;
    key('l');
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(other_row, "TUOTEKDI on jo k\x84yt\x94ss\x84, kts. rivi 2. Vaihto-F3=Alkup.arvo");
    EXPECT_EQ(in_db, "TUOTEKDI l\x94ytyy jo tietokannasta. Vaihto-F3=Alkup.arvo");
    EXPECT_EQ(empty_cell, "Tyhji\x84 kentti\x84 ei sallita, paina [enter]");
    reopen();
    EXPECT_EQ(codes(), "1001 1002 1010 2001");
}

TEST(TableRows, SortCodeNormalisedAndTagKept)
{
    char out[16];
    EXPECT_EQ(normalise_sort_code(out, "   -   -   "), 0);
    EXPECT_EQ(normalise_sort_code(out, "100-   -"), 3);
    EXPECT_STREQ(out, "100");
    EXPECT_EQ(normalise_sort_code(out, "100-002-003"), 11);
    EXPECT_STREQ(out, "100 002 003");
    table_row r;
    clear_table_row(&r, 4);
    EXPECT_EQ(r.row_number, 5);
    EXPECT_STREQ(r.item_class, "MYYN");
    EXPECT_EQ(row_state(&r), 0);
    set_row_tag(&r, 1, 77);
    set_row_state(&r, 0);
    EXPECT_EQ(row_dba(&r), 77);
    EXPECT_EQ(row_state(&r), 0);
}

}  // namespace
}  // namespace tq5test
