// Opening a cash day through the till's dialog runner and the opening form.
#include "databases/tq7db.h"
#include "tests/cashday/cashday_fixture.h"

namespace cdtest {
namespace {

using Opening = Shop;

TEST_F(Opening, FreshTillOpensTheFirstDayWithoutAnyQuestion)
{
    write_file("tq10.hlp", "*VALIKKO\nKassan ohje\n");
    kit::MemFile* till_help = load_help_file("tq10.hlp");
    ASSERT_NE(till_help, nullptr);
    std::string form_screen;
    kit::test::at_wait([&] { form_screen = screen(); });
    kit::test::key(K_F10);

    EXPECT_EQ(run_cash_day_dialog(1), 1);

    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    const mpv& d = days[0].rec;
    EXPECT_EQ(d.kassapaiva, 19960305);
    EXPECT_STREQ(d.opened_by, "0");
    EXPECT_EQ(d.opened_date, 19960305);
    EXPECT_EQ(d.opened_time, 905);
    EXPECT_EQ(d.first_voucher, 1);  // no "tosnro.log", no sale header
    EXPECT_EQ(d.opening_float, 15000);
    EXPECT_STREQ(d.closed_by, "");
    EXPECT_EQ(d.closed_date, 0);
    EXPECT_EQ(d.closed_time, 0);
    EXPECT_EQ(d.last_voucher, 0);
    EXPECT_STREQ(d.cashier_code, "");
    EXPECT_EQ(days[0].sets, std::vector<int32_t>{tq1db::SYS_PVM_2});
    // The form showed its proposals; no status question came up.
    EXPECT_NE(form_screen.find("Kassapäivän avaus"), std::string::npos);
    EXPECT_NE(form_screen.find("05.03.1996"), std::string::npos);
    EXPECT_NE(form_screen.find("150,00"), std::string::npos);
    EXPECT_EQ(form_screen.find("Tietokantavirhe"), std::string::npos);
    // "Kassapäivä 05.03.1996 avattu..." for 1.5 s, and the till's help again.
    EXPECT_EQ(kit::test::delays().back(), 150);
    EXPECT_EQ(kit::help_file(), till_help);
}

TEST_F(Opening, TypedValuesAreStoredAndTheSellerNameIsShown)
{
    kit::test::type("1");
    kit::test::key(K_TAB);
    kit::test::type("abc");  // cashier, forced to upper case
    kit::test::key(K_TAB);
    kit::test::type("06031996");
    kit::test::key(K_TAB);
    kit::test::type("250");
    kit::test::key(K_TAB);
    std::string shown;
    kit::test::at_wait([&] { shown = screen(); });
    kit::test::key(K_F10);
    EXPECT_EQ(run_cash_day_dialog(1), 1);
    EXPECT_NE(shown.find("Liisa Laine"), std::string::npos);
    EXPECT_GE(seller_hook_calls, 1);
    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].rec.kassapaiva, 19960306);
    EXPECT_STREQ(days[0].rec.opened_by, "1");
    EXPECT_STREQ(days[0].rec.cashier_code, "ABC");
    EXPECT_EQ(days[0].rec.opening_float, 25000);
    EXPECT_EQ(days[0].rec.opened_date, 19960305);  // the machine's date, not the day's
}

// The float proposal comes from the defaults record that the program read
// from tq7db at start-up.
TEST_F(Opening, FloatProposalFromTheDefaultsRecord)
{
    engine::close();
    ASSERT_EQ(register_tq7db(), 0);
    ASSERT_EQ(engine::create_database("tq7db", nullptr), 0);
    ASSERT_EQ(engine::open("tq7db", "x"), 0);
    defaults_rec rec = {};
    rec.kauppa_kdi = '0';
    rec.vat_rate = 2200;
    rec.opening_float = 32050;
    ASSERT_EQ(engine::fillnew(tq7db::DEFAULTS_REC, &rec, 0), 0);
    engine::close();
    shop_text_block company;
    read_shop_params('0', &company, &defaults_);
    ASSERT_EQ(defaults_.opening_float, 32050);
    ASSERT_EQ(engine::open("tq1db", "x"), 0);

    std::string shown;
    kit::test::at_wait([&] { shown = screen(); });
    kit::test::key(K_F10);
    EXPECT_EQ(run_cash_day_dialog(1), 1);
    EXPECT_NE(shown.find("320,50"), std::string::npos);
    EXPECT_EQ(stored_days().at(0).rec.opening_float, 32050);
}

