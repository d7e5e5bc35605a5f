// The real till posting sale after sale from a key script, killed with
// SIGKILL at moments from a fixed seed and restarted: after every kill each
// sale is stored whole or not at all, and the stock counts and the day
// record agree with the sales that are there.
#include "tests/till/till_fixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <random>

#include "engine/admin.h"

namespace tilltest {
namespace {

struct Sold {
    const char* code;
    int32_t quantity;
};
// One sale of the script: three rows.
constexpr Sold SALE[] = {{"1001", 2}, {"2001", 3}, {"3001", 1}};
constexpr int32_t STOCK = 100000;
constexpr int SALES_PER_RUN = 40;

class Crash : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        basic_shop();
        for (const Sold& s : SALE) {
            struct tuote_rec p {};
            TQ_SET(p.tuotekdi, s.code);
            TQ_SET(p.nimike, s.code);
            std::snprintf(p.EANkoodi, sizeof p.EANkoodi, "641000000%s", s.code);
            TQ_SET(p.item_class, "MYYN");
            p.vat_flag = 'K';
            p.OVH = 1000;
            p.KH = 600;
            p.varasto_kpl = STOCK;
            ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0);
        }
        day(TODAY, true, 1, 0);
        engine::close();

        std::ofstream keys("keys.txt");
        for (int i = 0; i < SALES_PER_RUN; ++i) {
            keys << "\"M\" ENTER";
            for (const Sold& s : SALE)
                keys << " \"" << s.code << "\" ENTER \"" << s.quantity << "\" ENTER ENTER";
            keys << " F10\n";
        }
        keys << "\"Q\" \"e\"\n";
    }

    // Starts the till on the key script; its pid.
    pid_t start_till()
    {
        pid_t pid = ::fork();
        if (pid == 0) {
            ::setenv("TQ_KIT", "headless", 1);
            ::setenv("TQ_KEYS", "keys.txt", 1);
            ::setenv("TQ_NOW", "1996-03-05 08:15:02", 1);
            ::unsetenv("TQ_SCREEN_DUMP");
            std::freopen("/dev/null", "w", stdout);
            char* argv[] = {const_cast<char*>(TQ1_PATH), const_cast<char*>("111"), nullptr};
            ::execv(TQ1_PATH, argv);
            ::_exit(127);
        }
        return pid;
    }

    // Every stored sale is whole; the rest of the books follow from them.
    // The number of sales stored.
    int check_books()
    {
        EXPECT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
        std::string report;
        EXPECT_EQ(engine::check_database(0, &report), 0) << report;
        EXPECT_EQ(engine::check_database(1, &report), 0) << report;
        int sales = 0;
        int32_t highest = 0;
        for (int16_t st = engine::keyfirst(tq1db::MYYNTI_NRO, 0); st == 0;
             st = engine::keynext(tq1db::MYYNTI_NRO, 0)) {
            myy h{};
            engine::recread(&h, 0);
            SCOPED_TRACE(h.myynti_nro);
            ++sales;
            highest = h.myynti_nro;
            EXPECT_EQ(+h.myynti_tapahtuma, 1);
            EXPECT_EQ(+h.total, 6000);
            EXPECT_EQ(+h.margin, 2400) << "the header was rewritten with its margin";
            EXPECT_EQ(+h.net_total, 6000 - 1081);
            EXPECT_EQ(engine::ismember(tq1db::PVM_MYY, 0), 0);
            engine::setor(tq1db::MYY_TUO, 0);
            size_t n = 0;
            for (int16_t m = engine::findfm(tq1db::MYY_TUO, 0); m == 0;
                 m = engine::findnm(tq1db::MYY_TUO, 0), ++n) {
                tuo t{};
                engine::recread(&t, 0);
                if (n < 3) {
                    EXPECT_STREQ(t.product_code, SALE[n].code);
                    EXPECT_EQ(+t.quantity, SALE[n].quantity);
                }
                EXPECT_EQ(engine::ismember(tq1db::PVM_TUO, 0), 0);
            }
            EXPECT_EQ(n, 3u) << "every line of the sale";
            int32_t nro = h.myynti_nro;
            engine::keyfind(tq1db::MYYNTI_NRO, &nro, 0);  // back on the key walk
        }
        for (const Sold& s : SALE) {
            char code[10] = {};
            std::snprintf(code, sizeof code, "%s", s.code);
            EXPECT_EQ(engine::keyfind(tq5db::TUOTEKDI, code, 1), 0);
            int32_t left = 0;
            engine::crread(tq5db::VARASTO_KPL, &left, 1);
            EXPECT_EQ(left, STOCK - s.quantity * sales) << s.code;
        }
        EXPECT_EQ(engine::findfm(tq1db::SYS_PVM_2, 0), 0);
        mpv d{};
        engine::recread(&d, 0);
        EXPECT_EQ(+d.last_voucher, highest) << "the day record goes with its sale";
        engine::close();
        return sales;
    }
};

TEST_F(Crash, KilledAtRandomMomentsLeavesWholeSalesOnly)
{
    std::mt19937 rng(20260305);
    std::uniform_int_distribution<int> pause_ms(40, 900);
    int stored = 0;
    int grew = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        pid_t pid = start_till();
        ASSERT_GT(pid, 0);
        ::usleep(static_cast<useconds_t>(pause_ms(rng)) * 1000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        int now = check_books();
        if (now > stored)
            ++grew;
        EXPECT_GE(now, stored) << "a committed sale stays";
        stored = now;
        if (HasFailure())
            return;
    }
    EXPECT_GT(grew, 0) << "the till got to store sales between the kills";

    // A run left to the end stores every sale of its script.
    pid_t pid = start_till();
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(check_books(), stored + SALES_PER_RUN);
}

}  // namespace
}  // namespace tilltest
