// The product register's wrappers over tq5db, opened alone as database 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/databases/db_fixture.h"
#include "databases/tq5db_access.h"

using dbtest::expect_question;
using dbtest::expect_window;
using dbtest::Shown;
using dbtest::shown;

// Drives the product wrappers and then looks at the stored data through the engine's own calls. A
// record travels through two globals: a test fills tuote_rec, dd_recwrite stores it, and tuote_dba
// afterwards holds its address. A window waits for its key inside the wrapper, so the answer must
// be queued with expect_question or expect_window before the call, and shown() tells afterwards
// what appeared. An answer left unused fails the test in Shop::TearDown. marked_keys collects the
// key types passed to mark_search_key.
std::vector<int32_t> marked_keys;
// Stands outside the unnamed namespace so that the wrappers can link to it; it records the key
// type and marks nothing on the screen.
int mark_search_key(int32_t key_type)
{
    marked_keys.push_back(key_type);
    return 1;
}

namespace {

// Each text is copied with strcpy and must fit its field with the terminator. The word struct is
// needed where the type is meant, because the global variable tuote_rec hides the type's name.
struct tuote_rec product(const char* code, const char* ean, const char* name, const char* sort)
{
    struct tuote_rec p = {};
    std::strcpy(p.tuotekdi, code);
    std::strcpy(p.EANkoodi, ean);
    std::strcpy(p.nimike, name);
    std::strcpy(p.LAJITTELUKDI, sort);
    std::strcpy(p.yksikko, "kpl");
    std::strcpy(p.product_group, "0000");
    p.vat_flag = 'K';
    std::strcpy(p.item_class, "MYYN");
    return p;
}

// Gives each test an empty tq5db and cleared form globals. add() writes through the wrapper, while
// count() and stored() ask the engine directly and move its current record, so a test that depends
// on the current record must set it after calling them.
class ProductAccess : public dbtest::Shop {
 protected:
    void SetUp() override
    {
        dbtest::Shop::SetUp();
        ASSERT_EQ(engine::open("tq5db", "x"), 0);
        std::memset(&tuote_rec, 0, sizeof tuote_rec);
        tuote_dba = 0;
        current_key = 0;
        marked_keys.clear();
    }
    // Stores a product as the form would: new, through dd_recwrite.
    int32_t add(const struct tuote_rec& p)
    {
        tuote_rec = p;
        // Argument 0 asks for a new record. EXPECT is used because a gtest ASSERT cannot return
        // from a function with a value.
        EXPECT_EQ(dd_recwrite(0), 0);
        return tuote_dba;
    }
    int count()
    {
        int n = 0;
        // Walks the product code key; codes are unique, so a product is met once. Any non-zero
        // status ends the walk, an error as well as the end of the key.
        for (int16_t s = engine::keyfirst(tq5db::TUOTEKDI, 0); s == 0;
             s = engine::keynext(tq5db::TUOTEKDI, 0))
            ++n;
        return n;
    }
    struct tuote_rec stored(int32_t dba)
    {
        struct tuote_rec p = {};
        EXPECT_EQ(engine::crset(&dba, 0), 0);
        EXPECT_EQ(engine::recread(&p, 0), 0);
        return p;
    }
};

bool question_shows(const Shown& s, const char* status_line, const std::string& context)
{
    // Looks for at most the first 40 characters of the context; the longest one used here has 32,
    // so the contexts are compared whole.
    return s.kind == Shown::Question && s.text.find(status_line) != std::string::npos &&
           s.text.find(context.substr(0, 40)) != std::string::npos;
}

TEST_F(ProductAccess, NewProductIsStoredAndOwnsItsSets)
{
    int32_t dba = add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    EXPECT_NE(dba, 0);
    EXPECT_EQ(std::string(stored(dba).nimike), "Kahvi");
    // The new product is the owner of both sets: a walk finds them empty.
    EXPECT_EQ(engine::findfm(tq5db::TUOTE_TMYYNTI, 0), engine::END_OF_SET);
    EXPECT_EQ(engine::findfm(tq5db::TUOTE_TLISA, 0), engine::END_OF_SET);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ProductAccess, DuplicateCodeOrEanIsRefusedWithTheMessage)
{
    int32_t first = add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    // Each case repeats one key and renews the other: first the code A1 with a new EAN, then the
    // EAN with a new code. The message gives the name 20 columns: Kahvi gets 15 blanks on its
    // left, and the 25-character tea name is cut after the blank that follows irtotee.
    struct Case {
        struct tuote_rec p;
        std::string message;
    } cases[] = {
        {product("A1", "6410000000020", "Kahvi", "100-001-002"),
         "VIRHE: A1 " + std::string(15, ' ') + "Kahvi, uudelleen ==> ohitettu, paina ENTER"},
        {product("B2", "6410000000013", "Tee, musta, irtotee 250 g", "100-001-003"),
         "VIRHE: B2 Tee, musta, irtotee , uudelleen ==> ohitettu, paina ENTER"},
    };
    for (const Case& c : cases) {
        shown().clear();
        tuote_rec = c.p;
        tuote_dba = first;
        expect_window();
        EXPECT_EQ(dd_recwrite(0), engine::DUPLICATE);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].kind, Shown::Error);
        EXPECT_EQ(shown()[0].text, c.message);
        EXPECT_EQ(tuote_dba, first);  // keeps its value
        EXPECT_EQ(count(), 1);
    }
}