// The proposal is the larger of the file's number + 1 (1 without a usable
// file) and the highest stored voucher number + 1.
TEST_F(Opening, VoucherProposalFromFileAndHeaders)
{
    struct Case {
        const char* file;  // nullptr: no file
        int32_t highest;   // 0: no header
        int32_t want;
    } cases[] = {
        {nullptr, 0, 1},     {"500\n", 498, 501}, {"500\n", 600, 601},
        {"600\n", 600, 601}, {"500", 0, 1},       {"500", 498, 499},
        {"", 0, 1},          {"  77\r\n", 0, 78}, {"2147483647\n", 0, 2147483647},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("tosnro.log");
        if (c.file)
            write_file("tosnro.log", c.file);
        if (c.highest) {
            store_header(c.highest - 2);
            store_header(c.highest);
        }
        EXPECT_EQ(first_free_voucher(), c.want) << (c.file ? c.file : "(none)") << " " << c.highest;
        // Empty the headers for the next case.
        while (engine::keyfirst(tq1db::MYYNTI_NRO, 0) == 0)
            engine::disdel(0);
    }
}

TEST_F(Opening, FormProposesAndStoresTheFirstFreeVoucher)
{
    write_file("tosnro.log", "500\n");
    store_header(498);
    kit::test::key(K_F10);
    EXPECT_EQ(run_cash_day_dialog(1), 1);
    ASSERT_EQ(stored_days().size(), 1u);
    EXPECT_EQ(stored_days()[0].rec.first_voucher, 501);
}

TEST_F(Opening, VoucherBelowTheProposalIsRefused)
{
    write_file("tosnro.log", "500\n");
    for (int i = 0; i < 4; ++i)
        kit::test::key(K_TAB);  // to kuitti_nro
    kit::test::type("400");
    kit::test::key(K_TAB);  // refused: the cursor stays
    kit::test::at_wait([this] { seen_.push_back(kit::error_text()); });
    kit::test::type("501");  // the proposal itself
    kit::test::key(K_TAB);   // accepted: on to the first field
    kit::test::key(kit::K_SHIFT_TAB);
    kit::test::type("600");  // and a larger one
    kit::test::key(K_F10);
    EXPECT_EQ(run_cash_day_dialog(1), 1);
    EXPECT_TRUE(saw("Ens. vapaa tositenro on 501,"));
    EXPECT_EQ(stored_days().at(0).rec.first_voucher, 600);
}

TEST_F(Opening, DateRules)
{
    struct Case {
        const char* text;
        char override_flag;
        int want;
        const char* notice;
    } cases[] = {
        {"31.12.1994", 0, 0, "Kassapäivä 31.12.1994 on menneisyydessä, korjaa"},
        {"01.01.1995", 0, 1, nullptr},
        {"31.12.2099", 0, 1, nullptr},  // no upper bound
        {"04.03.1996", 0, 0, "Kassapäivä 04.03.1996 on ollut jo avoinna, korjaa..."},
        {"04.03.1996", 1, 1, "Kassapäivä 04.03.1996 on ollut jo avoinna, korjaa..."},
        {"31.02.1996", 0, 0, "Virheellinen päiväys -- anna päiväys muodossa pp.kk.vvvv"},
        {"  .  .    ", 0, 0, "Virheellinen päiväys"},
    };
    store_day(sample_day(19960304), tq1db::SYS_PVM_3);
    for (const Case& c : cases) {
        override_ = c.override_flag;
        kit::error_hide();
        int beeps = kit::test::beeps();
        char text[16];
        std::strcpy(text, c.text);
        EXPECT_EQ(VAL_avaus_pvm(text, nullptr, nullptr), c.want) << c.text;
        if (c.notice) {
            EXPECT_NE(std::string(kit::error_text()).find(c.notice), std::string::npos)
                << c.text << ": [" << kit::error_text() << "]";
            EXPECT_EQ(kit::test::beeps(), beeps + 1) << c.text;
        } else {
            EXPECT_FALSE(kit::error_is_shown()) << c.text;
        }
    }
    kit::error_hide();
}

TEST_F(Opening, ClosedDayIsReopenedUnchangedOnlyWithTheOverride)
{
    mpv old = sample_day(19960304);
    store_day(old, tq1db::SYS_PVM_3);
    // Without the flag: refused in the field, then Esc.
    kit::test::keys({K_TAB, K_TAB});
    kit::test::type("04031996");
    kit::test::key(K_TAB);
    answer(K_ESC);
    EXPECT_EQ(run_cash_day_dialog(1), 0);
    EXPECT_TRUE(saw("on ollut jo avoinna"));
    ASSERT_EQ(stored_days().size(), 1u);
    EXPECT_EQ(stored_days()[0].sets, std::vector<int32_t>{tq1db::SYS_PVM_3});

    // With the flag: the notice, then the day moves with its record as it was.
    override_ = 1;
    seen_.clear();
    kit::test::keys({K_TAB, K_TAB});
    kit::test::type("04031996");
    kit::test::key(K_TAB);
    kit::test::at_wait([this] { seen_.push_back(kit::error_text()); });
    kit::test::type("9");  // a typed float is dropped with the rest of the form
    kit::test::key(K_F10);
    EXPECT_EQ(run_cash_day_dialog(1), 1);
    EXPECT_TRUE(saw("on ollut jo avoinna"));
    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].sets, std::vector<int32_t>{tq1db::SYS_PVM_2});
    EXPECT_EQ(std::memcmp(&days[0].rec, &old, 44), 0);
}

