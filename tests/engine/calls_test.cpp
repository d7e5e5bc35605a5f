// Results of every engine call on the test dictionary.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/admin.h"
#include "engine/db.h"
#include "tests/engine/helpers.h"
#include "tests/engine/testdict.h"

using namespace testdb;
using engine::DbAddr;

namespace {

// Clears the whole field first, so a short text is padded with zeros: "12" in a char[4] gives '1',
// '2', 0, 0. N comes from the array itself, so dst has to be a real array, not a pointer.
template <size_t N>
void put(char (&dst)[N], const char* s)
{
    // A text that fills the field keeps no NUL, as in a stored record.
    std::memset(dst, 0, N);
    // strnlen stops after N bytes, so a text longer than the field is cut to its first N bytes and
    // never runs past dst.
    std::memcpy(dst, s, strnlen(s, N));
}

// Fixture for the engine calls. gtest builds a new object for each test, so SetUp opens the
// database anew every time and no test relies on another's records. The add_ helpers store through
// fillnew, which also makes the new record the current one; many tests use that to call connect or
// setor straight after an add.
class Calls : public ::testing::Test {
 protected:
    // The dictionary, the callback and the database files are put in place before open. A failed
    // ASSERT here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        register_test_dictionary();
        install_callback();
        make_databases({"testdb"});
        ASSERT_EQ(engine::open("testdb", "x"), 0) << engine::last_message();
        // Cleared last, so tests that count callback calls start from zero whatever the set-up
        // logged.
        callback_log().calls.clear();
    }
    // Runs after every test in this file: check_all has to return an empty text while the database
    // is still open, so a call that gave the right status but left the stored data inconsistent
    // can still fail its test here.
    void TearDown() override
    {
        EXPECT_EQ(check_all(), "");
        engine::close();
    }

    // Stores `rec` as a new record of `type` and gives its address.
    template <class R>
    static DbAddr store(int32_t type, const R& rec, const char* what = "")
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        // `what` names the record in the failure message.
        EXPECT_EQ(engine::fillnew(type, &rec, 0), 0) << what;
        return current();
    }
    // The product code and the EAN are unique keys, so products that live together need different
    // values in both; the name, class and flag may repeat. The code doubles as the label of a
    // failed store.
    DbAddr add_prod(const char* code, const char* ean, const char* name, int16_t klass = 0,
                    int32_t stock = 0, char flag = 'A')
    {
        prod_rec p{};
        put(p.code, code);
        put(p.ean, ean);
        put(p.name, name);
        p.klass = klass;
        p.stock = stock;
        p.flag = flag;
        return store(PROD, p, code);
    }
    // Unlike products, lines with the same code, seller and name can be stored side by side;
    // several tests add "x", "1" repeatedly.
    DbAddr add_line(const char* code, const char* seller, const char* name, int32_t amount = 0)
    {
        line_rec l{};
        put(l.code, code);
        put(l.seller, seller);
        put(l.name, name);
        l.amount = amount;
        return store(LINE, l);
    }
    DbAddr add_day(int32_t day)
    {
        day_rec d{};
        d.day = day;
        return store(DAY, d);
    }
    DbAddr add_head(int32_t number)
    {
        head_rec h{};
        h.number = number;
        return store(HEAD, h);
    }
    // Gives 0 when there is no current record, since crget stores 0 in that case. The status isn't
    // checked, so a caller that expects a record compares the address.
    static DbAddr current()
    {
        DbAddr a = 0;
        engine::crget(&a, 0);
        return a;
    }
    // A failed ASSERT leaves just this helper; the calling test runs on with the current record it
    // had.
    static void set_current(DbAddr a) { ASSERT_EQ(engine::crset(&a, 0), 0); }
    // Text of `field` of the current record.
    static std::string text(int32_t field)
    {
        // The zeroed buffer is larger than the text fields read here, so a text that fills its
        // field without a NUL still ends properly.
        char buf[64] = {};
        EXPECT_EQ(engine::crread(field, buf, 0), 0);
        return buf;
    }
    // Walks a key with first/next (or last/prev), returning field `show` of each.
    static std::vector<std::string> key_walk(int32_t key, int32_t show, bool forward = true)
    {
        // Each successful key call makes the record found the current one, which is why text() can
        // read `show` from it. `show` may differ from `key`: walking by name while showing the
        // code tells records with equal names apart.
        std::vector<std::string> out;
        int16_t s = forward ? engine::keyfirst(key, 0) : engine::keylast(key, 0);
        // The cap of 100 ends a walk that would run in circles. In that case s is still 0, and the
        // check after the loop fails.
        while (s == 0 && out.size() < 100) {
            out.push_back(text(show));
            s = forward ? engine::keynext(key, 0) : engine::keyprev(key, 0);
        }
        EXPECT_EQ(s, engine::NOT_FOUND);
        return out;
    }
    // Walks the members under the set's current owner, so setor has to come first except for
    // system sets. Afterwards the set stands at its end and the last member, if any, is the
    // current record.
    static std::vector<DbAddr> set_walk(int32_t set)
    {
        // Collects addresses, not field values, so members with equal contents stay distinct when
        // the order is compared.
        std::vector<DbAddr> out;
        int16_t s = engine::findfm(set, 0);
        while (s == 0 && out.size() < 100) {
            out.push_back(current());
            s = engine::findnm(set, 0);
        }
        EXPECT_EQ(s, engine::END_OF_SET);
        return out;
    }
    // Counts the stored records of one type without going through a key or a set, so it also sees
    // a record that a faulty write left out of them.
    static int count(int32_t rtype)
    {
        int n = 0;
        DbAddr a = 0, at;
        int32_t t;
        char buf[256];
        while (engine::scan_records(a, rtype, &at, &t, buf, sizeof buf, 0) == 0) {
            ++n;
            // The next scan starts from the record just found; without this step the loop would
            // meet the same record again and not end.
            a = at;
        }
        return n;
    }

    // Constructed before SetUp and destroyed after TearDown, so it outlives the time the engine is
    // open.
    TempDir dir;
};

// The codes are added out of order, so the expected order can come from the key alone. A prefix
// comes before the longer text ("A", "AB"), and "Z" comes before "a" because capitals have the
// lower byte values.
TEST_F(Calls, TextKeysWalkInCp437ByteOrderAndEndWithNotFound)
{
    // 'Ä' is 0x8E and 'ö' 0x94 in CP437: above every ASCII letter.
    for (const char* c : {"ö", "a", "Z", "Ä", "B", "AB", "A"})
        add_prod(c, c, "n");
    std::vector<std::string> up = {"A", "AB", "B", "Z", "a", "Ä", "ö"};
    EXPECT_EQ(key_walk(PROD_CODE, PROD_CODE), up);
    std::vector<std::string> down(up.rbegin(), up.rend());
    EXPECT_EQ(key_walk(PROD_CODE, PROD_CODE, false), down);
    // Reaching the end of a key is a positive status, not an error, so neither walk calls the
    // callback.
    EXPECT_EQ(callback_log().calls.size(), 0u);
}

