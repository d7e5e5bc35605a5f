// "ARKISTOINTI" in the running till: the open day proposed, ranges with
// gaps and missing ends, and Esc between vouchers with stray keys before it.
#include <filesystem>

#include "common/printer.h"
#include "kit/form.h"
#include "tests/till/stored_shop.h"

namespace tilltest {
namespace {

using kit::test::at_wait;
using kit::test::key;

// The run takes every key typed ahead of it: what the menu bar gets after
// a run is typed when the bar waits (then may follow).
void at_menu(const char* keys, std::function<void()> then = nullptr)
{
    std::string k = keys;
    at_wait([k, then] {
        kit::test::type(k.c_str());
        if (then)
            then();
    });
}

class Archive : public StoredShop {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StoredShop::SetUp());
        // The day's last voucher as the postings would have left it.
        ASSERT_EQ(engine::findfm(tq1db::SYS_PVM_2, tq1db::DB_KASSA), 0);
        mpv d{};
        ASSERT_EQ(engine::recread(&d, tq1db::DB_KASSA), 0);
        d.last_voucher = 111;
        ASSERT_EQ(engine::recwrite(&d, tq1db::DB_KASSA), 0);
    }

    // The voucher numbers of the archive vouchers printed, in order.
    std::vector<int> vouchers_printed() const
    {
        std::vector<int> out;
        std::string p = invoices();
        for (size_t at = p.find("05.03.1996"); at != std::string::npos;
             at = p.find("05.03.1996", at + 1)) {
            size_t eol = p.find('\r', at);
            std::string line = p.substr(at, eol - at);
            // The heading: date, time and number.
            if (line.size() > 18 && line[15] == ':')
                out.push_back(std::atoi(line.substr(line.rfind(' ') + 1).c_str()));
        }
        return out;
    }

    void remove_voucher(int32_t nro)
    {
        ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &nro, tq1db::DB_KASSA), 0);
        ASSERT_EQ(engine::disdel(tq1db::DB_KASSA), 0);
    }
};

TEST_F(Archive, FormProposesTheOpenDay)
{
    start_kit();
    play({"R"});
    at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("tq19_fm.screen")); });
    key(kit::K_ESC);
    play({"Q", "e"});
    EXPECT_EQ(run_till(), 0);
    EXPECT_FALSE(std::filesystem::exists("prn.out")) << "Esc prints nothing";
}

TEST_F(Archive, RangesPrintTheNumbersThatExist)
{
    const struct {
        const char *first, *last;
        std::vector<int> printed;
    } cases[] = {
        {"99", "102", {101, 102}},  // starts at a missing number
        {"105", "105", {105}},
        {"5", "3", {}},
        {"200", "300", {}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove("prn.out");
        start_kit();
        play({"R", c.first, "\r", c.last});
        key(kit::K_F10);
        at_menu("Qe");
        EXPECT_EQ(run_till(), 0) << c.first;
        EXPECT_EQ(vouchers_printed(), c.printed) << c.first << "-" << c.last;
        EXPECT_FALSE(std::filesystem::exists("lpt1.out"));
    }
}

TEST_F(Archive, GapInsideAndMissingEnd)
{
    remove_voucher(103);
    start_kit();
    play({"R", "102", "\r", "103"});  // 103 is gone: the range ends at a missing number
    key(kit::K_F10);
    at_menu("R102\r104", [] {
        key(kit::K_F10);
        at_menu("Qe");
    });
    EXPECT_EQ(run_till(), 0);
    // Three vouchers of a third of a page; 104 has a delivery line, so its
    // delivery list follows it as after the sale.
    EXPECT_EQ(vouchers_printed(), (std::vector<int>{102, 102, 104, 104}));
    EXPECT_TRUE(tqtest::matches_golden("archive_gap.prn", invoices()));
}

// Stray keys typed during the run are taken and dropped, so that the Esc
// after them still stops the run before the next voucher.
int status_calls = 0;
int keys_at_second_voucher(const char*)
{
    if (++status_calls == 2) {
        kit::test::type("xy");
        kit::test::key(kit::K_ESC);
        kit::test::type("Qe");
    }
    return 0;
}

TEST_F(Archive, EscAfterStrayKeysStopsBeforeTheNextVoucher)
{
    start_kit();
    play({"R"});
    key(kit::K_F10);
    status_calls = 0;
    set_printer_status_provider(keys_at_second_voucher);
    int result = run_till();
    set_printer_status_provider(nullptr);
    EXPECT_EQ(result, 0) << "Q and e reached the menu";
    EXPECT_EQ(vouchers_printed(), (std::vector<int>{101, 102}));
}

}  // namespace
}  // namespace tilltest