// F10 from the first field accepts without visiting the date: the proposed
// date (today) was closed earlier today, so the form must not let it
// through without the override.
TEST_F(Opening, AcceptingUnvisitedFieldsStillAppliesTheDateRule)
{
    store_day(sample_day(19960305), tq1db::SYS_PVM_3);
    kit::test::key(K_F10);  // refused: back in the form at the date
    answer(K_ESC);
    EXPECT_EQ(run_cash_day_dialog(1), 0);
    ASSERT_EQ(stored_days().size(), 1u);
    EXPECT_EQ(stored_days()[0].sets, std::vector<int32_t>{tq1db::SYS_PVM_3});
    EXPECT_TRUE(saw("Kassapäivä 05.03.1996 on ollut jo avoinna"));
}

TEST_F(Opening, EscStoresNothing)
{
    kit::test::type("2");
    kit::test::key(K_TAB);
    kit::test::key(K_ESC);
    EXPECT_EQ(run_cash_day_dialog(1), 0);
    EXPECT_TRUE(stored_days().empty());
}

TEST_F(Opening, NoFormWhileADayIsOpen)
{
    store_day(sample_day(19960304), tq1db::SYS_PVM_2);
    answer(K_ENTER);
    EXPECT_EQ(run_cash_day_dialog(1), 1);  // a day is open
    EXPECT_TRUE(saw("Avoinna on jo kassapäivä 04.03.1996, paina <enter>"));
    EXPECT_EQ(stored_days().size(), 1u);
    EXPECT_EQ(day_buffer.kassapaiva, 19960304);
}

TEST_F(Opening, MissingLibraryIsNoOpenedDay)
{
    std::filesystem::remove("tq8.dlb");
    answer(K_ENTER);
    EXPECT_EQ(run_cash_day_dialog(1), 0);
    EXPECT_TRUE(saw("TQ082: init_tq81_fm Virhe näyttökirjaston avaamisessa, err=2"));
    EXPECT_TRUE(stored_days().empty());
    // The report program's menu action still reports 1 (its menu meaning).
    answer(K_ENTER);
    EXPECT_EQ(bc00_avaus(nullptr), 1);
}

TEST_F(Opening, HostWithoutTheSellerHookGetsNoForm)
{
    static const kit::NameEntry none[] = {{nullptr, {}}};
    host_.names = none;
    answer(K_ENTER);
    EXPECT_EQ(run_cash_day_dialog(1), 0);
    EXPECT_TRUE(saw("TQ082: init_tq81_fm Virhe näytön lataamisessa, err=4"));
    EXPECT_NE(kit::test::console().find("EF_myyja_koodi"), std::string::npos);
}

TEST_F(Opening, HelpOfTheDialogThenTheTillsAgain)
{
    write_file("tq10.hlp", "*VALIKKO\nKassan ohje\n");
    kit::MemFile* till_help = load_help_file("tq10.hlp");
    kit::test::key(kit::K_F1);
    answer(K_ENTER);  // leaves the help window
    kit::test::key(K_ESC);
    run_cash_day_dialog(1);
    EXPECT_TRUE(saw("Avaaja: kassapäivän avaavan myyjän koodi."));
    EXPECT_EQ(kit::help_file(), till_help);
}

// A known day that is in no set (as a crash between the two set moves of an
// unguarded closing could leave it): the status questions answered "Ei" go
// on, the transaction's end rolls back, the user is told, nothing changed.
TEST_F(Opening, FailedStoreAnsweredNoLeavesEverythingAsItWas)
{
    mpv old = sample_day(19960304);
    store_day(old, 0);
    override_ = 1;
    kit::test::keys({K_TAB, K_TAB});
    kit::test::type("04031996");
    kit::test::key(K_TAB);
    kit::test::key(K_F10);
    go_on_after_failed_call();  // "avaa_paiva/setmr(sys_pvm_3)"
    // The failing discon of the same lost transaction is not asked again.
    answer(K_ENTER);  // nothing was stored
    EXPECT_EQ(run_cash_day_dialog(1), 0);
    EXPECT_NE(kit::test::console_all().find("avaa_paiva/discon(sys_pvm_3)"), std::string::npos)
        << kit::test::console_all();
    expect_told_nothing_stored("avaa_paiva/setmr(sys_pvm_3)",
                               "Kassapäivää 04.03.1996 ei avattu, tietoja ei tallennettu.",
                               "avattu...");
    std::vector<Day> days = stored_days();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_TRUE(days[0].sets.empty());
    EXPECT_EQ(std::memcmp(&days[0].rec, &old, 44), 0);
    EXPECT_FALSE(engine::tx_active());
}

}  // namespace
}  // namespace cdtest