// With no products stored, keynext and keyprev also answer NOT_FOUND, although no earlier keyfirst
// or keyfind placed the cursor on a record.
TEST_F(Calls, EmptyKeyGivesNotFound)
{
    EXPECT_EQ(engine::keyfirst(PROD_CODE, 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keylast(PROD_CODE, 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keynext(PROD_CODE, 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyprev(PROD_CODE, 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyfind(PROD_CODE, "x", 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::status_word, engine::NOT_FOUND);
}

// A missed search still places the key cursor, in the gap where the text would stand. With 10, 20
// and 30 stored, "15" misses, then keynext gives 20 and keyprev gives 10. Text order decides: "2"
// falls between "10" and "20", and "200" between "20" and "30".
TEST_F(Calls, KeyfindHitMissAndNeighboursOfAMiss)
{
    for (const char* c : {"10", "20", "30"})
        add_prod(c, c, "n");
    struct Case {
        const char* search;
        int16_t find;
        const char* next;  // nullptr: keynext gives 2
        const char* prev;  // nullptr: keyprev gives 2
    } cases[] = {
        {"20", 0, "30", "10"},    {"15", 2, "20", "10"}, {"05", 2, "10", nullptr},
        {"35", 2, nullptr, "30"}, {"2", 2, "20", "10"},  {"200", 2, "30", "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        // Added anew for each case so that the current record is not a product; only then does an
        // unchanged address after a miss prove something.
        DbAddr before = add_line("x", "1", "x");  // some other current record
        EXPECT_EQ(engine::keyfind(PROD_CODE, c.search, 0), c.find);
        if (c.find == 0) {
            EXPECT_EQ(text(PROD_CODE), c.search);
        } else {
            EXPECT_EQ(current(), before);  // a miss leaves the current record
        }
        int16_t s = engine::keynext(PROD_CODE, 0);
        if (c.next) {
            ASSERT_EQ(s, 0);
            EXPECT_EQ(text(PROD_CODE), c.next);
        } else {
            EXPECT_EQ(s, engine::NOT_FOUND);
        }
        // The keynext above moved the cursor, so the search is repeated to let keyprev start from
        // the same place.
        engine::keyfind(PROD_CODE, c.search, 0);
        s = engine::keyprev(PROD_CODE, 0);
        if (c.prev) {
            ASSERT_EQ(s, 0);
            EXPECT_EQ(text(PROD_CODE), c.prev);
        } else {
            EXPECT_EQ(s, engine::NOT_FOUND);
        }
        // The key calls above may have made a product current. Without going back to the line,
        // disdel would delete that product and the later cases would lose one of their three keys.
        set_current(before);
        ASSERT_EQ(engine::disdel(0), 0);
    }
}

// A search text counts in full and is not cut down to what the key holds.
TEST_F(Calls, SearchLongerThanTheKeyFieldDoesNotMatchAShorterKey)
{
    add_prod("123456789", "6412345678901", "n");
    EXPECT_EQ(engine::keyfind(PROD_CODE, "6412345678901", 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyfind(PROD_EAN, "6412345678901", 0), 0);
    // The first nine digits equal the stored code, so a search cut to nine characters would hit.
    // The miss shows that the tenth digit counts.
    EXPECT_EQ(engine::keyfind(PROD_CODE, "1234567890", 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyfind(PROD_CODE, "123456789", 0), 0);
}

// Products 1, 3 and 4 share a name. Among equals the oldest comes first going forward, and the
// backward walk is the exact reverse: 4, 3, 1, then 2 with the name "OTHER".
TEST_F(Calls, DuplicatesComeInInsertionOrderAndKeyfindGivesTheFirst)
{
    add_prod("1", "1", "SAME");
    add_prod("2", "2", "OTHER");
    add_prod("3", "3", "SAME");
    add_prod("4", "4", "SAME");
    EXPECT_EQ(key_walk(PROD_NAME, PROD_CODE), (std::vector<std::string>{"2", "1", "3", "4"}));
    EXPECT_EQ(key_walk(PROD_NAME, PROD_CODE, false),
              (std::vector<std::string>{"4", "3", "1", "2"}));
    // keyfind lands on the first of the equal names, so keynext can step through the rest: from
    // "1" to "3".
    ASSERT_EQ(engine::keyfind(PROD_NAME, "SAME", 0), 0);
    EXPECT_EQ(text(PROD_CODE), "1");
    ASSERT_EQ(engine::keynext(PROD_NAME, 0), 0);
    EXPECT_EQ(text(PROD_CODE), "3");
}

// Negative numbers have to come before zero. Comparing the values as unsigned numbers would put -1
// after 32767, so both ends of the 16-bit and 32-bit ranges are included.
TEST_F(Calls, SignedIntegerKeysInNumericOrder)
{
    int16_t k16[] = {5, -3, 0, 32767, -32768, 1, -1};
    int n = 0;
    for (int16_t k : k16) {
        // The running number gives each product a code and EAN of its own, "0" to "6", so the
        // unique keys don't get in the way of the class values.
        std::string c = std::to_string(n++);
        add_prod(c.c_str(), c.c_str(), "n", k);
    }
    std::vector<int16_t> got;
    for (int16_t s = engine::keyfirst(PROD_KLASS, 0); s == 0; s = engine::keynext(PROD_KLASS, 0)) {
        int16_t v;
        engine::crread(PROD_KLASS, &v, 0);
        got.push_back(v);
    }
    EXPECT_EQ(got, (std::vector<int16_t>{-32768, -3, -1, 0, 1, 5, 32767}));

    int32_t k32[] = {5, INT_MIN, -100000, 2147483647, -1, 0};
    for (int32_t k : k32)
        add_line("x", "1", "n", k);
    std::vector<int32_t> g32;
    for (int16_t s = engine::keyfirst(LINE_AMOUNT, 0); s == 0;
         s = engine::keynext(LINE_AMOUNT, 0)) {
        int32_t v;
        engine::crread(LINE_AMOUNT, &v, 0);
        g32.push_back(v);
    }
    EXPECT_EQ(g32, (std::vector<int32_t>{INT_MIN, -100000, -1, 0, 5, 2147483647}));
    // For a number key the search value is passed as the number itself, not as text. -2 is not
    // stored; its place is between -100000 and -1, so keynext gives -1.
    int32_t probe = -2;
    ASSERT_EQ(engine::keyfind(LINE_AMOUNT, &probe, 0), engine::NOT_FOUND);
    ASSERT_EQ(engine::keynext(LINE_AMOUNT, 0), 0);
    int32_t v;
    engine::crread(LINE_AMOUNT, &v, 0);
    EXPECT_EQ(v, -1);
    // A one-character key is searched by the address of a single char, with no NUL needed. All
    // seven products carry the default flag 'A', so this is a hit.
    char flag = 'A';
    EXPECT_EQ(engine::keyfind(PROD_FLAG, &flag, 0), 0);
}

// The seller is compared first, as text, and the date only between equal sellers, as a signed
// number. So "12" comes before "2", and "1" with date -5 comes before "1" with 19960301.
TEST_F(Calls, CompoundKeyOrdersPartByPart)
{
    struct {
        const char* seller;
        int32_t date;
    } rows[] = {{"1", 19960305}, {"12", 19960301}, {"1", 19960301}, {"2", 1}, {"1", -5}};
    for (auto& r : rows) {
        total_rec t{};
        put(t.seller, r.seller);
        t.date = r.date;
        ASSERT_EQ(engine::fillnew(TOTAL, &t, 0), 0);
    }
    std::vector<std::string> got;
    for (int16_t s = engine::keyfirst(TOTAL_SELLER_DATE, 0); s == 0;
         s = engine::keynext(TOTAL_SELLER_DATE, 0)) {
        total_rec t;
        engine::recread(&t, 0);
        got.push_back(std::string(t.seller) + "/" + std::to_string(t.date));
    }
    EXPECT_EQ(got,
              (std::vector<std::string>{"1/-5", "1/19960301", "1/19960305", "12/19960301", "2/1"}));
#pragma pack(push, 2)
    // The search value of a compound key holds its parts one after another in key order: the
    // seller in four bytes, then the date. The zeroed start leaves no stray bytes behind the
    // seller's text.
    struct {
        char seller[4];
        int32_t date;
    } key{};
#pragma pack(pop)
    put(key.seller, "1");
    key.date = 19960305;
    ASSERT_EQ(engine::keyfind(TOTAL_SELLER_DATE, &key, 0), 0);
    total_rec t;
    engine::recread(&t, 0);
    // The unary plus hands EXPECT_EQ a copy of the number instead of a reference to the record's
    // field.
    EXPECT_EQ(+t.date, 19960305);
    // Seller "1" has dates 19960301 and 19960305. 19960302 misses between them, and keynext goes
    // on to 19960305.
    key.date = 19960302;
    EXPECT_EQ(engine::keyfind(TOTAL_SELLER_DATE, &key, 0), engine::NOT_FOUND);
    ASSERT_EQ(engine::keynext(TOTAL_SELLER_DATE, 0), 0);
    engine::recread(&t, 0);
    EXPECT_EQ(+t.date, 19960305);
    // The compound key is unique: the same pair again is refused.
    total_rec dup{};
    put(dup.seller, "12");
    dup.date = 19960301;
    // Seller "12" and this date each occur in the rows above; it is the pair of both that is
    // taken.
    EXPECT_EQ(engine::fillnew(TOTAL, &dup, 0), engine::DUPLICATE);
    // crread delivers a single field, so a compound key, which stands for several, gives an error
    // of its own.
    EXPECT_EQ(engine::crread(TOTAL_SELLER_DATE, &t, 0), engine::E_COMPOUND);
}

// A refused write has to leave no trace: no record, no entry in any key and no change of the
// current record. It is tried with a new record, a whole rewrite and a write of one field.
TEST_F(Calls, UniqueConflictWritesNothing)
{
    DbAddr a = add_prod("A", "111", "first");
    DbAddr b = add_prod("B", "222", "second");
    // Only the EAN is taken here; code and name are free. If entries were made before the conflict
    // is noticed, "C" or "third" would be found afterwards.
    prod_rec p{};
    put(p.code, "C");
    put(p.ean, "111");
    put(p.name, "third");
    EXPECT_EQ(engine::fillnew(PROD, &p, 0), engine::DUPLICATE);
    EXPECT_EQ(current(), b);
    EXPECT_EQ(count(PROD), 2);
    EXPECT_EQ(engine::keyfind(PROD_CODE, "C", 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyfind(PROD_NAME, "third", 0), engine::NOT_FOUND);

    // recwrite of b with a's product code: refused, b and its keys unchanged.
    set_current(b);
    // q is b's record with a taken code and a free new name. The search for "renamed" below shows
    // that the name key was not changed ahead of the refusal.
    prod_rec q;
    engine::recread(&q, 0);
    put(q.code, "A");
    put(q.name, "renamed");
    EXPECT_EQ(engine::recwrite(&q, 0), engine::DUPLICATE);
    ASSERT_EQ(engine::keyfind(PROD_CODE, "B", 0), 0);
    EXPECT_EQ(current(), b);
    EXPECT_EQ(text(PROD_NAME), "second");
    EXPECT_EQ(engine::keyfind(PROD_NAME, "renamed", 0), engine::NOT_FOUND);
    char ean[14] = "111";
    // Writing one field meets the same uniqueness check as rewriting the whole record, and the old
    // value stays.
    EXPECT_EQ(engine::crwrite(PROD_EAN, ean, 0), engine::DUPLICATE);
    EXPECT_EQ(text(PROD_EAN), "222");
    // Writing its own values again is no conflict.
    engine::recread(&q, 0);
    EXPECT_EQ(engine::recwrite(&q, 0), 0);
    // DUPLICATE and NOT_FOUND are positive results, so none of the refusals and misses above
    // reached the callback.
    EXPECT_EQ(callback_log().calls.size(), 0u);
    (void)a;
}

// The EAN key leaves an empty text out: any number of records may be
// without a value, a search for the empty text finds none of them and the
// key's walks pass them by; a real value stays unique.
TEST_F(Calls, EmptyTextIsNoValueOfAKeyThatLeavesItOut)
{
    struct Case {
        const char *a, *first, *b, *second;
        int16_t want;
    } cases[] = {
        {"A0", "", "B0", "", engine::DONE},
        {"A1", "", "B1", "6410000000013", engine::DONE},
        {"A2", "6410000000020", "B2", "", engine::DONE},
        {"A3", "6410000000037", "B3", "6410000000037", engine::DUPLICATE},
    };
    // Each row stores one product and then tries a second one. The first three pairs fit, since an
    // empty EAN conflicts neither with another empty one nor with a real one; the last repeats a
    // real EAN and is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        add_prod(c.a, c.first, "n");
        prod_rec p{};
        put(p.code, c.b);
        put(p.ean, c.second);
        put(p.name, "n");
        EXPECT_EQ(engine::fillnew(PROD, &p, 0), c.want);
    }
    // Four first products plus the three accepted second ones.
    EXPECT_EQ(count(PROD), 7);
    EXPECT_EQ(engine::keyfind(PROD_EAN, "", 0), engine::NOT_FOUND);
    ASSERT_EQ(engine::keynext(PROD_EAN, 0), 0);  // from where the empty text would be
    EXPECT_EQ(text(PROD_EAN), "6410000000013");
    // keynext stepped onto the first real value, and nothing comes before it: the products without
    // an EAN don't show up at the front of the key.
    EXPECT_EQ(engine::keyprev(PROD_EAN, 0), engine::NOT_FOUND);
    std::vector<std::string> eans = {"6410000000013", "6410000000020", "6410000000037"};
    EXPECT_EQ(key_walk(PROD_EAN, PROD_EAN), eans);

    // A value given to a record without one, one taken away, a taken one refused.
    ASSERT_EQ(engine::keyfind(PROD_CODE, "A0", 0), 0);
    char ean[14] = "6410000000044";
    // A0 had no EAN, so this write adds an entry to the key where there was none to replace.
    EXPECT_EQ(engine::crwrite(PROD_EAN, ean, 0), 0);
    ASSERT_EQ(engine::keyfind(PROD_CODE, "A2", 0), 0);
    prod_rec q;
    ASSERT_EQ(engine::recread(&q, 0), 0);
    // Emptying A2's EAN has to take its old entry out of the key; 6410000000020 is searched for
    // below and must be gone.
    put(q.ean, "");
    EXPECT_EQ(engine::recwrite(&q, 0), 0);
    ASSERT_EQ(engine::keyfind(PROD_CODE, "B0", 0), 0);
    char taken[14] = "6410000000013";
    // B0 has no EAN yet, and B1 holds this one. Coming from an empty value does not get round the
    // uniqueness check.
    EXPECT_EQ(engine::crwrite(PROD_EAN, taken, 0), engine::DUPLICATE);
    ASSERT_EQ(engine::recread(&q, 0), 0);
    // B0 is rewritten with its EAN still empty while other products have none either, and this
    // must not count as a conflict.
    put(q.name, "renamed");
    EXPECT_EQ(engine::recwrite(&q, 0), 0);
    // 0013 is B1's, 0037 is A3's and 0044 was given to A0 above; A2's 0020 is missing.
    eans = {"6410000000013", "6410000000037", "6410000000044"};
    EXPECT_EQ(key_walk(PROD_EAN, PROD_EAN), eans);
    EXPECT_EQ(engine::keyfind(PROD_EAN, "6410000000020", 0), engine::NOT_FOUND);
    EXPECT_EQ(callback_log().calls.size(), 0u);
}

// A written field that is a key moves its entry, so the old name is no longer found and the new
// one is. The other fields of the record stay as they were.
TEST_F(Calls, RewriteMovesKeysAndCrwriteWritesOneField)
{
    DbAddr a = add_prod("A", "1", "apple", 0, 10);
    set_current(a);
    char name[31] = "banana";
    ASSERT_EQ(engine::crwrite(PROD_NAME, name, 0), 0);
    EXPECT_EQ(engine::keyfind(PROD_NAME, "apple", 0), engine::NOT_FOUND);
    ASSERT_EQ(engine::keyfind(PROD_NAME, "banana", 0), 0);
    int32_t stock = 7;
    ASSERT_EQ(engine::crwrite(PROD_STOCK, &stock, 0), 0);
    // The whole record is read back to show that the two single writes changed name and stock and
    // left the code alone.
    prod_rec p;
    engine::recread(&p, 0);
    EXPECT_EQ(+p.stock, 7);
    EXPECT_STREQ(p.name, "banana");
    EXPECT_STREQ(p.code, "A");
    // LINE_CODE is a known field but belongs to another record type than the current product,
    // while 99999 is no field at all. The two cases have different statuses.
    EXPECT_EQ(engine::crread(LINE_CODE, name, 0), engine::E_FIELD_NOT_IN_RECORD);
    EXPECT_EQ(engine::crread(99999, name, 0), engine::E_BAD_FIELD);
    EXPECT_EQ(engine::crwrite(99999, name, 0), engine::E_BAD_FIELD);
}

// The key cursor and the current record are two separate states. Key calls set both; crset,
// fillnew and disdel change the current record without losing the cursor's place.
TEST_F(Calls, KeyCursorIsIndependentOfTheCurrentRecordAndSurvivesDeletes)
{
    for (const char* c : {"a", "b", "c", "d", "e"})
        add_prod(c, c, "n");
    ASSERT_EQ(engine::keyfind(PROD_CODE, "b", 0), 0);
    DbAddr other = add_line("x", "1", "x");  // fillnew does not move the key cursor
    ASSERT_EQ(engine::keynext(PROD_CODE, 0), 0);
    EXPECT_EQ(text(PROD_CODE), "c");
    // The current record is now the line, yet keyprev steps from "c", where the cursor stands,
    // back to "b".
    set_current(other);
    ASSERT_EQ(engine::keyprev(PROD_CODE, 0), 0);
    EXPECT_EQ(text(PROD_CODE), "b");
    // Delete while walking: the walk goes on with the next key.
    std::vector<std::string> seen;
    for (int16_t s = engine::keyfirst(PROD_CODE, 0); s == 0; s = engine::keynext(PROD_CODE, 0)) {
        // Read before the delete, because disdel leaves no current record to read from.
        seen.push_back(text(PROD_CODE));
        if (seen.back() == "b" || seen.back() == "d") {
            ASSERT_EQ(engine::disdel(0), 0);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(key_walk(PROD_CODE, PROD_CODE), (std::vector<std::string>{"a", "c", "e"}));
    // Rewriting the key value under the cursor: the walk goes on from the old place.
    ASSERT_EQ(engine::keyfind(PROD_CODE, "a", 0), 0);
    // "a" becomes "z", now the last code. Had the cursor moved along with the record, keynext
    // would find nothing; it stays at the old place and gives "c".
    char code[10] = "z";
    ASSERT_EQ(engine::crwrite(PROD_CODE, code, 0), 0);
    ASSERT_EQ(engine::keynext(PROD_CODE, 0), 0);
    EXPECT_EQ(text(PROD_CODE), "c");
}

// Each of the four calls returns a negative status, and each of these is reported to the callback
// once, as a pair of status and message text.
TEST_F(Calls, KeyCallsOnNonKeysAndUnknownFields)
{
    EXPECT_EQ(engine::keyfirst(PROD_STOCK, 0), engine::E_NOT_KEY);
    EXPECT_EQ(engine::keyfind(PROD_STOCK, "x", 0), engine::E_NOT_KEY);
    EXPECT_EQ(engine::keynext(55555, 0), engine::E_BAD_FIELD);
    EXPECT_EQ(engine::keyfind(PROD_CODE, nullptr, 0), engine::E_KEY_REQUIRED);
    ASSERT_EQ(callback_log().calls.size(), 4u);
    EXPECT_EQ(callback_log().calls[0].first, engine::E_NOT_KEY);
    EXPECT_NE(callback_log().calls[0].second.find("field is not a valid key"), std::string::npos);
    // status_word holds the status of the latest call, here the search without a value.
    EXPECT_EQ(engine::status_word, engine::E_KEY_REQUIRED);
}

TEST_F(Calls, CurrencyByAddress)
{
    DbAddr a = add_prod("A", "1", "n");
    DbAddr b = add_day(19960305);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, b);
    int32_t t = 0;
    ASSERT_EQ(engine::crtype(&t, 0), 0);
    EXPECT_EQ(t, DAY);
    set_current(a);
    ASSERT_EQ(engine::crtype(&t, 0), 0);
    EXPECT_EQ(t, PROD);
    // Only two records exist, so an address 100 past the newer one belongs to none. Address 0
    // stands for no record.
    DbAddr none = 0, missing = b + 100;
    EXPECT_EQ(engine::crset(&none, 0), engine::E_BAD_ADDRESS);
    EXPECT_EQ(engine::crset(&missing, 0), engine::E_BAD_ADDRESS);
    EXPECT_EQ(current(), a);  // unchanged by the failures
    // Deleting the current record leaves none in its place, which the calls below depend on for
    // E_NO_CURRENT.
    ASSERT_EQ(engine::disdel(0), 0);
    // Starts with a value other than 0 to show that a failing crget overwrites it with 0.
    DbAddr got = 5;
    EXPECT_EQ(engine::crget(&got, 0), engine::E_NO_CURRENT);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(engine::crtype(&t, 0), engine::E_NO_CURRENT);
    prod_rec p;
    EXPECT_EQ(engine::recread(&p, 0), engine::E_NO_CURRENT);
    EXPECT_EQ(engine::recwrite(&p, 0), engine::E_NO_CURRENT);
    EXPECT_EQ(engine::fillnew(12345, &p, 0), engine::E_BAD_RECORD);
}

TEST_F(Calls, AddressesAreNeverReused)
{
    DbAddr a = add_prod("A", "1", "n");
    ASSERT_EQ(engine::disdel(0), 0);
    DbAddr b = add_prod("A", "1", "n");
    EXPECT_GT(b, a);
    ASSERT_EQ(engine::delete_record(0), 0);
    // Both products are gone when the database is closed, so the next address can't be worked out
    // from the records left. It still has to be above b after reopening.
    engine::close();
    ASSERT_EQ(engine::open("testdb", "x"), 0);
    DbAddr c = add_prod("A", "1", "n");
    EXPECT_GT(c, b);
    // A product with the same code and EAN exists again, but the old address does not lead to it.
    EXPECT_EQ(engine::crset(&a, 0), engine::E_BAD_ADDRESS);
}

TEST_F(Calls, InsertionOrderSetAndWalkEnds)
{
    DbAddr day = add_day(1);
    // setor makes the current record, here the day just added, the set's owner. The walks and
    // connects below refer to that owner.
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    EXPECT_EQ(engine::findfm(DAY_HEAD, 0), engine::END_OF_SET);
    std::vector<DbAddr> heads;
    // The numbers are out of order on purpose: the walk must follow the order of connecting, not
    // the number.
    for (int n : {30, 10, 20}) {
        heads.push_back(add_head(n));
        ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    }
    EXPECT_EQ(set_walk(DAY_HEAD), heads);
    EXPECT_EQ(engine::findnm(DAY_HEAD, 0), engine::END_OF_SET);
    // A member disconnected during the walk: the walk goes on after it.
    ASSERT_EQ(engine::findfm(DAY_HEAD, 0), 0);
    ASSERT_EQ(engine::findnm(DAY_HEAD, 0), 0);
    // Takes out the second header while the walk stands on it. findnm then gives the third,
    // neither starting over nor ending.
    ASSERT_EQ(engine::discon(DAY_HEAD, 0), 0);
    ASSERT_EQ(engine::findnm(DAY_HEAD, 0), 0);
    EXPECT_EQ(current(), heads[2]);
    EXPECT_EQ(set_walk(DAY_HEAD), (std::vector<DbAddr>{heads[0], heads[2]}));
    // Connecting again puts it last.
    set_current(heads[1]);
    // ismember answers no with END_OF_SET, a positive status and therefore not an error, and yes
    // with 0.
    EXPECT_EQ(engine::ismember(DAY_HEAD, 0), engine::END_OF_SET);
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    EXPECT_EQ(engine::ismember(DAY_HEAD, 0), 0);
    EXPECT_EQ(set_walk(DAY_HEAD), (std::vector<DbAddr>{heads[0], heads[2], heads[1]}));
    (void)day;
}

// Each row makes one record current and runs one call. The rows that expect E_NO_OWNER rely on no
// owner having been set so far; the two setor rows are refused and so don't set one either.
TEST_F(Calls, SetCallErrors)
{
    DbAddr day = add_day(1);
    DbAddr head = add_head(1);
    struct Case {
        const char* what;
        DbAddr current;
        int16_t (*call)();
        int16_t want;
    } cases[] = {
        {"connect without owner", head, [] { return engine::connect(DAY_HEAD, 0); },
         engine::E_NO_OWNER},
        {"findfm without owner", head, [] { return engine::findfm(DAY_HEAD, 0); },
         engine::E_NO_OWNER},
        {"setor by a member type", head, [] { return engine::setor(DAY_HEAD, 0); },
         engine::E_NOT_OWNER_TYPE},
        {"setor of a system set", day, [] { return engine::setor(SYS_OPEN, 0); },
         engine::E_NOT_OWNER_TYPE},
        {"connect of an owner type", day, [] { return engine::connect(HEAD_LINE, 0); },
         engine::E_NOT_MEMBER_TYPE},
        {"discon of a non-member", head, [] { return engine::discon(DAY_HEAD, 0); },
         engine::E_NOT_CONNECTED},
        {"setmr of a non-member", head, [] { return engine::setmr(DAY_HEAD, 0); },
         engine::E_NOT_CONNECTED},
        {"findco of a non-member", head, [] { return engine::findco(DAY_HEAD, 0); },
         engine::E_NOT_CONNECTED},
        {"unknown set", head, [] { return engine::findfm(29999, 0); }, engine::E_BAD_SET},
        {"ismember of a non-member", head, [] { return engine::ismember(DAY_HEAD, 0); },
         engine::END_OF_SET},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_current(c.current);
        // Cleared after set_current, so that the log holds nothing but what the case's own call
        // adds.
        callback_log().calls.clear();
        EXPECT_EQ(c.call(), c.want);
        EXPECT_EQ(engine::status_word, c.want);
        // Negative statuses are errors and reach the callback exactly once. END_OF_SET in the last
        // row is positive and reaches it not at all.
        EXPECT_EQ(callback_log().calls.size(), c.want < 0 ? 1u : 0u);
    }
    set_current(day);
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    set_current(head);
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    // A record can be in a set once. Connecting it again is refused even though the owner is the
    // same.
    EXPECT_EQ(engine::connect(DAY_HEAD, 0), engine::E_ALREADY_OWNED);
}

// A link whose owner is gone (a damaged file): findco says so and leaves the
// current record as it was; a record in no such link is not connected.
TEST_F(Calls, FindcoOfALinkWithoutItsOwner)
{
    DbAddr day = add_day(19960401);
    ASSERT_EQ(engine::setor(DAY_LINE, 0), 0);
    DbAddr head = add_head(1);
    ASSERT_EQ(engine::setor(HEAD_LINE, 0), 0);
    std::vector<DbAddr> lines;
    for (const char* code : {"01", "02", "03"}) {
        lines.push_back(add_line(code, "1", "n"));
        ASSERT_EQ(engine::connect(HEAD_LINE, 0), 0);
        ASSERT_EQ(engine::connect(DAY_LINE, 0), 0);
    }
    // Changes the file over a connection of its own, past the engine, to bring about a state that
    // the engine's calls don't leave behind.
    auto sql = [](const std::string& text) {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(engine::shop_path().c_str(), &c), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(c, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(c);
    };
    const std::string h = std::to_string(head);
    // Removes the header's record and key entries but not the set rows, so the three lines stay
    // linked to an owner that isn't there.
    sql("DELETE FROM \"testdb.nw_rec\" WHERE dba = " + h +
        "; DELETE FROM \"testdb.nw_key\" WHERE dba = " + h);
    // On the rows of a walk, and on a record made current.
    set_current(day);
    size_t i = 0;
    // The codes rise in the order the lines were added, so row i of the walk is lines[i]. findco
    // fails on each row, and the walk still goes on to the next.
    for (int16_t s = engine::findfm(DAY_LINE, 0); s == 0; s = engine::findnm(DAY_LINE, 0), ++i) {
        callback_log().calls.clear();
        EXPECT_EQ(engine::findco(HEAD_LINE, 0), engine::E_CORRUPT) << i;
        EXPECT_EQ(callback_log().calls.size(), 1u);
        EXPECT_EQ(current(), lines[i]);
    }
    // Without this count, a walk that ended early would pass with too few rows checked.
    EXPECT_EQ(i, lines.size());
    set_current(lines[0]);
    EXPECT_EQ(engine::findco(HEAD_LINE, 0), engine::E_CORRUPT);
    EXPECT_EQ(current(), lines[0]);
    // With the links gone as well, the answer changes from a damaged link to no link at all.
    sql("DELETE FROM \"testdb.nw_set\" WHERE setno = " + std::to_string(HEAD_LINE));
    EXPECT_EQ(engine::findco(HEAD_LINE, 0), engine::E_NOT_CONNECTED);
    EXPECT_EQ(current(), lines[0]);
}

// A walk whose rows are asked for their owner in another set, row after row
// or now and then: every row gives the owner (or "not connected"), its record
// and the walk's own order, whichever way the walk reads them.
TEST_F(Calls, FindcoOnTheRowsOfAWalk)
{
    // Three headers with four lines each make twelve lines, coded "00" to "11", so a line's code
    // equals its index in `lines`, `owners` and the walk.
    DbAddr day = add_day(19960401);
    ASSERT_EQ(engine::setor(DAY_LINE, 0), 0);
    std::vector<DbAddr> heads, lines, owners;
    for (int h = 0; h < 3; ++h) {
        heads.push_back(add_head(h + 1));
        ASSERT_EQ(engine::setor(HEAD_LINE, 0), 0);
        for (int l = 0; l < 4; ++l) {
            char code[8];
            std::snprintf(code, sizeof code, "%02d", h * 4 + l);  // DAY_LINE sorts by code
            lines.push_back(add_line(code, "1", "n"));
            // Every fifth line is in no sale.
            const bool in_sale = lines.size() % 5 != 0;
            // The count already includes the line just added, so the fifth and tenth lines, index
            // 4 and 9, stay without an owner.
            if (in_sale) {
                ASSERT_EQ(engine::connect(HEAD_LINE, 0), 0);
            }
            // 0 is no record's address, so it can stand for "no owner" in the comparisons below.
            owners.push_back(in_sale ? heads.back() : 0);
            ASSERT_EQ(engine::connect(DAY_LINE, 0), 0);
        }
    }
    // Which rows are asked: all, every other, two of three, the first few.
    const std::vector<bool (*)(size_t)> patterns = {
        [](size_t) { return true; },
        [](size_t i) { return i % 2 == 0; },
        [](size_t i) { return i % 3 != 2; },
        [](size_t i) { return i < 4 || i > 8; },
    };
    // The same walk is repeated for each pattern, so a row's answers must not depend on whether
    // the rows before it were asked.
    for (size_t p = 0; p < patterns.size(); ++p) {
        SCOPED_TRACE(p);
        set_current(day);
        ASSERT_EQ(engine::setor(DAY_LINE, 0), 0);
        std::vector<DbAddr> walked;
        size_t i = 0;
        for (int16_t s = engine::findfm(DAY_LINE, 0); s == 0;
             s = engine::findnm(DAY_LINE, 0), ++i) {
            walked.push_back(current());
            if (!patterns[p](i))
                continue;
            line_rec l{};
            ASSERT_EQ(engine::recread(&l, 0), 0);
            // Reads the record before findco, while the line is still current, and ties it to its
            // position by the code.
            EXPECT_EQ(std::atoi(l.code), static_cast<int>(i));
            int16_t st = engine::findco(HEAD_LINE, 0);
            if (owners[i] == 0) {
                EXPECT_EQ(st, engine::E_NOT_CONNECTED) << i;
                // A findco that finds no link leaves the line current, so the walk can go on with
                // nothing to restore.
                EXPECT_EQ(current(), lines[i]);
                continue;
            }
            ASSERT_EQ(st, 0) << i;
            EXPECT_EQ(current(), owners[i]);
            head_rec h{};
            ASSERT_EQ(engine::recread(&h, 0), 0);
            EXPECT_EQ(h.number, static_cast<int32_t>(i / 4 + 1));
            // findco made the line the current member of HEAD_LINE.
            int16_t next = engine::findnm(HEAD_LINE, 0);
            size_t j = i + 1;
            while (j < lines.size() && owners[j] != owners[i])
                ++j;
            if (j < lines.size()) {
                ASSERT_EQ(next, 0);
                EXPECT_EQ(current(), lines[j]);
            } else {
                EXPECT_EQ(next, engine::END_OF_SET);
            }
            // Back to the line the walk stands on, as a list does after the sale.
            set_current(lines[i]);
            line_rec back{};
            ASSERT_EQ(engine::recread(&back, 0), 0);
            EXPECT_EQ(std::atoi(back.code), static_cast<int>(i));
        }
        // The walk must give all twelve lines in order under every pattern, although the current
        // record was changed many times in between.
        EXPECT_EQ(walked, lines);
    }
}

// By seller: "1" has A (6th), then the two Zs in the order added (2nd, 4th); "12" has 5th; "2" has
// A (3rd) before B (1st). Sellers compare as text, so "12" comes before "2".
TEST_F(Calls, SortedSetOrdersBySellerThenCodeThenInsertion)
{
    add_day(1);
    ASSERT_EQ(engine::setor(DAY_LINE, 0), 0);
    struct {
        const char* seller;
        const char* code;
        const char* name;
    } in[] = {{"2", "B", "1st"}, {"1", "Z", "2nd"},  {"2", "A", "3rd"},
              {"1", "Z", "4th"}, {"12", "A", "5th"}, {"1", "A", "6th"}};
    for (auto& l : in) {
        add_line(l.code, l.seller, l.name);
        ASSERT_EQ(engine::connect(DAY_LINE, 0), 0);
    }
    std::vector<std::string> got;
    for (DbAddr a : set_walk(DAY_LINE)) {
        set_current(a);
        got.push_back(text(LINE_NAME));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"6th", "2nd", "4th", "5th", "3rd", "1st"}));
    // A rewritten seller moves the member to its new place.
    ASSERT_EQ(engine::keyfind(LINE_NAME, "1st", 0), 0);
    // "0" sorts before every other seller here, so the member goes from last place to first
    // without being connected again.
    char seller[3] = "0";
    ASSERT_EQ(engine::crwrite(LINE_SELLER, seller, 0), 0);
    ASSERT_EQ(engine::findfm(DAY_LINE, 0), 0);
    EXPECT_EQ(text(LINE_NAME), "1st");
}

// Three sets are in use at once, and each keeps its own owner and current member. Only the current
// record is shared between them.
TEST_F(Calls, InterleavedWalksFollowEachSetsOwnPosition)
{
    DbAddr day = add_day(1);
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    ASSERT_EQ(engine::setor(DAY_LINE, 0), 0);
    std::vector<DbAddr> heads, lines;
    for (int h = 0; h < 2; ++h) {
        heads.push_back(add_head(h + 1));
        ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
        ASSERT_EQ(engine::setor(HEAD_LINE, 0), 0);
        for (int l = 0; l < 2; ++l) {
            std::string code = std::to_string(h * 2 + l);
            lines.push_back(add_line(code.c_str(), "1", "n"));
            ASSERT_EQ(engine::connect(HEAD_LINE, 0), 0);
            ASSERT_EQ(engine::connect(DAY_LINE, 0), 0);
        }
    }
    // Walk the day's lines; for each, find its header (findco) and walk the
    // day's headers in between: the line walk is not disturbed.
    std::vector<DbAddr> walked, owners;
    for (int16_t s = engine::findfm(DAY_LINE, 0); s == 0; s = engine::findnm(DAY_LINE, 0)) {
        // Kept because findco and the header walk both change the current record.
        DbAddr line = current();
        walked.push_back(line);
        ASSERT_EQ(engine::findco(HEAD_LINE, 0), 0);
        owners.push_back(current());
        EXPECT_EQ(set_walk(DAY_HEAD), heads);
        set_current(line);
    }
    EXPECT_EQ(walked, lines);
    EXPECT_EQ(owners, (std::vector<DbAddr>{heads[0], heads[0], heads[1], heads[1]}));
    // findco made the line the current member of HEAD_LINE: next member goes on from it.
    set_current(lines[2]);
    // lines[2] is the first line of the second header, so the next member is lines[3].
    ASSERT_EQ(engine::findco(HEAD_LINE, 0), 0);
    ASSERT_EQ(engine::findnm(HEAD_LINE, 0), 0);
    EXPECT_EQ(current(), lines[3]);
    // setmr: the current record becomes the current member, its owner the owner.
    set_current(lines[0]);
    // The owner of HEAD_LINE was the second header until now. setmr switches it to the first, the
    // owner of lines[0], so the walk ends after lines[1].
    ASSERT_EQ(engine::setmr(HEAD_LINE, 0), 0);
    ASSERT_EQ(engine::findnm(HEAD_LINE, 0), 0);
    EXPECT_EQ(current(), lines[1]);
    EXPECT_EQ(engine::findnm(HEAD_LINE, 0), engine::END_OF_SET);
    (void)day;
}

TEST_F(Calls, AWalkKeepsItsPlaceThroughWritesAndAfterItsEnd)
{
    add_day(1);
    ASSERT_EQ(engine::setor(DAY_LINE, 0), 0);
    std::vector<DbAddr> lines;
    for (const char* code : {"A", "B", "C", "D"}) {
        lines.push_back(add_line(code, "1", code));
        ASSERT_EQ(engine::connect(DAY_LINE, 0), 0);
    }
    // Each member is rewritten during the walk; B moves behind D and comes
    // again, after the place it had when it was rewritten.
    std::vector<std::string> seen;
    // The cap of 10 ends the loop if rewritten members kept coming back.
    for (int16_t s = engine::findfm(DAY_LINE, 0); s == 0 && seen.size() < 10;
         s = engine::findnm(DAY_LINE, 0)) {
        line_rec l;
        ASSERT_EQ(engine::recread(&l, 0), 0);
        seen.push_back(l.name);
        l.qty += 1;
        if (seen.back() == "B")
            put(l.seller, "2");
        // With seller "2", B sorts behind D, ahead of the walk, and is met a second time. That
        // time the seller is "2" already, so B stays in place and the walk ends.
        ASSERT_EQ(engine::recwrite(&l, 0), 0);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D", "B"}));
    // After the end the last member stays current, its record readable.
    EXPECT_EQ(current(), lines[1]);
    line_rec l;
    ASSERT_EQ(engine::recread(&l, 0), 0);
    EXPECT_EQ(std::string(l.name), "B");
    // B was rewritten on both visits, each adding 1.
    EXPECT_EQ(l.qty, 2);
    EXPECT_EQ(engine::findnm(DAY_LINE, 0), engine::END_OF_SET);
    // The walk ended at B's place then: moving B to the front afterwards
    // does not move the walk's place with it.
    char front[3] = "0";
    ASSERT_EQ(engine::crwrite(LINE_SELLER, front, 0), 0);
    EXPECT_EQ(engine::findnm(DAY_LINE, 0), engine::END_OF_SET);
    ASSERT_EQ(engine::findfm(DAY_LINE, 0), 0);
    EXPECT_EQ(current(), lines[1]);
    // A walk stopped by a write in another set goes on where it was.
    ASSERT_EQ(engine::findnm(DAY_LINE, 0), 0);
    EXPECT_EQ(current(), lines[0]);
    DbAddr head = add_head(1);
    ASSERT_EQ(engine::setor(HEAD_LINE, 0), 0);
    set_current(lines[3]);
    ASSERT_EQ(engine::connect(HEAD_LINE, 0), 0);
    // The walk stood on A when the other set was written and lines[3] became current. It goes on
    // from A to C, as B is now at the front and does not lie between them.
    ASSERT_EQ(engine::findnm(DAY_LINE, 0), 0);
    EXPECT_EQ(current(), lines[2]);
    EXPECT_EQ(text(LINE_NAME), "C");
    (void)head;
}

// Headers 1, 2, 4, 5 and 6 last and must stay in the order connected; header 3 is added three
// times and undone each time.
TEST_F(Calls, SetOrderSurvivesTransactionsAndReopening)
{
    DbAddr day = add_day(1);
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    std::vector<DbAddr> heads;
    ASSERT_EQ(engine::tx_begin("a"), 0);
    for (int n : {1, 2}) {
        heads.push_back(add_head(n));
        ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    }
    EXPECT_EQ(check_all(), "");  // also while the transaction is open
    bool committed = false;
    ASSERT_EQ(engine::tx_end(&committed), 0);
    ASSERT_TRUE(committed);
    // Undone: by abort, by a second connect (which fails the transaction), by close.
    ASSERT_EQ(engine::tx_begin("b"), 0);
    add_head(3);
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    ASSERT_EQ(engine::tx_abort(), 0);
    ASSERT_EQ(engine::tx_begin("c"), 0);
    add_head(3);
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    // The negative status inside the transaction marks it failed. tx_end itself still returns 0
    // and reports the rollback through `committed`.
    EXPECT_EQ(engine::connect(DAY_HEAD, 0), engine::E_ALREADY_OWNED);
    ASSERT_EQ(engine::tx_end(&committed), 0);
    EXPECT_FALSE(committed);
    ASSERT_EQ(engine::tx_begin("d"), 0);
    add_head(3);
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    // Closing while transaction "d" is open undoes it, so the count after reopening is 2.
    ASSERT_EQ(engine::close(), 0);
    ASSERT_EQ(engine::open("testdb", "x"), 0);
    EXPECT_EQ(count(HEAD), 2);
    // A member connected after reopening goes last, inside and outside a transaction.
    set_current(day);
    // The owner is set again after reopening, before anything is connected to the day's set.
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    heads.push_back(add_head(4));
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    ASSERT_EQ(engine::tx_begin("e"), 0);
    heads.push_back(add_head(5));
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    ASSERT_EQ(engine::tx_end(&committed), 0);
    EXPECT_EQ(set_walk(DAY_HEAD), heads);
    ASSERT_EQ(engine::close(), 0);
    ASSERT_EQ(engine::open("testdb", "x"), 0);
    set_current(day);
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    heads.push_back(add_head(6));
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    EXPECT_EQ(set_walk(DAY_HEAD), heads);
}

// Days go straight into SYS_CLOSED and SYS_OPEN with connect, no setor before it.
TEST_F(Calls, SystemSetsNeedNoOwnerAndSetmrThenDisconMovesADay)
{
    DbAddr d1 = add_day(1);
    ASSERT_EQ(engine::connect(SYS_CLOSED, 0), 0);
    DbAddr d2 = add_day(2);
    ASSERT_EQ(engine::connect(SYS_CLOSED, 0), 0);
    EXPECT_EQ(set_walk(SYS_CLOSED), (std::vector<DbAddr>{d1, d2}));
    EXPECT_EQ(engine::findfm(SYS_OPEN, 0), engine::END_OF_SET);
    // Re-open day 1: found by key, made the current member, disconnected.
    int32_t k = 1;
    // keyfind makes day 1 the current record, and setmr then makes it the set's current member.
    // Day 2 was the last one connected, and it must still be in SYS_CLOSED afterwards.
    ASSERT_EQ(engine::keyfind(DAY_KEY, &k, 0), 0);
    ASSERT_EQ(engine::setmr(SYS_CLOSED, 0), 0);
    ASSERT_EQ(engine::discon(SYS_CLOSED, 0), 0);
    ASSERT_EQ(engine::connect(SYS_OPEN, 0), 0);
    EXPECT_EQ(set_walk(SYS_CLOSED), (std::vector<DbAddr>{d2}));
    EXPECT_EQ(set_walk(SYS_OPEN), (std::vector<DbAddr>{d1}));
    set_current(d1);
    // A system set has no owner record that findco could make current.
    EXPECT_EQ(engine::findco(SYS_OPEN, 0), engine::E_NOT_OWNER_TYPE);
}

TEST_F(Calls, DisdelAndDelete)
{
    DbAddr day = add_day(1);
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    DbAddr head = add_head(1);
    ASSERT_EQ(engine::connect(DAY_HEAD, 0), 0);
    ASSERT_EQ(engine::setor(HEAD_LINE, 0), 0);
    DbAddr line = add_line("a", "1", "n");
    ASSERT_EQ(engine::connect(HEAD_LINE, 0), 0);
    set_current(head);
    // The header owns a line and is itself a member of DAY_HEAD; owning members is the status
    // reported. The line owns nothing, so it gets E_IS_MEMBER.
    EXPECT_EQ(engine::delete_record(0), engine::E_OWNS_MEMBERS);
    set_current(line);
    EXPECT_EQ(engine::delete_record(0), engine::E_IS_MEMBER);
    // disdel of the header: leaves DAY_HEAD, its line is disconnected, then gone.
    set_current(head);
    // disdel does what delete_record refuses: it releases the header's links both as owner and as
    // member and then deletes it. The line itself survives, and being free now, it can be deleted
    // plainly.
    ASSERT_EQ(engine::disdel(0), 0);
    EXPECT_EQ(engine::crset(&head, 0), engine::E_BAD_ADDRESS);
    set_current(line);
    EXPECT_EQ(engine::ismember(HEAD_LINE, 0), engine::END_OF_SET);
    ASSERT_EQ(engine::delete_record(0), 0);
    set_current(day);
    ASSERT_EQ(engine::setor(DAY_HEAD, 0), 0);
    EXPECT_EQ(engine::findfm(DAY_HEAD, 0), engine::END_OF_SET);
    // The owner-only set: an owner that owns nothing deletes plainly.
    DbAddr p = add_prod("p", "p", "n");
    // Being the current owner of a set does not stop a delete as long as the set has no members.
    ASSERT_EQ(engine::setor(PROD_X, 0), 0);
    ASSERT_EQ(engine::delete_record(0), 0);
    EXPECT_EQ(engine::crset(&p, 0), engine::E_BAD_ADDRESS);
}

TEST_F(Calls, InitfileEmptiesOneFile)
{
    for (int i = 0; i < 3; ++i) {
        total_rec t{};
        put(t.seller, "1");
        // The dates 0, 1 and 2 keep the pairs of seller and date unique.
        t.date = i;
        ASSERT_EQ(engine::fillnew(TOTAL, &t, 0), 0);
    }
    add_prod("A", "1", "n");
    ASSERT_EQ(engine::tx_begin("del_tmp"), 0);
    // The totals are stored in one of these two files and the product in neither, so the totals go
    // and the product stays. The key checks below show that the entries go with the records.
    ASSERT_EQ(engine::initfile(0, 0), 0);
    ASSERT_EQ(engine::initfile(1, 0), 0);
    ASSERT_EQ(engine::tx_end(), 0);
    EXPECT_EQ(count(TOTAL), 0);
    EXPECT_EQ(count(PROD), 1);
    EXPECT_EQ(engine::keyfirst(TOTAL_DATE, 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyfirst(TOTAL_SELLER_DATE, 0), engine::NOT_FOUND);
    EXPECT_EQ(engine::keyfind(PROD_CODE, "A", 0), 0);
    EXPECT_EQ(engine::initfile(7, 0), engine::E_BAD_FILE);
}

TEST_F(Calls, Transactions)
{
    EXPECT_EQ(engine::tx_end(), engine::E_TX_NONE);
    EXPECT_EQ(engine::tx_abort(), engine::E_TX_NONE);
    ASSERT_EQ(engine::tx_begin("a"), 0);
    // Transactions do not nest. The refused begin leaves the first one open, as the abort after it
    // shows.
    EXPECT_EQ(engine::tx_begin("b"), engine::E_TX_ACTIVE);
    ASSERT_EQ(engine::tx_abort(), 0);

    // Abort undoes; currency that pointed at the undone record is cleared.
    ASSERT_EQ(engine::tx_begin("a"), 0);
    add_prod("A", "1", "n");
    ASSERT_EQ(engine::tx_abort(), 0);
    EXPECT_EQ(count(PROD), 0);
    DbAddr a;
    // add_prod made the product current, and the abort removed it, so no current record is left.
    EXPECT_EQ(engine::crget(&a, 0), engine::E_NO_CURRENT);

    // Marked failed: the end rolls back.
    ASSERT_EQ(engine::tx_begin("a"), 0);
    add_prod("A", "1", "n");
    engine::tx_mark_failed();
    EXPECT_TRUE(engine::tx_failed());
    // Starts as true, so reading false afterwards shows that tx_end stored the result.
    bool committed = true;
    ASSERT_EQ(engine::tx_end(&committed), 0);
    EXPECT_FALSE(committed);
    EXPECT_EQ(count(PROD), 0);

    // A negative status inside marks it failed as well.
    ASSERT_EQ(engine::tx_begin("a"), 0);
    add_prod("A", "1", "n");
    // An error in a call that only reads is enough to undo the product added before it.
    EXPECT_EQ(engine::keyfirst(PROD_STOCK, 0), engine::E_NOT_KEY);
    ASSERT_EQ(engine::tx_end(&committed), 0);
    EXPECT_FALSE(committed);
    EXPECT_EQ(count(PROD), 0);

    // A duplicate (3) does not: the rest commits, currency survives the end.
    ASSERT_EQ(engine::tx_begin("a"), 0);
    DbAddr p = add_prod("A", "1", "n");
    prod_rec dup{};
    put(dup.code, "A");
    EXPECT_EQ(engine::fillnew(PROD, &dup, 0), engine::DUPLICATE);
    // Found again although the transaction has seen a refused duplicate; this also sets the
    // current record and key cursor checked after the end.
    ASSERT_EQ(engine::keyfind(PROD_CODE, "A", 0), 0);
    ASSERT_EQ(engine::tx_end(&committed), 0);
    EXPECT_TRUE(committed);
    EXPECT_EQ(current(), p);
    // The cursor still stands on "A" after the commit, and with a single product there is no next
    // one.
    ASSERT_EQ(engine::keynext(PROD_CODE, 0), engine::NOT_FOUND);
    EXPECT_EQ(count(PROD), 1);
}

// The texts are compared letter for letter, so a changed spelling in the engine's table fails
// here. Numbers without a text give nullptr, not an empty string; -52 and -923 lie just past
// numbers that have one.
TEST_F(Calls, StatusTexts)
{
    EXPECT_STREQ(engine::status_text(0), "normal return, everythin worked okay");
    EXPECT_STREQ(engine::status_text(1), "end of set");
    EXPECT_STREQ(engine::status_text(-1), "database not opened");
    EXPECT_STREQ(engine::status_text(-51), "attempt to lock discarded memory");
    EXPECT_STREQ(engine::status_text(-900), "no more space on file");
    EXPECT_STREQ(engine::status_text(-922), "the lock manager is busy");
    EXPECT_EQ(engine::status_text(10), nullptr);
    EXPECT_EQ(engine::status_text(-52), nullptr);
    EXPECT_EQ(engine::status_text(-923), nullptr);
}

}  // namespace