TEST_F(ProductAccess, NamesAndSortCodesMayRepeat)
{
    add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    add(product("A2", "6410000000020", "Kahvi", "100-001-001"));
    add(product("A3", "6410000000037", "Kahvi", ""));
    add(product("A4", "6410000000044", "Tee", ""));
    EXPECT_EQ(count(), 4);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ProductAccess, RewriteKeepsTheAddressAndTakesANewCode)
{
    int32_t dba = add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    add(product("B1", "6410000000020", "Tee", "100-001-002"));
    tuote_rec = product("A9", "6410000000013", "Kahvi tumma", "100-001-001");
    // A non-zero argument rewrites the record at that address. The unchanged EAN is the record's
    // own and does not count as a duplicate; the count of 2 below shows that no new record was
    // made.
    EXPECT_EQ(dd_recwrite(dba), 0);
    EXPECT_EQ(std::string(stored(dba).tuotekdi), "A9");
    EXPECT_EQ(count(), 2);
}

TEST_F(ProductAccess, FailedWritesAskTheStatusQuestion)
{
    int32_t a = add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    int32_t b = add(product("B1", "6410000000020", "Tee", "100-001-002"));

    // Another product's code on a rewrite.
    tuote_rec = product("A1", "6410000000020", "Tee", "100-001-002");
    expect_question();
    // A duplicate met by a rewrite raises the status question, whereas one met by a create gives
    // the error window.
    EXPECT_EQ(dd_recwrite(b), engine::DUPLICATE);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(question_shows(shown()[0], "3 duplicate key, key already exists",
                               "dd_recwrite: recwrite(tuote_rec)"));
    EXPECT_EQ(std::string(stored(b).tuotekdi), "B1");

    // A product deleted meanwhile.
    ASSERT_EQ(dd_delete_vrstodb(tq5db::TUOTE_REC, a, 0), 0);
    shown().clear();
    tuote_rec = product("A1", "6410000000013", "Kahvi", "100-001-001");
    expect_question();
    // The code and EAN of A1 are free again after the delete, so what stops this rewrite is the
    // address, at the crset step.
    EXPECT_EQ(dd_recwrite(a), engine::E_BAD_ADDRESS);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(
        question_shows(shown()[0], "-6 invalid db_address", "dd_recwrite: crset(tuote_rec)"));
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(engine::tx_active());

    // A create that fails otherwise than on a key: the address is not taken
    // from whatever record happens to be current.
    engine::close();
    shown().clear();
    tuote_dba = b;
    expect_question();
    EXPECT_EQ(dd_recwrite(0), engine::E_NOT_OPEN);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(
        question_shows(shown()[0], "-1 database not opened", "dd_recwrite: fillnew(tuote_rec)"));
    EXPECT_EQ(tuote_dba, b);
}

TEST_F(ProductAccess, CrsetPlacesTheKeyCursorOnThatVeryRecord)
{
    int32_t k1 = add(product("K1", "6410000000013", "Kahvi", "100-001-001"));
    int32_t k2 = add(product("K2", "6410000000020", "Kahvi", "100-001-002"));
    int32_t k3 = add(product("K3", "6410000000037", "Kahvi", "100-001-003"));
    int32_t t1 = add(product("T1", "6410000000044", "Tee", "100-001-004"));
    (void)k1;
    // Three products are called Kahvi, so a search by name alone could not tell K2 from K1 or K3.
    // The address decides, and the cursor must stand on K2 within the run of equal names.
    EXPECT_EQ(dd_crset(k2, tq5db::NIMIKE), 0);
    EXPECT_EQ(tuote_dba, k2);
    EXPECT_EQ(std::string(tuote_rec.tuotekdi), "K2");
    // The next step on the name key continues after it.
    ASSERT_EQ(engine::keynext(tq5db::NIMIKE, 0), 0);
    // keynext moves the engine alone; dd_recread then brings the record and its address into
    // tuote_rec and tuote_dba.
    EXPECT_EQ(dd_recread(), 0);
    EXPECT_EQ(tuote_dba, k3);
    ASSERT_EQ(engine::keynext(tq5db::NIMIKE, 0), 0);
    EXPECT_EQ(dd_recread(), 0);
    EXPECT_EQ(tuote_dba, t1);

    // 0: the engine's current record.
    int32_t k3_again = k3;
    ASSERT_EQ(engine::crset(&k3_again, 0), 0);
    EXPECT_EQ(dd_crset(0, tq5db::NIMIKE), 0);
    EXPECT_EQ(tuote_dba, k3);
    EXPECT_TRUE(shown().empty());
}

