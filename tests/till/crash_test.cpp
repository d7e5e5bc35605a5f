// The real till posting from a key script, killed with SIGKILL at moments
// from a fixed seed and restarted: after every kill each sale, void,
// payment on account and cash posting is stored whole or not at all, and the
// stock counts, the invoice's paid amount and the day record agree with the
// postings that are there.
#include "tests/till/till_fixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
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
// The mixed script: a sale and its void, a sale, a payment of 1,00 on the
// invoice, 5,00 taken out; five postings a round.
constexpr int MIXED_ROUNDS = 20;
constexpr int POSTINGS_PER_MIXED_ROUND = 5;
constexpr int32_t INVOICE = 1;  // stored before the first run
constexpr int32_t INVOICED = 500000;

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

        write_script(false);
    }

    static std::string sale_keys()
    {
        std::string k = "\"M\" ENTER";
        for (const Sold& s : SALE)
            k += " \"" + std::string(s.code) + "\" ENTER \"" + std::to_string(s.quantity) +
                 "\" ENTER ENTER";
        return k + " F10\n";
    }

    // The sales alone, or the mixed rounds.
    static void write_script(bool mixed)
    {
        std::ofstream keys("keys.txt");
        for (int i = 0; i < (mixed ? MIXED_ROUNDS : SALES_PER_RUN); ++i) {
            keys << sale_keys();
            if (!mixed)
                continue;
            keys << "\"I\" ENTER ENTER \"k\"\n";  // the sale just made
            keys << sale_keys();
            keys << "\"S\" ENTER \"" << INVOICE << "\" ENTER \"1\" F10\n";
            keys << "\"O\" ENTER ENTER \"0\" ENTER \"-5\" F10\n";
        }
        keys << "\"Q\" \"e\"\n";
    }

    // An invoice sale of the day with a method of kind "LASK" in slot 2.
    void store_invoice()
    {
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
        payment_method_rec m{};
        TQ_SET(m.mtapakoodi, "LASK");
        TQ_SET(m.method_name, "Lasku");
        TQ_SET(m.method_kind, "LASK");
        ASSERT_EQ(engine::fillnew(tq7db::PAYMENT_METHOD_REC, &m, 2), 0);
        myy h{};
        h.myynti_nro = INVOICE;
        h.myynti_tapahtuma = tq1db::T_SALE;
        h.cash_day = TODAY;
        TQ_SET(h.slot[1].method_code, "LASK");
        h.slot[1].amount = INVOICED;
        h.total = INVOICED;
        int32_t day = TODAY;
        ASSERT_EQ(engine::keyfind(tq1db::KASSAPAIVA, &day, 0), 0);
        ASSERT_EQ(engine::setor(tq1db::PVM_MYY, 0), 0);
        ASSERT_EQ(engine::crwrite(tq1db::LAST_VOUCHER, &h.myynti_nro, 0), 0);
        ASSERT_EQ(engine::fillnew(tq1db::MYY, &h, 0), 0);
        ASSERT_EQ(engine::connect(tq1db::PVM_MYY, 0), 0);
        engine::close();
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

    // The lines of the current header: the sale's rows, times sign.
    static void expect_lines(int sign)
    {
        engine::setor(tq1db::MYY_TUO, 0);
        size_t n = 0;
        for (int16_t m = engine::findfm(tq1db::MYY_TUO, 0); m == 0;
             m = engine::findnm(tq1db::MYY_TUO, 0), ++n) {
            tuo t{};
            engine::recread(&t, 0);
            if (n < 3) {
                EXPECT_STREQ(t.product_code, SALE[n].code);
                EXPECT_EQ(+t.quantity, sign * SALE[n].quantity);
            }
            EXPECT_EQ(engine::ismember(tq1db::PVM_TUO, 0), 0);
        }
        EXPECT_EQ(n, 3u) << "every line of the posting";
    }

    // Every stored posting is whole; the rest of the books follow from them.
    // The number of postings stored (the invoice not counted).
    int check_books()
    {
        EXPECT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
        std::string report;
        EXPECT_EQ(engine::check_database(0, &report), 0) << report;
        EXPECT_EQ(engine::check_database(1, &report), 0) << report;
        std::map<int16_t, int> count;
        std::map<int32_t, int16_t> type_of;
        int32_t highest = 0, paid = 0;
        for (int16_t st = engine::keyfirst(tq1db::MYYNTI_NRO, 0); st == 0;
             st = engine::keynext(tq1db::MYYNTI_NRO, 0)) {
            myy h{};
            engine::recread(&h, 0);
            SCOPED_TRACE(h.myynti_nro);
            highest = h.myynti_nro;
            EXPECT_EQ(engine::ismember(tq1db::PVM_MYY, 0), 0);
            if (h.myynti_nro == INVOICE && h.total == INVOICED) {
                paid = h.paid_amount;
                continue;
            }
            ++count[h.myynti_tapahtuma];
            type_of[h.myynti_nro] = h.myynti_tapahtuma;
            switch (h.myynti_tapahtuma) {
            case tq1db::T_SALE:
            case tq1db::T_VOIDED:
            case tq1db::T_VOID_COPY: {
                int sign = h.myynti_tapahtuma == tq1db::T_VOID_COPY ? -1 : 1;
                EXPECT_EQ(+h.total, sign * 6000);
                EXPECT_EQ(+h.margin, sign * 2400) << "the header was rewritten with its margin";
                EXPECT_EQ(+h.net_total, sign * (6000 - 1081));
                expect_lines(sign);
                break;
            }
            case tq1db::T_PAYMENT:
                EXPECT_EQ(+h.total, 100);
                EXPECT_EQ(+h.paid_voucher, INVOICE);
                EXPECT_EQ(+h.slot[0].amount, 100);
                break;
            case tq1db::T_CASH_OUT:
                EXPECT_EQ(+h.total, -500);
                EXPECT_STREQ(h.slot[0].method_code, "KÄTE");
                break;
            default: ADD_FAILURE() << "type " << h.myynti_tapahtuma;
            }
            int32_t nro = h.myynti_nro;
            engine::keyfind(tq1db::MYYNTI_NRO, &nro, 0);  // back on the key walk
        }
        // A voided sale has its copy right after it, and a copy its sale.
        for (auto [nro, type] : type_of) {
            if (type == tq1db::T_VOIDED) {
                EXPECT_EQ(type_of[nro + 1], tq1db::T_VOID_COPY) << nro;
            }
            if (type == tq1db::T_VOID_COPY) {
                EXPECT_EQ(type_of[nro - 1], tq1db::T_VOIDED) << nro;
            }
        }
        EXPECT_EQ(paid, 100 * count[tq1db::T_PAYMENT]) << "each payment raised the invoice once";
        int sold = count[tq1db::T_SALE] + count[tq1db::T_VOIDED] - count[tq1db::T_VOID_COPY];
        for (const Sold& s : SALE) {
            char code[10] = {};
            std::snprintf(code, sizeof code, "%s", s.code);
            EXPECT_EQ(engine::keyfind(tq5db::TUOTEKDI, code, 1), 0);
            int32_t left = 0;
            engine::crread(tq5db::VARASTO_KPL, &left, 1);
            EXPECT_EQ(left, STOCK - s.quantity * sold) << s.code;
        }
        EXPECT_EQ(engine::findfm(tq1db::SYS_PVM_2, 0), 0);
        mpv d{};
        engine::recread(&d, 0);
        EXPECT_EQ(+d.last_voucher, highest) << "the day record goes with its posting";
        engine::close();
        int postings = 0;
        for (auto [type, n] : count)
            postings += n;
        return postings;
    }

    // Kills the till at random moments, then lets a run end: every run
    // leaves whole postings, and the last one stores its whole script.
    void kill_and_restart(int postings_per_run)
    {
        std::mt19937 rng(20260305);
        std::uniform_int_distribution<int> pause_ms(40, 900);
        int stored = check_books();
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
            EXPECT_GE(now, stored) << "a committed posting stays";
            stored = now;
            if (HasFailure())
                return;
        }
        EXPECT_GT(grew, 0) << "the till got to store postings between the kills";

        pid_t pid = start_till();
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(check_books(), stored + postings_per_run);
    }
};

TEST_F(Crash, KilledAtRandomMomentsLeavesWholeSalesOnly)
{
    kill_and_restart(SALES_PER_RUN);
}

TEST_F(Crash, KilledAtRandomMomentsLeavesWholeVoidsPaymentsAndCashPostings)
{
    store_invoice();
    write_script(true);
    kill_and_restart(MIXED_ROUNDS * POSTINGS_PER_MIXED_ROUND);
}

}  // namespace
}  // namespace tilltest
