// The shop parameter reader and the list builders against tq7db files.
#include "databases/shopparams.h"
#include "common/views.h"

#include "engine/admin.h"
#include "engine/db.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "databases/tq7db.h"
#include "tests/common/common_fixture.h"
#include "tests/support/tq7db_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Checks the list builders and the parameter reader on small tq7db files, and the rounding of
// margin_percent without a database. make() turns import text into the files; the function under
// test then opens and closes the database itself, which is why engine::open_count() must be 0
// afterwards. The builders hand over new MemFile lists through a_ and b_, which are read with
// row() and freed in TearDown. Import text is UTF-8 while rows come back in CP437, so the bytes c3
// a4 are expected as 84.
class ShopParams : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_shop"));
        setenv("DBFPATH", dir_.path().c_str(), 1);
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
    }
    void TearDown() override
    {
        kit::mf_free(a_);
        kit::mf_free(b_);
        engine::close();
        kit::test::stop();
        engine::set_error_callback(nullptr);
        unsetenv("DBFPATH");
    }
    void make(const std::string& records)
    {
        ASSERT_TRUE(make_tq7db(dir_.path(), records)) << records;
    }
    static std::string row(kit::MemFile* mf, int r)
    {
        const char* p = kit::mf_row(mf, r);
        // A null row becomes a visible word, since a std::string cannot be built from null and an
        // empty row means something else.
        return p ? p : "<none>";
    }
    ScratchDir dir_;
    kit::MemFile* a_ = nullptr;
    kit::MemFile* b_ = nullptr;
};

// Makes one import line, ended by a newline so that records can be joined. Quotes are not escaped,
// so the texts must not contain any.
std::string seller(const char* code, const char* name)
{
    return std::string("myyja_r seller_code=\"") + code + "\" seller_name=\"" + name + "\"\n";
}

std::string method(const char* code, const char* name, const char* group, int order)
{
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "payment_method_rec mtapakoodi=\"%s\" method_name=\"%s\" group_code=\"%s\" "
                  "method_kind=\"\" copies=1 min_amount=0 id_limit=0 auth_limit=0 order_no=%d\n",
                  code, name, group, order);
    return buf;
}

TEST_F(ShopParams, NoSellersGivesAnEmptyListWithoutHeader)
{
    make("");
    // Returns 0 but still hands over a list; its first row is empty where the header would be.
    EXPECT_EQ(build_sellers_list(&a_, 10), 0);
    ASSERT_NE(a_, nullptr);
    EXPECT_EQ(row(a_, 0), "");
    EXPECT_EQ(engine::open_count(), 0);
}

TEST_F(ShopParams, TenSellersWithLimitTenListNine)
{
    std::string recs;
    for (int i : {7, 3, 10, 1, 9, 2, 8, 4, 6, 5}) {
        char code[4], name[16];
        // Two digits make the order of the bytes agree with the numbers: 09 comes before 10, so
        // seller 10 is the one left out.
        std::snprintf(code, sizeof code, "%02d", i);
        std::snprintf(name, sizeof name, "Myyj\xc3\xa4 %d", i);  // UTF-8 in the import file
        recs += seller(code, name);
    }
    make(recs);
    // The limit includes the header row: header and nine sellers make ten, and the capacity is one
    // row more.
    EXPECT_EQ(build_sellers_list(&a_, 10), 9);
    EXPECT_EQ(kit::mf_capacity(a_), 11);
    EXPECT_EQ(row(a_, 0), "*MYYJAT");
    for (int i = 1; i <= 9; ++i) {
        char expect[32];
        std::snprintf(expect, sizeof expect, "%02d  Myyj\x84 %d", i, i);
        EXPECT_EQ(row(a_, i), expect);
    }
    EXPECT_EQ(row(a_, 10), "");
    ASSERT_EQ(kit::mf_select(a_, "*MYYJAT"), 0);
    EXPECT_EQ(kit::mf_rows(a_), 9);  // the nine sellers under the header
    EXPECT_EQ(engine::open_count(), 0);
}

TEST_F(ShopParams, CodesThatWouldStartASectionAreLeftOut)
{
    // A section starts at a row beginning with an asterisk, so the code *A would be taken for a
    // header.
    make(seller("", "Tyhj\xc3\xa4") + seller("*A", "T\xc3\xa4hti") + seller("01", "Eka") +
         seller("02", "Toka"));
    EXPECT_EQ(build_sellers_list(&a_, 10), 2);
    EXPECT_EQ(row(a_, 1), "01  Eka");
    EXPECT_EQ(row(a_, 2), "02  Toka");
    ASSERT_EQ(kit::mf_select(a_, "*MYYJAT"), 0);
    EXPECT_GE(kit::mf_find(a_, "02"), 0);
}