// A product without an EAN code is in no place of the EAN key: made current
// on that key it is read itself, and the next step gives the first EAN code.
TEST_F(ProductAccess, CrsetOnTheEanKeyOfAProductWithoutOne)
{
    int32_t k1 = add(product("K1", "6410000000013", "Kahvi", "100-001-001"));
    add(product("I1", "", "Irtokarkki", "100-001-002"));
    // I1 and I2 both lack an EAN and are both accepted: an empty EAN takes no part in the
    // uniqueness check.
    int32_t i2 = add(product("I2", "", "Irtopähkinä", "100-001-003"));
    add(product("K2", "6410000000020", "Kahvi", "100-001-004"));
    EXPECT_EQ(dd_crset(i2, tq5db::EANKOODI), 0);
    EXPECT_EQ(tuote_dba, i2);
    EXPECT_EQ(std::string(tuote_rec.tuotekdi), "I2");
    ASSERT_EQ(engine::keynext(tq5db::EANKOODI, 0), 0);
    EXPECT_EQ(dd_recread(), 0);
    EXPECT_EQ(tuote_dba, k1);
    EXPECT_TRUE(shown().empty());
}

TEST_F(ProductAccess, ReadAndSetorWithoutACurrentRecordAsk)
{
    int32_t a = add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    ASSERT_EQ(engine::disdel(0), 0);  // no current record afterwards
    (void)a;
    // Four waits are answered, since both wrappers carry on after a failed first step: dd_recread
    // goes from recread to crget, dd_setor from TUOTE_TMYYNTI to TUOTE_TLISA.
    for (int i = 0; i < 4; ++i)
        expect_question();
    dd_recread();
    dd_setor();
    ASSERT_EQ(shown().size(), 4u);
    const char* contexts[] = {"dd_recread: recread(tuote_rec)", "dd_recread: crget(tuote_rec)",
                              "dd_setor: setor(TUOTE_TMYYNTI)", "dd_setor: setor(TUOTE_TLISA)"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(question_shows(shown()[i], "-7 no current record", contexts[i])) << contexts[i];
}

TEST_F(ProductAccess, DeleteOnlyTheRecordAtTheAddressAndOfTheType)
{
    int32_t a = add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    int32_t b = add(product("B1", "6410000000020", "Tee", "100-001-002"));

    // Nothing shown (address 0) while another product is current: nothing goes.
    ASSERT_EQ(VAL_key_str(0, "B1", tq5db::TUOTEKDI, 0, 0), 3);  // leaves B1 current
    // Refused without a question: shown() is not cleared in this test and holds a single entry
    // after the next case.
    EXPECT_EQ(dd_delete_vrstodb(tq5db::TUOTE_REC, 0, 0), engine::E_BAD_ADDRESS);
    EXPECT_EQ(count(), 2);

    // The wrong record type.
    expect_question();
    EXPECT_EQ(dd_delete_vrstodb(10001, a, 0), engine::E_NO_RECORD_TYPE);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(
        question_shows(shown()[0], "-46 no current record type", "dd_delete_vrstodb: rec_type"));
    EXPECT_EQ(count(), 2);

    EXPECT_EQ(dd_delete_vrstodb(tq5db::TUOTE_REC, a, 0), 0);
    EXPECT_EQ(count(), 1);
    // Gone already: its address names no record, and B1 (current) stays.
    ASSERT_EQ(engine::crset(&b, 0), 0);
    // B1 was made current again because count() had moved the cursor; a delete that went by the
    // current record would take it.
    EXPECT_EQ(dd_delete_vrstodb(tq5db::TUOTE_REC, a, 0), engine::E_BAD_ADDRESS);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(ProductAccess, KeyfindShowsTheNextProductOnAMiss)
{
    add(product("100", "6410000000013", "Kahvi", "100-001-001"));
    add(product("300", "6410000000020", "Tee", "100-001-002"));
    add(product("500", "6410000000037", "Sokeri", "100-001-003"));
    const char* notice = "Täysin vastaavaa ei löytynyt, tässä on seuraava. Paina ENTER";
    // key is 0 for the product code, 1 for the EAN and 2 for the name. The EAN ending in 030 lies
    // between those ending in 020 and 037, so product 500 is shown.
    struct Case {
        int32_t key;
        const char* text;
        bool notice;
        const char* shows;
    } cases[] = {
        {0, "300", false, "300"},
        {0, "2", true, "300"},  // first key above the text
        {0, "", true, "100"},
        {0, "9", true, "500"},  // past the last key: the last product
        {2, "Sokeri", false, "500"},
        {2, "Suola", true, "300"},  // "Tee" follows "Suola"
        {1, "6410000000030", true, "500"},
    };
    for (const Case& c : cases) {
        shown().clear();
        marked_keys.clear();
        current_key = c.key;
        // An answer is queued just for the misses; on an exact hit it would stay unused and fail
        // the test.
        if (c.notice)
            expect_window();
        EXPECT_EQ(dd_keyfind(c.key, c.text), 0) << c.text;
        EXPECT_EQ(std::string(tuote_rec.tuotekdi), c.shows) << c.text;
        EXPECT_EQ(marked_keys, std::vector<int32_t>{c.key});
        ASSERT_EQ(shown().size(), c.notice ? 1u : 0u) << c.text;
        if (c.notice) {
            EXPECT_EQ(shown()[0].kind, Shown::Message);
            EXPECT_EQ(shown()[0].text, notice);
        }
    }
}

TEST_F(ProductAccess, KeyfindOnAnEmptyDatabaseReadsNothing)
{
    tuote_rec = product("OLD", "1", "Vanha", "");
    tuote_dba = 77;
    expect_window();
    // A window still waits for Enter, but with no product to fall back on, the status is NOT_FOUND
    // and the old record and address stay.
    EXPECT_EQ(dd_keyfind(0, "A"), engine::NOT_FOUND);
    EXPECT_EQ(std::string(tuote_rec.tuotekdi), "OLD");
    EXPECT_EQ(tuote_dba, 77);
}

TEST_F(ProductAccess, KeyUseCheck)
{
    int32_t a = add(product("A1", "6410000000013", "Kahvi", "100-001-001"));
    int32_t b = add(product("B1", "6410000000020", "Tee", "100-001-002"));
    // Needed for the empty EAN cases below: a stored product without an EAN exists and still is
    // not reported as a clash.
    add(product("I1", "", "Irtokarkki", "100-001-003"));
    // expected is 0 when the value can stand as it is, 2 when it is free but differs from what the
    // record at dba holds, and 3 when another record has it. A dba of 0 means a record not stored
    // yet.
    struct Case {
        const char* text;
        int32_t field;
        int32_t dba;
        int16_t expected;
    } cases[] = {
        {"A1", tq5db::TUOTEKDI, 0, 3},  // taken, new record
        {"A1", tq5db::TUOTEKDI, a, 0},  // its own value
        {"A1", tq5db::TUOTEKDI, b, 3},  // another record's value
        {"C1", tq5db::TUOTEKDI, 0, 0},  // free, new record
        {"C1", tq5db::TUOTEKDI, a, 2},  // free, existing record
        {"100-001-002", tq5db::LAJITTELUKDI, b, 0},
        {"100-001-002", tq5db::LAJITTELUKDI, a, 3},
        {"6410000000013", tq5db::EANKOODI, a, 0},
        {"", tq5db::EANKOODI, 0, 0},  // no EAN code is no other product's
        {"", tq5db::EANKOODI, b, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VAL_key_str(14, c.text, c.field, 0, c.dba), c.expected)
            << c.text << " dba " << c.dba;
    EXPECT_TRUE(shown().empty());
}

TEST_F(ProductAccess, ChangeStampReadsTheKitClock)
{
    // The clock value 90512 comes back as 905: the last two digits, the seconds, are dropped.
    kit::test::set_now(19960305, 90512);
    char text[9] = "xxxxxxx";
    int32_t date = 0;
    int16_t time = 0;
    EXPECT_EQ(get_change_stamp(text, &date, &time), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(date, 19960305);
    EXPECT_EQ(time, 905);
}

TEST_F(ProductAccess, FullWidthTextsFitWithTheirTerminator)
{
    struct tuote_rec p = product("123456789", "6410000000013", "", "999-999-999");
    // Thirty letters fill the name without writing a terminator; the zero behind them comes from
    // the cleared record in product().
    std::memset(p.nimike, 'N', 30);
    int32_t dba = add(p);
    struct tuote_rec back = stored(dba);
    EXPECT_STREQ(back.tuotekdi, "123456789");
    EXPECT_STREQ(back.EANkoodi, "6410000000013");
    EXPECT_EQ(std::string(back.nimike), std::string(30, 'N'));
    EXPECT_STREQ(back.LAJITTELUKDI, "999-999-999");
}

}  // namespace
