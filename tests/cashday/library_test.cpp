// The cash-day forms of the shipped "tq8.dlb": the library check with the
// module's names plus the host's EF_myyja_koodi, the forms loaded over the
// form data, and their screens.
#include <set>

#include "kit/dlb.h"
#include "kit/form_load.h"
#include "tests/cashday/cashday_fixture.h"
#include "tests/support/f2_promise.h"
#include "tests/support/golden.h"
#include "tests/support/library_check.h"

namespace cdtest {
namespace {

using Library = Shop;

std::set<std::string> names_of(const kit::Library* lib, const std::string& form)
{
    std::set<std::string> out;
    for (const kit::HandlerRef& r : kit::library_handlers(lib))
        if (r.object == "form " + form || r.object.find(" " + form + ".") != std::string::npos)
            out.insert(r.name);
    return out;
}

// The host's seller hook, as the till and tq8 give it.
const kit::NameEntry seller_hook[] = {
    {"EF_myyja_koodi", kit::hook(EF_myyja_koodi)},
    {nullptr, {}},
};

TEST_F(Library, PassesTheLibraryCheck)
{
    tqtest::LibraryCheck check;
    check.library = TQ_DATA_DIR "/tq8.dlb";
    check.tables = {cashday_names, seller_hook};
    check.help_file = TQ_DATA_DIR "/tq80.hlp";
    check.choice_file = TQ_DATA_DIR "/tq80.cho";
    check.forms = {"tq81_fm", "tq82_fm"};
    check.shared_library = true;  // tq8's own forms are its own test's
    tqtest::check_library(check);
}

TEST_F(Library, CashDayFormsLoadWithTheirNames)
{
    kit::Library* lib = kit::open_library("tq8.dlb");
    ASSERT_NE(lib, nullptr) << kit::library_error();
    // The module's names and the host's seller hook in one table.
    const kit::NameEntry table[] = {
        seller_hook[0], cashday_names[0], cashday_names[1], cashday_names[2], {nullptr, {}},
    };
    ASSERT_TRUE(kit::names_sorted(table));
    for (const char* form : {"tq81_fm", "tq82_fm"}) {
        cashday_form_data data{};
        kit::Form* f = kit::load_form(lib, form, &data, &cashday_form_data_layout, table, nullptr);
        EXPECT_NE(f, nullptr) << kit::library_error();
        kit::form_free(f);
    }
    // Exactly the names the forms are given.
    EXPECT_EQ(names_of(lib, "tq81_fm"), (std::set<std::string>{"EF_myyja_koodi", "VAL_avaus_nro",
                                                               "VAL_avaus_pvm", "VAL_clist"}));
    EXPECT_EQ(names_of(lib, "tq82_fm"), (std::set<std::string>{"EF_myyja_koodi", "VAL_clist"}));
    kit::close_library(lib);
}

// Both forms with the opener or closer and the cashier typed, against their
// golden screens (TQ_SHOW_SCREENS=1 prints them).
TEST_F(Library, FormScreens)
{
    store_day(sample_day(19960304), tq1db::SYS_PVM_3);
    std::string opening, closing, opening_utf8, closing_utf8;
    kit::test::type("1");
    kit::test::key(K_ENTER);
    kit::test::type("LL");
    kit::test::key(K_ENTER);
    kit::test::at_wait([&] {
        opening = screen();
        opening_utf8 = kit::test::dump_utf8();
        EXPECT_TRUE(tqtest::screen_matches_golden("tq81_fm.screen"));
    });
    kit::test::key(kit::K_F10);
    ASSERT_EQ(run_cash_day_dialog(1), 1);
    {  // twelve sales later
        int32_t today = 19960305;
        mpv d{};
        ASSERT_EQ(engine::keyfind(tq1db::KASSAPAIVA, &today, 0), 0);
        ASSERT_EQ(engine::recread(&d, 0), 0);
        d.last_voucher = 12;
        ASSERT_EQ(engine::recwrite(&d, 0), 0);
    }
    kit::test::type("2");
    kit::test::key(K_ENTER);
    kit::test::type("PP");
    kit::test::at_wait([&] {
        closing = screen();
        closing_utf8 = kit::test::dump_utf8();
        EXPECT_TRUE(tqtest::screen_matches_golden("tq82_fm.screen"));
    });
    kit::test::key(kit::K_F10);
    ASSERT_EQ(run_cash_day_dialog(0), 1);
    if (std::getenv("TQ_SHOW_SCREENS"))
        std::printf("%s\n%s\n", opening_utf8.c_str(), closing_utf8.c_str());
    // The keys on the status row; the fields' right edges in one column.
    const int last = 24;
    for (const std::string* s : {&opening, &closing}) {
        std::vector<std::string> rows;
        size_t at = 0;
        for (int r = 0; r < 25; ++r) {
            size_t nl = s->find('\n', at);
            rows.push_back(s->substr(at, nl - at));
            at = nl + 1;
        }
        EXPECT_NE(rows[last].find("F10="), std::string::npos);
        EXPECT_NE(rows[last].find("Esc=Keskeytä"), std::string::npos);
        size_t float_end = rows[13].find("150,00") + 6;
        size_t voucher_end = rows[15].find_last_of("0123456789") + 1;
        EXPECT_EQ(float_end, voucher_end) << rows[13] << "\n" << rows[15];
    }
}

// Only the seller field has a list: only there the status row offers F2.
TEST_F(Library, StatusRowOffersF2OnlyAtTheSellerList)
{
    std::vector<std::string> faults, opening, closing;
    tqtest::check_f2_promises(5, &faults, &opening);
    kit::test::key(kit::K_F10);
    ASSERT_EQ(run_cash_day_dialog(1), 1);
    tqtest::check_f2_promises(2, &faults, &closing);
    kit::test::key(kit::K_F10);
    ASSERT_EQ(run_cash_day_dialog(0), 1);
    EXPECT_EQ(opening, (std::vector<std::string>{"myyja_koodi", "kassa_koodi", "kassapaiva",
                                                 "vaihtokassa", "kuitti_nro"}));
    EXPECT_EQ(closing, (std::vector<std::string>{"myyja_koodi", "kassa_koodi"}));
    for (const std::string& f : faults)
        ADD_FAILURE() << f;
    EXPECT_NE(kit::status_text(), nullptr);
}

}  // namespace
}  // namespace cdtest