TEST_F(ShopParams, ThirtyMethodsWithLimitThirtyListTwentyNineByOrderNumber)
{
    std::string recs;
    // Order numbers 30 down to 1, two sharing 15 (insertion order among equals).
    for (int i = 1; i <= 30; ++i) {
        char code[8], name[16];
        std::snprintf(code, sizeof code, "M%03d", i);
        std::snprintf(name, sizeof name, "Tapa %d", i);
        int order = i == 16 ? 15 : 31 - i;
        recs += method(code, name, i % 2 ? "KATEINEN" : "KORTIT", order);
    }
    make(recs);
    EXPECT_EQ(build_paymethod_lists(&a_, &b_, "", 30), 29);
    EXPECT_EQ(kit::mf_capacity(a_), 31);
    EXPECT_EQ(kit::mf_capacity(b_), 31);
    EXPECT_EQ(row(a_, 0), "*MAKSUTAVAT");
    EXPECT_EQ(row(b_, 0), "*MAKSUTAVAT");
    // order 1 is M030, ..., order 15 is M015 then M016, order 16 is M014 ...
    EXPECT_EQ(row(a_, 1), "M030  Tapa 30");
    // Both lists carry the same codes in the same rows; this one gives the group where the first
    // gives the name.
    EXPECT_EQ(row(b_, 1), "M030  KORTIT");
    // Row n holds the method with order number n, which is method 31 - n: row 15 is M016, row 16
    // is M015 and row 29 is M002.
    EXPECT_EQ(row(a_, 15), "M016  Tapa 16");
    EXPECT_EQ(row(a_, 16), "M015  Tapa 15");
    EXPECT_EQ(row(b_, 16), "M015  KATEINEN");
    EXPECT_EQ(row(a_, 29), "M002  Tapa 2");  // M001 (order 30) is the 30th: not listed
    EXPECT_EQ(row(a_, 30), "");
    EXPECT_EQ(engine::open_count(), 0);
}

TEST_F(ShopParams, MethodFilterAndStarCodes)
{
    make(method("K\xc3\x84TE", "K\xc3\xa4teinen", "KATEINEN", 1) +
         method("*X", "T\xc3\xa4hti", "X", 2) + method("PANK", "Pankkikortti", "KORTIT", 3));
    EXPECT_EQ(build_paymethod_lists(&a_, &b_, "", 30), 2);
    EXPECT_EQ(row(a_, 1), "K\x8eTE  K\x84teinen");
    EXPECT_EQ(row(a_, 2), "PANK  Pankkikortti");
    // a_ and b_ are about to receive new lists, so the first pair is freed here; TearDown frees
    // the second.
    kit::mf_free(a_);
    kit::mf_free(b_);
    EXPECT_EQ(build_paymethod_lists(&a_, &b_, "PA", 30), 1);
    EXPECT_EQ(row(a_, 1), "PANK  Pankkikortti");
}

TEST_F(ShopParams, NoMethodsGivesEmptyLists)
{
    make("");
    EXPECT_EQ(build_paymethod_lists(&a_, &b_, "", 30), 0);
    ASSERT_NE(a_, nullptr);
    EXPECT_EQ(row(a_, 0), "");
}

// The street and town lines have 23 characters, more than the reader keeps. Bank accounts 0 and 4
// are filled and those between are empty, so a shifted index would show.
const char company_long[] =
    "company_rec kauppa_kdi=\"0\" shop_name=\"Kauppa Oy\" shop_name_2=\"Toinen rivi   \" "
    "shop_line_2a=\"Kauppakatu 1234567890 1\" shop_line_3=\"00100 HELSINKI 12345678\" "
    "shop_line_2b=\"Puh 09 123  \" bank_account[0]=\"PSP 800012-123456\" bank_account[1]=\"\" "
    "bank_account[2]=\"\" bank_account[3]=\"\" bank_account[4]=\"HPK 123456-789\"\n";

