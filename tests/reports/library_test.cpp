// tq8.dlb, tq80.hlp and tq80.cho against the program: every handler name is
// bound, every help key and choice section exists, the forms fit above the
// message and status rows, and the choice file holds what the dialog needs.
#include <set>

#include "cashday/cashday.h"
#include "common/choice.h"
#include "common/fileprompt.h"
#include "common/siv.h"
#include "common/siv_layout.h"
#include "kit/dlb.h"
#include "kit/form_load.h"
#include "tests/reports/tq8_fixture.h"

namespace tq8test {
namespace {

struct LibraryFile : ::testing::Test {
    void SetUp() override
    {
        kit::test::start_headless(25, 80, set_type_alignment);
        lib = kit::open_library(TQ_DATA_DIR "/tq8.dlb");
        ASSERT_NE(lib, nullptr) << kit::library_error();
        help = kit::mf_load(TQ_DATA_DIR "/tq80.hlp");
        cho = kit::mf_load(TQ_DATA_DIR "/tq80.cho");
        ASSERT_NE(help, nullptr);
        ASSERT_NE(cho, nullptr);
    }
    void TearDown() override
    {
        kit::mf_free(help);
        kit::mf_free(cho);
        kit::close_library(lib);
        kit::test::stop();
    }
    static bool has(kit::MemFile* mf, const std::string& section)
    {
        bool ok = kit::mf_select(mf, section.c_str()) == 0 && kit::mf_rows(mf) > 0;
        kit::mf_clear_selection(mf);
        return ok;
    }
    kit::Library* lib = nullptr;
    kit::MemFile* help = nullptr;
    kit::MemFile* cho = nullptr;
};

TEST_F(LibraryFile, EveryHandlerNameIsBound)
{
    const char* bad = nullptr;
    EXPECT_TRUE(kit::names_sorted(tq8_names, &bad)) << bad;
    // The cash-day forms included: tq8 lends them its own table.
    for (const std::string& u : kit::unbound_handlers(lib, tq8_names))
        ADD_FAILURE() << u;
    std::set<std::string> used;
    for (const kit::HandlerRef& r : kit::library_handlers(lib))
        used.insert(r.name);
    // Bound although no form has them, as the program always has.
    const std::set<std::string> spare = {"EF_kpl", "EF_yht_mk"};
    for (const kit::NameEntry* e = tq8_names; e->name; ++e)
        EXPECT_TRUE(used.count(e->name) || spare.count(e->name)) << e->name;
}

TEST_F(LibraryFile, HelpKeysAndChoiceSectionsExist)
{
    for (const char* general : {"*DATA HELP", "*SCROLL HELP", "*MENU HELP"})
        EXPECT_TRUE(has(help, general)) << general;
    auto check_item = [&](const kit::DlbItem& it, const std::string& where) {
        if (const std::string* h = it.get("help")) {
            EXPECT_TRUE(has(help, *h)) << where << " help " << *h;
        }
        if (const std::string* c = it.get("clist")) {
            EXPECT_TRUE(has(cho, *c)) << where << " clist " << *c;
        }
    };
    for (const kit::DlbForm& f : lib->forms) {
        const std::string* h = f.get("help");
        ASSERT_NE(h, nullptr) << f.name;
        EXPECT_TRUE(has(help, *h)) << f.name << " help " << *h;
        for (const kit::DlbItem& it : f.items)
            check_item(it, f.name + "." + it.name);
    }
    for (const kit::DlbMenu& m : lib->menus) {
        if (const std::string* h = m.get("help")) {
            EXPECT_TRUE(has(help, *h)) << m.name << " help " << *h;
        }
        for (const kit::DlbMenuItem& it : m.items) {
            const std::string* h = it.get("help");
            ASSERT_NE(h, nullptr) << it.label;
            EXPECT_TRUE(has(help, *h)) << it.label << " help " << *h;
        }
    }
}

TEST_F(LibraryFile, FormsFitAboveTheMessageLineAndNameTheirKeys)
{
    for (const char* name : {"tq80_fm", "tq81_fm", "tq82_fm"}) {
        const kit::DlbForm* f = kit::library_form(lib, name);
        ASSERT_NE(f, nullptr) << name;
        int row = 0, col = 0, h = 0, w = 0;
        std::sscanf(f->get("at")->c_str(), "%d,%d", &row, &col);
        std::sscanf(f->get("size")->c_str(), "%d,%d", &h, &w);
        EXPECT_LE(row + h, 23) << name;  // rows 23 and 24: message line, status row
        EXPECT_LE(col + w, 80) << name;
        const std::string* status = f->get("status");
        ASSERT_NE(status, nullptr) << name;
        for (const char* k : {"F1=", "F10=", "Esc="})
            EXPECT_NE(status->find(k), std::string::npos) << name << ": " << *status;
        for (const kit::DlbItem& it : f->items) {
            EXPECT_LT(it.row, h - 2) << name << " row " << it.row;  // inside the border
            EXPECT_LE(it.col + static_cast<int>(it.text.size()), w - 2) << name << " " << it.text;
        }
    }
}

// The report dialog's lists and the report sections, by what the lookups
// make of them.
TEST_F(LibraryFile, ChoiceFileHoldsTheListsDevicesAndReportSections)
{
    char name[32];
    for (const char* code : {"KASSALAS", "MYYJAYHD", "KUMKASSA", "KUMMYYJA"}) {
        EXPECT_EQ(siv_list_name(code, name, cho), 1) << code;
        EXPECT_GT(std::strlen(name), 0u) << code;
        EXPECT_TRUE(has(cho, std::string("*") + code)) << code;
    }
    for (const char* code : {"PÄIVÄ", "KUUKAUSI", "VUOSI"})
        EXPECT_EQ(siv_order_name(code, name, cho), 1) << code;
    // Every device brings a paper that the page engine knows.
    bool file_device = false;
    for (const char* code : {"PRN", "LPT1", "NÄYTTÖ", "TIEDOSTO"}) {
        char paper[16] = {};
        ASSERT_EQ(SIV_laitetunnus(code, name, paper, cho), 1) << code;
        EXPECT_GT(std::strlen(name), 0u) << code;
        char paper_name[32] = {};
        EXPECT_EQ(siv_paper(paper, paper_name, cho), 1) << code << " paper " << paper;
        file_device = file_device || (!is_printer_name(code) && std::strcmp(code, "NÄYTTÖ") != 0);
    }
    EXPECT_TRUE(file_device);
    EXPECT_TRUE(has(cho, "*PRN"));
    EXPECT_TRUE(has(cho, "*LPT1"));
    char device[9] = {};
    EXPECT_GT(GetPrivateMfpString("*OLETUSARVOT", "TLAITE", "", device, 8, cho), 0);
    // The paper list offers the built-in papers too, for F2 and VAL_clist.
    for (const char* paper :
         {"A4-PYSTY", "A4-VAAKA", "JL-PYSTY", "JL-VAAKA", "24-PYSTY", "POSTIENN"}) {
        char value[40];
        EXPECT_EQ(chon_selitys(cho, "*TPAPERI", paper, value, 39), 0) << paper;
    }
}

// The cash-day forms load through the module with tq8's own table.
class CashDayForms : public Shop {};

TEST_F(CashDayForms, LoadWithTheProgramsSellerHook)
{
    start_kit();
    attach_cash_day_module();
    cashday_form_data data{};
    kit::Form* form = nullptr;
    ASSERT_EQ(init_tq81_fm(&form, &data, nullptr), 1) << kit::library_error();
    kit::form_free(form);
    ASSERT_EQ(init_tq82_fm(&form, &data, nullptr), 1) << kit::library_error();
    kit::form_free(form);
    cashday_attach(nullptr);
}

}  // namespace
}  // namespace tq8test
