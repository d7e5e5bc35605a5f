// The report program's databases: the order and uniqueness of their keys,
// the scratch database's files, and the sales target of tq7db.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/dbfunc.h"
#include "databases/tq1db.h"
#include "databases/tq7db.h"
#include "databases/tq9db.h"
#include "databases/tqXdb.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "tests/support/scratch_dir.h"

namespace {

// Opens four databases together over fresh files, then fills and reads them with plain engine
// calls. The constants are the places of the databases in the string given to engine::open, so the
// two must change together. Tests store records, then walk or search a key and compare what comes
// back. Statuses appear as bare numbers: 0 for done, 2 for not found, 3 for a duplicate key.
constexpr int TQ1 = 0, TQ7 = 1, TQ9 = 2, TQX = 3;

// A compound key value: char[4] code, then the 32-bit day or month.
struct code_day {
    char code[4];
    int32_t day;
};
// The engine gets a plain pointer to this struct as the key value, so there may be no padding: 4
// bytes of code and 4 of day.
static_assert(sizeof(code_day) == 8);

code_day key_of(const char* code, int32_t day)
{
    // Zeroed before a copy of at most 3 characters, so the code ends in NUL: "1" becomes one digit
    // and three zero bytes.
    code_day k{};
    std::strncpy(k.code, code, sizeof k.code - 1);
    k.day = day;
    return k;
}

// Registers and creates the four databases anew for each test; DBFPATH is set before that, so that
// their files land in the scratch directory.
class ReportDbs : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_reportdbs"));
        ::setenv("DBFPATH", dir_.path().c_str(), 1);
        ASSERT_EQ(register_tq1db(), 0);
        ASSERT_EQ(register_tq7db(), 0);
        ASSERT_EQ(register_tq9db(), 0);
        ASSERT_EQ(register_tqXdb(), 0);
        for (const char* name : {"tq1db", "tq7db", "tq9db", "tqXdb"})
            ASSERT_EQ(engine::create_database(name, nullptr), 0) << name;
        // The report program's numbering.
        ASSERT_EQ(engine::open("tq1db;tq7db;tq9db;tqXdb", "x"), 0);
    }
    void TearDown() override
    {
        engine::close();
        ::unsetenv("DBFPATH");
    }
    // Returns void because ASSERT_EQ needs it. The code is cut to 3 characters, and the zeroed
    // record supplies its NUL.
    static void seller_total(const char* code, int32_t day, int32_t total)
    {
        seller_total_rec r{};
        r.total_date = day;
        std::strncpy(r.seller_code, code, 3);
        r.total = total;
        ASSERT_EQ(engine::fillnew(tq9db::SELLER_TOTAL_REC, &r, TQ9), 0);
    }
    // (code, day) of every seller total in the order of key.
    static std::vector<std::pair<std::string, int32_t>> walk(int32_t key)
    {
        std::vector<std::pair<std::string, int32_t>> out;
        // Any non-zero status ends the walk, so an engine error shows up as missing entries in the
        // comparison.
        for (int16_t st = engine::keyfirst(key, TQ9); st == 0; st = engine::keynext(key, TQ9)) {
            seller_total_rec r{};
            engine::recread(&r, TQ9);
            out.push_back({r.seller_code, r.total_date});
        }
        return out;
    }
    ScratchDir dir_;
};

using Walk = std::vector<std::pair<std::string, int32_t>>;

TEST_F(ReportDbs, SellerTotalsOrderBySellerThenDayAndByDayWithDuplicates)
{
    seller_total("2", 19960305, 100);
    seller_total("1", 19960306, 200);
    seller_total("99", 19960305, 300);
    seller_total("1", 19960304, 400);
    seller_total("12", 19960301, 500);
    // Codes by their bytes, then the day as a number.
    EXPECT_EQ(walk(tq9db::SELLER_DAY), (Walk{{"1", 19960304},
                                             {"1", 19960306},
                                             {"12", 19960301},
                                             {"2", 19960305},
                                             {"99", 19960305}}));
    // The day key keeps the records of one day in the order they came.
    EXPECT_EQ(walk(tq9db::TOTAL_DATE), (Walk{{"12", 19960301},
                                             {"1", 19960304},
                                             {"2", 19960305},
                                             {"99", 19960305},
                                             {"1", 19960306}}));
    code_day k = key_of("1", 19960306);
    ASSERT_EQ(engine::keyfind(tq9db::SELLER_DAY, &k, TQ9), 0);
    seller_total_rec found{};
    engine::recread(&found, TQ9);
    EXPECT_EQ(found.total, 200);
    // A miss lands the next keynext on the first greater key.
    k = key_of("1", 19960305);
    // Seller 1 has totals for 19960304 and 19960306 but not for the day between, so the next step
    // reaches 19960306, the record with total 200.
    EXPECT_EQ(engine::keyfind(tq9db::SELLER_DAY, &k, TQ9), 2);
    ASSERT_EQ(engine::keynext(tq9db::SELLER_DAY, TQ9), 0);
    engine::recread(&found, TQ9);
    EXPECT_EQ(found.total, 200);
    // One record per seller and day.
    seller_total_rec again{};
    again.total_date = 19960304;
    std::strcpy(again.seller_code, "1");
    // The total differs from the stored 400, yet seller and day alone decide the duplicate.
    EXPECT_EQ(engine::fillnew(tq9db::SELLER_TOTAL_REC, &again, TQ9), 3);
}

