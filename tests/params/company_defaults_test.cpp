// The company and defaults editors and their store functions.
#include "common/dbfunc.h"
#include "params/store_status.h"
#include "tests/params/tq7_fixture.h"

namespace tq7test {
namespace {

using kit::test::key;
using kit::test::keys;

class CompanyDefaults : public Tq7 {
 protected:
    // keyfind makes the record under code '0' current and recread then copies that current record,
    // so the lookup has to come first. When the lookup fails, out is left untouched.
    static bool read_company(company_rec* out)
    {
        char code = '0';
        if (engine::keyfind(tq7db::KAUPPA_KDI, &code, 0) != 0)
            return false;
        engine::recread(out, 0);
        return true;
    }
    static bool read_defaults(defaults_rec* out)
    {
        char code = '0';
        if (engine::keyfind(tq7db::DEF_KAUPPA_KDI, &code, 0) != 0)
            return false;
        engine::recread(out, 0);
        return true;
    }
    static int record_count()
    {
        int n = 0;
        engine::DbAddr after = 0, dba = 0;
        int32_t type = 0;
        unsigned char buf[512];
        // Each record's address is the starting point of the next scan, which moves the walk
        // forward. Any non-zero status ends it, so an error partway gives a smaller count and not
        // a failure.
        while (engine::scan_records(after, 0, &dba, &type, buf, sizeof buf, 0) == 0) {
            ++n;
            after = dba;
        }
        return n;
    }
};

TEST_F(CompanyDefaults, CompanyIsCreatedThenRewritten)
{
    // An empty database: the form opens empty on the shop's name.
    kit::test::at_wait(
        [] { EXPECT_STREQ(kit::item_name(kit::form_current_cell(tq7.yritys_fm)), "shop_name"); });
    // The whole session is queued before the editor is called, and the editor then reads it key by
    // key. The text is in the screen's code page, where \x84 is ä.
    type_then("Kyl\x84kauppa", kit::K_TAB);
    type_then("Elintarvikkeet", kit::K_TAB);
    type_then("Kauppatie 12", kit::K_TAB);
    type_then("41500 Hankasalmi", kit::K_TAB);
    type_then("Puh. 123 456", kit::K_TAB);
    type_then("LPK 512345-1234567", kit::K_F10);
    // Answers yes to the store question that F10 raises on a changed form.
    key('k');
    EXPECT_EQ(bc70_yritys(nullptr), 0);
    // Keys left over would mean that the editor closed early or never asked its question.
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(last_pause(), STORED);

    company_rec r;
    // The buffer is filled with a non-zero pattern, so the zeros expected in reserved below can
    // only have come from the stored record.
    std::memset(&r, 0x55, sizeof r);
    ASSERT_TRUE(read_company(&r));
    EXPECT_EQ(r.kauppa_kdi, '0');
    EXPECT_STREQ(r.shop_name, "Kyl\x84kauppa");
    EXPECT_STREQ(r.shop_name_2, "Elintarvikkeet");
    EXPECT_STREQ(r.shop_line_2a, "Kauppatie 12");
    EXPECT_STREQ(r.shop_line_2b, "41500 Hankasalmi");
    EXPECT_STREQ(r.shop_line_3, "Puh. 123 456");
    EXPECT_STREQ(r.bank_account[0], "LPK 512345-1234567");
    EXPECT_STREQ(r.bank_account[1], "");
    for (char c : r.reserved)
        EXPECT_EQ(c, 0);

    // Again with a change: still one record.
    type_then("Kyl\x84kauppa Virtanen", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_yritys(nullptr), 0);
    ASSERT_TRUE(read_company(&r));
    EXPECT_STREQ(r.shop_name, "Kyl\x84kauppa Virtanen");
    EXPECT_STREQ(r.shop_line_2a, "Kauppatie 12");
    EXPECT_EQ(record_count(), 1);
}

TEST_F(CompanyDefaults, UnchangedFormsStoreNothing)
{
    // One key is queued for each editor. Were the store question asked on an unchanged form, there
    // would be no key to answer it.
    for (int k : {kit::K_F10, kit::K_ESC}) {
        key(k);
        EXPECT_EQ(bc70_yritys(nullptr), 0);
        EXPECT_EQ(last_pause(), NOT_STORED);
        key(k);
        EXPECT_EQ(bc70_oletusarvo(nullptr), 0);
        EXPECT_EQ(last_pause(), NOT_STORED);
    }
    // Changed, then "Ei".
    kit::test::type("Kauppa");
    key(kit::K_ESC);
    key('e');
    EXPECT_EQ(bc70_yritys(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(record_count(), 0);
}

TEST_F(CompanyDefaults, DefaultsStoreTypedRateAndFloatInHundredths)
{
    // The clock is fixed because the editor stamps the record with the current date, kept as the
    // number yyyymmdd.
    kit::test::set_now(19960305, 120000);
    type_then("22,00", kit::K_TAB);
    type_then("500,00", kit::K_TAB);
    type_then("7", kit::K_TAB);
    type_then("1", kit::K_TAB);
    type_then("-12", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_oletusarvo(nullptr), 0);
    EXPECT_EQ(kit::test::keys_left(), 0);
    EXPECT_EQ(last_pause(), STORED);
    defaults_rec r;
    std::memset(&r, 0x55, sizeof r);
    ASSERT_TRUE(read_defaults(&r));
    // Amounts are stored as whole hundredths: "22,00" becomes 2200 and "500,00" becomes 50000. A
    // missing decimal counts as zero, so "24,5" further down becomes 2450.
    EXPECT_EQ(int(r.vat_rate), 2200);
    EXPECT_EQ(int(r.opening_float), 50000);
    EXPECT_STREQ(r.default_char, "7");
    EXPECT_EQ(int(r.delivery_list_mode), 1);
    EXPECT_EQ(int(r.extra_long_1), -12);
    EXPECT_EQ(int(r.saved_date), 19960305);
    EXPECT_EQ(r.pad, 0);
    for (char c : r.reserved)
        EXPECT_EQ(c, 0);

    // Stored again on a later day: one record, the later date.
    kit::test::set_now(19960412, 90000);
    // Only the rate is typed this time; the opening float must survive from the first round while
    // the saved date moves on.
    type_then("24,5", kit::K_F10);
    key('k');
    EXPECT_EQ(bc70_oletusarvo(nullptr), 0);
    ASSERT_TRUE(read_defaults(&r));
    EXPECT_EQ(int(r.vat_rate), 2450);
    EXPECT_EQ(int(r.opening_float), 50000);
    EXPECT_EQ(int(r.saved_date), 19960412);
    EXPECT_EQ(record_count(), 1);
}

TEST_F(CompanyDefaults, DefaultsFormNeedsTheLibrary)
{
    // The library is opened by a relative name from the test's working directory, so removing it
    // there is enough. The err=2 in the message is ENOENT, no such file.
    std::filesystem::remove("tq7.dlb");
    std::string shown;
    note_error(&shown);
    key(kit::K_ENTER);
    EXPECT_EQ(bc70_oletusarvo(nullptr), 0);
    EXPECT_EQ(shown, "TQ070: init_oletus_fm Virhe n\x84ytt\x94kirjaston avaamisessa, err=2");
    // The form never opened, so there may have been no pause at all; the empty case is tested
    // before last_pause is asked.
    EXPECT_TRUE(pauses().empty() || last_pause() != STORED);
}

TEST_F(CompanyDefaults, FailedStoresReturnTheirStatus)
{
    // Database number 5 is not open: the lookup and the write fail. The
    // lookup's failure shows the engine's window and the status question
    // ("Ei"); the write's, in the same lost transaction, only the console.
    shop_text_block company{};
    std::strcpy(company.shop_name, "Kauppa");
    defaults_block defaults{};
    defaults.vat_rate = 2200;
    for (int i = 0; i < 2; ++i) {
        keys({kit::K_ENTER, 'e'});
        // Remembers how much the console already holds, so that the second round does not find the
        // first round's messages.
        size_t told = kit::test::console_all().size();
        short st = i == 0 ? store_yritys_fm('0', &company, 5) : store_oletus_fm('0', &defaults, 5);
        EXPECT_EQ(st, engine::E_BAD_DB);
        EXPECT_EQ(kit::test::keys_left(), 0);
        std::string out = kit::test::console_all().substr(told);
        size_t first = out.find("-4 - ");
        ASSERT_NE(first, std::string::npos) << out;
        // The search goes on one character past the first hit, so it takes two separate messages
        // to pass: one from the lookup and one from the write.
        EXPECT_NE(out.find("-4 - ", first + 1), std::string::npos) << out;
    }
    EXPECT_EQ(record_count(), 0);
    // A failed store must still end its transaction, or the next store would start inside the lost
    // one.
    EXPECT_FALSE(engine::tx_active());
}

TEST_F(CompanyDefaults, UncommittedStoreIsNeverSuccess)
{
    // A lookup status of 2 does not spoil a store whose write gives 0, but a write status of 3
    // does. The last case has both statuses at 0 and still must fail, because the transaction
    // itself was marked as failed.
    struct Case {
        int16_t lookup, write;
        bool mark_failed;
        bool success;
    };
    const Case cases[] = {
        {0, 0, false, true},  {2, 0, false, true},
        {2, 3, false, false}, {-4, 0, true, false},  // a failed lookup passed over: rolled back
        {0, 0, true, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(dd_tx_begin("yritys"), 0);
        if (c.mark_failed)
            engine::tx_mark_failed();
        int16_t st = end_store_transaction(c.lookup, c.write);
        EXPECT_EQ(st == 0, c.success) << c.lookup << " " << c.write << " " << c.mark_failed;
        // Holds for successes and failures alike, so each round can begin a transaction of its
        // own.
        EXPECT_FALSE(engine::tx_active());
    }
}

}  // namespace
}  // namespace tq7test