TEST_F(ShopParams, CompanyWithoutDefaults)
{
    make(company_long);
    shop_text_block c;
    defaults_block d;
    // Filled with a non-zero pattern so that the zeros checked below must come from the reader.
    std::memset(&d, 0x55, sizeof d);
    // Status 2 tells that the defaults record was not found; the company texts are still delivered
    // and the defaults are zeroed.
    EXPECT_EQ(read_shop_params('0', &c, &d), 2);  // silent: no key was asked for
    EXPECT_STREQ(c.shop_name, "Kauppa Oy");
    EXPECT_STREQ(c.shop_name_2, "Toinen rivi");          // trailing blanks cut
    EXPECT_STREQ(c.shop_line_2a, "Kauppakatu 1234567");  // cut to 18
    EXPECT_STREQ(c.shop_line_3, "00100 HELSINKI 123");
    EXPECT_STREQ(c.shop_line_2b, "Puh 09 123  ");  // kept as stored
    EXPECT_STREQ(c.bank_account[0], "PSP 800012-123456");
    EXPECT_STREQ(c.bank_account[4], "HPK 123456-789");
    EXPECT_EQ(d.vat_rate, 0);
    EXPECT_EQ(d.opening_float, 0);
    EXPECT_EQ(d.default_char[0], '\0');
    EXPECT_EQ(engine::open_count(), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
}

TEST_F(ShopParams, CompanyAndDefaults)
{
    make(
        std::string(company_long) +
        "defaults_rec kauppa_kdi=\"0\" vat_rate=2200 opening_float=50000 extra_long_1=7 "
        "extra_long_2=-8 default_char=\"5\" delivery_list_mode=1 extra_short_1=3 extra_short_2=-4 "
        "saved_date=19960305\n"
        "defaults_rec kauppa_kdi=\"1\" vat_rate=1700 opening_float=1 extra_long_1=0 extra_long_2=0 "
        "default_char=\"\" delivery_list_mode=0 extra_short_1=0 extra_short_2=0 saved_date=0\n");
    shop_text_block c;
    defaults_block d;
    // The second defaults record belongs to shop 1; getting 2200 and not 1700 shows that the
    // reader went by the shop code.
    EXPECT_EQ(read_shop_params('0', &c, &d), 0);
    EXPECT_EQ(d.vat_rate, 2200);
    EXPECT_EQ(d.opening_float, 50000);
    EXPECT_EQ(d.extra_long_1, 7);
    EXPECT_EQ(d.extra_long_2, -8);
    EXPECT_STREQ(d.default_char, "5");
    EXPECT_EQ(d.delivery_list_mode, 1);
    EXPECT_EQ(d.extra_short_1, 3);
    EXPECT_EQ(d.extra_short_2, -4);
    EXPECT_EQ(engine::open_count(), 0);
}

TEST_F(ShopParams, MissingDatabaseLeavesTheBlocks)
{
    shop_text_block c;
    defaults_block d;
    std::strcpy(c.shop_name, "ennallaan");
    d.vat_rate = 1234;
    // Three calls below fail to open the database, and an Enter is queued for each.
    kit::test::keys({kit::K_ENTER, kit::K_ENTER, kit::K_ENTER});  // the engine's error window
    EXPECT_EQ(read_shop_params('0', &c, &d), engine::E_FILE_OPEN);
    EXPECT_STREQ(c.shop_name, "ennallaan");
    EXPECT_EQ(d.vat_rate, 1234);
    // The builders answer -1 where the reader passes on the engine's status, and they leave the
    // list pointers null.
    EXPECT_EQ(build_sellers_list(&a_, 10), -1);
    EXPECT_EQ(a_, nullptr);
    EXPECT_EQ(build_paymethod_lists(&a_, &b_, "", 30), -1);
    EXPECT_EQ(a_, nullptr);
    EXPECT_EQ(b_, nullptr);
    EXPECT_NE(kit::test::console().find("avaa_tietokanta: err=-905"), std::string::npos);
}

TEST(MarginPercent, Table)
{
    struct Case {
        int32_t whole, part, result;
    };
    // Results are hundredths of a percent: 1 of 3 is 33.33, given as 3333. For -1 of 3, -33.333 +
    // 0.005 is -33.328, which is cut to -33.32 and given as -3332.
    const Case cases[] = {
        {3, 1, 3333},   {3, 2, 6667},   {5, 5, 10000},
        {200, 1, 50},   {8, 1, 1250},   {3, -1, -3332},           // +0.005 then toward zero
        {3, -2, -6666}, {-3, 1, -3332}, {100000, 123456, 12346},  // 12345.6 rounds up
    };
    for (const Case& c : cases)
        EXPECT_EQ(margin_percent(c.whole, c.part), c.result) << c.part << "/" << c.whole;
}

}  // namespace