TEST_F(ReportDbs, OneCumulativeRecordPerDayKeepsAllItsBytes)
{
    KumKassaLask k{};
    int32_t* fields = &k.kum_kl_key;
    // Gives 30 consecutive fields, starting at the key, different values from -7 and 993 up to
    // 28993, so that a lost or swapped field shows in the memcmp. The key must be set after the
    // loop, which overwrites it.
    for (int i = 0; i < 30; ++i)
        fields[i] = 1000 * i - 7;
    k.kum_kl_key = 19960305;
    ASSERT_EQ(engine::fillnew(tq9db::KUMKASSALASK, &k, TQ9), 0);
    EXPECT_EQ(engine::fillnew(tq9db::KUMKASSALASK, &k, TQ9), 3);
    int32_t day = 19960305;
    ASSERT_EQ(engine::keyfind(tq9db::KUM_KL_KEY, &day, TQ9), 0);
    KumKassaLask back{};
    ASSERT_EQ(engine::recread(&back, TQ9), 0);
    EXPECT_EQ(std::memcmp(&back, &k, sizeof k), 0);
}

TEST_F(ReportDbs, ScratchSumsOrderByGroupAndEmptyWithBothFiles)
{
    struct M {
        const char* code;
        const char* group;  // 8 characters fill the field without a NUL
        int32_t amount;
    } methods[] = {{"PANK", "02990000", 3000},
                   {"KÄTE", "01", 5000},
                   {"LAHJ", "03", 2000},
                   {"KIDE", "02990000", 1000}};
    for (const M& m : methods) {
        kl r{};
        std::strcpy(r.kl_mtapa, m.code);
        // memcpy leaves out the NUL: 02990000 fills the 8 bytes, while 01 is followed by six zero
        // bytes of the cleared record.
        std::memcpy(r.group_code, m.group, std::strlen(m.group));
        std::strcpy(r.method_name, m.code);
        r.kl_amount = m.amount;
        r.kl_count = 1;
        ASSERT_EQ(engine::fillnew(tqXdb::KL, &r, TQX), 0) << m.code;
    }
    std::vector<std::string> order;
    for (int16_t st = engine::keyfirst(tqXdb::GROUP_CODE, TQX); st == 0;
         st = engine::keynext(tqXdb::GROUP_CODE, TQX)) {
        kl r{};
        engine::recread(&r, TQX);
        // Takes exactly 8 bytes, as the field may lack a terminator; c_str() then cuts a shorter
        // code at its first zero byte.
        order.push_back(std::string(r.kl_mtapa) + ":" + std::string(r.group_code, 8).c_str());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"K\x8ETE:01", "PANK:02990000", "KIDE:02990000",
                                               "LAHJ:03"}));
    char group[8];
    std::memcpy(group, "02990000", 8);
    ASSERT_EQ(engine::keyfind(tqXdb::GROUP_CODE, group, TQX), 0);
    kl first{};
    engine::recread(&first, TQX);
    // PANK and KIDE share the group; the search lands on the one stored first.
    EXPECT_STREQ(first.kl_mtapa, "PANK");

    ASSERT_EQ(dd_tx_begin("del_tmp"), 0);
    // The data file and the key file are emptied by separate calls within one transaction.
    EXPECT_EQ(engine::initfile(tqXdb::TMP_FDATA, TQX), 0);
    EXPECT_EQ(engine::initfile(tqXdb::TMP_FKEY, TQX), 0);
    ASSERT_EQ(engine::tx_end(), 0);
    EXPECT_EQ(engine::keyfirst(tqXdb::KL_MTAPA, TQX), 2);
    EXPECT_EQ(engine::keyfirst(tqXdb::GROUP_CODE, TQX), 2);
    // The other databases are left alone.
    int32_t day = 19960305;
    mpv d{};
    d.kassapaiva = day;
    ASSERT_EQ(engine::fillnew(tq1db::MPV, &d, TQ1), 0);
    ASSERT_EQ(dd_tx_begin("del_tmp"), 0);
    EXPECT_EQ(engine::initfile(tqXdb::TMP_FDATA, TQX), 0);
    ASSERT_EQ(engine::tx_end(), 0);
    // The day stored in tq1db is still found, so initfile reached just the database whose number
    // it was given.
    EXPECT_EQ(engine::keyfind(tq1db::KASSAPAIVA, &day, TQ1), 0);
}

TEST_F(ReportDbs, SalesTargetIsFoundBySellerAndMonth)
{
    for (const char* code : {"1", "99"}) {
        sales_target_rec t{};
        // The month is stored as a date with day 00: March is 19960300, and the key for April
        // below finds nothing.
        t.target_period = 19960300;
        std::strcpy(t.seller_code, code);
        t.total = code[0] == '1' ? 1500000 : 3000000;
        ASSERT_EQ(engine::fillnew(tq7db::SALES_TARGET_REC, &t, TQ7), 0);
    }
    code_day k = key_of("99", 19960300);
    ASSERT_EQ(engine::keyfind(tq7db::SELLER_MONTH, &k, TQ7), 0);
    sales_target_rec t{};
    engine::recread(&t, TQ7);
    EXPECT_EQ(t.total, 3000000);
    k = key_of("1", 19960400);
    EXPECT_EQ(engine::keyfind(tq7db::SELLER_MONTH, &k, TQ7), 2);
}

}  // namespace
