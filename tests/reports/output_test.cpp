// kassa_prms with the shipped "tq80.cho" after the dialog's lookups: the
// output of each device of the dialog's list, and the page set-up of tq8's
// four reports.
#include "common/choice.h"
#include "common/printer.h"
#include "common/siv.h"
#include "common/siv_layout.h"
#include "tests/reports/tq8_fixture.h"

namespace tq8test {
namespace {

int printer_state = 0;
int printer_status(const char*)
{
    return printer_state;
}

class Output : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        start_kit();
        siv_reset();
        printer_state = 0;
        set_printer_status_provider(printer_status);
        cho_ = load_choice_file("tq80.cho");
        ASSERT_NE(cho_, nullptr);
    }
    void TearDown() override
    {
        set_printer_status_provider(nullptr);
        kit::mf_free(cho_);
        siv_reset();
        stop_screen();
        Shop::TearDown();
    }
    // The dialog's lookups of the device and its paper, then the set-up.
    short set_up(const char* list, const char* device)
    {
        char name[32] = {}, paper[16] = {}, paper_name[32] = {};
        SIV_laitetunnus(device, name, paper, cho_);
        siv_paper(paper, paper_name, cho_);
        kind_ = '?';
        return kassa_prms(list, "PÄIVÄ", device, cho_, &kind_);
    }
    kit::MemFile* cho_ = nullptr;
    char kind_ = '?';
};

TEST_F(Output, EveryDeviceOfTheDialogGetsItsOutput)
{
    struct Case {
        const char* device;
        char kind;
        const char* file;
    } cases[] = {
        {"NÄYTTÖ", 'N', "TQLISTA.$$$"},
        {"PRN", 'P', "PRN"},
        {"LPT1", 'P', "LPT1"},
        {"LPT2", 'P', "LPT2"},
        {"TIEDOSTO", 'L', "raportti.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        siv_prms.open_code = 1;  // as a range to a printer left it
        if (c.kind == 'L') {
            kit::test::type("raportti.txt");
            kit::test::key(kit::K_ENTER);
        }
        ASSERT_EQ(set_up("KASSALAS", c.device), 0);
        EXPECT_EQ(kind_, c.kind);
        EXPECT_STREQ(siv_prms.file_name, c.file);
        // Only a file chosen to extend is appended to.
        EXPECT_EQ(siv_prms.open_code, 0);
        EXPECT_EQ(siv_prms.formfeed, c.kind == 'P' ? 1 : 0);
    }
}

TEST_F(Output, TheFourReportsGetTheDefaultPage)
{
    for (const char* list : {"KASSALAS", "MYYJAYHD", "KUMKASSA", "KUMMYYJA"}) {
        SCOPED_TRACE(list);
        siv_prms.heading_lines = 2;  // left from an earlier list
        ASSERT_EQ(set_up(list, "NÄYTTÖ"), 0);
        EXPECT_EQ(siv_prms.row_length, 80);  // A4-PYSTY, the device's paper
        EXPECT_EQ(siv_prms.page_length, 70);
        EXPECT_EQ(siv_prms.title_lines, 4);
        EXPECT_EQ(siv_prms.title_skip, 2);
        EXPECT_EQ(siv_prms.heading_lines, 0);
        EXPECT_EQ(siv_prms.footer_lines, 0);
        EXPECT_EQ(siv_prms.pageno_row, 3);
        EXPECT_EQ(siv_prms.pageno_col, 72);
        EXPECT_EQ(siv_prms.left_margin, 8);
        EXPECT_EQ(siv_prms.blank_line_after, 0);
        EXPECT_EQ(siv_prms.bottom_skip, 2);
    }
}

TEST_F(Output, ListCodeOfTheProductRegisterIsAnnounced)
{
    std::string shown;
    kit::test::at_wait([&] { shown = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    ASSERT_EQ(set_up("HINNASTO", "NÄYTTÖ"), 0);
    EXPECT_EQ(shown, "TQ081: kassa_prms listatunnus 'HINNASTO'");
    EXPECT_EQ(siv_prms.title_lines, 0);
    EXPECT_EQ(siv_prms.pageno_col, 0);
}

TEST_F(Output, GivingUpTheFileOrThePrinterStopsTheReport)
{
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(set_up("KASSALAS", "TIEDOSTO"), -1);
    printer_state = 0x30;  // not on or not installed
    kit::test::key('e');
    EXPECT_EQ(set_up("KASSALAS", "PRN"), -1);
    EXPECT_EQ(kind_, '?');
}

}  // namespace
}  // namespace tq8test
