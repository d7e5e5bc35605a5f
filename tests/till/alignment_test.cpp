// The alignment page of pre-printed invoice forms at start-up: asked only
// when invoices go to a printer, printed as often as asked.
#include <filesystem>

#include "tests/till/stored_shop.h"

namespace tilltest {
namespace {

const char QUESTION[] = "Suoritetaanko laskulomakkeen";

class Alignment : public StoredShop {};

TEST_F(Alignment, AskedOnlyWhenInvoicesGoToAPrinter)
{
    const struct {
        const char* prn;  // TQ_PRN; nullptr: unset
        const char* invoice_printer;
        bool asked;
    } cases[] = {
        {"prn.out", "PRN", false},   // a file
        {nullptr, "PRN", false},     // the fallback file PRN.prn
        {"/dev/null", "PRN", true},  // a device node
        {"/dev/null", "lasku.txt", false},
    };
    for (const auto& c : cases) {
        if (c.prn)
            ::setenv("TQ_PRN", c.prn, 1);
        else
            ::unsetenv("TQ_PRN");
        std::string settings = tqtest::slurp(TQ_TEST_DIR "/print/fixtures/tq14.cho");
        settings.replace(settings.find("LASKU        PRN"), 16,
                         std::string("LASKU        ") + c.invoice_printer);
        tqtest::spit("tq14.cho", settings);
        shown().clear();
        start_kit();
        if (c.asked)
            answer('e');
        answer('Q');
        answer('e');
        EXPECT_EQ(run_till(), 0) << (c.prn ? c.prn : "(unset)") << " " << c.invoice_printer;
        ASSERT_EQ(shown().size(), c.asked ? 3u : 2u);
        EXPECT_EQ(shown()[0].screen.find(QUESTION) != std::string::npos, c.asked)
            << (c.prn ? c.prn : "(unset)") << " " << c.invoice_printer;
    }
    EXPECT_FALSE(std::filesystem::exists("prn.out"));
    EXPECT_FALSE(std::filesystem::exists("lasku.txt"));
}

TEST_F(Alignment, PageAsOftenAsAskedOnAPrintQueue)
{
    // A spool command: what the queue gets goes to a file of the test.
    std::string spool = "|/bin/dd status=none oflag=append conv=notrunc of=" + dir_ + "/queue.out";
    ::setenv("TQ_PRN", spool.c_str(), 1);
    start_kit();
    answer('k');
    answer('k');
    answer('e');
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0);
    ASSERT_EQ(shown().size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(shown()[i].screen.find(QUESTION), std::string::npos) << i;
    std::string pages = file("queue.out");
    ASSERT_EQ(pages.size() % 2, 0u);
    std::string page = pages.substr(0, pages.size() / 2);
    EXPECT_EQ(pages, page + page);
    EXPECT_TRUE(tqtest::matches_golden("alignment.prn", page));
    EXPECT_EQ(page.find('\x07'), std::string::npos) << "no drawer byte";
}

}  // namespace
}  // namespace tilltest
