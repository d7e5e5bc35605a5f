// The report selection dialog: the period rules, the refused start dates,
// the check at F10, "tq80_fm.sav" and the choices it brings back, and the
// reports this version does not have yet.
#include "common/choice.h"
#include "kit/form.h"
#include "tests/reports/tq8_fixture.h"

namespace tq8test {
namespace {

// Most tests queue keys and wait callbacks and then call tq80_list(), which consumes them; the
// callbacks look at the form while it is open, the checks after the call at the saved file. The
// period rules, the refusals and the unknown list code are tested by calling their functions
// directly. The dialog reads the global tq8 and the save file, so SetUp rebuilds the first and
// tests that need the second write it beforehand. Fields are zeroed before they are filled, which
// lets whole buffers be compared byte by byte.
template <size_t N>
void put(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

class Dialog : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        start_kit();
        // Success is 1 here, unlike the engine's own calls, where it is 0.
        ASSERT_EQ(open_report_dbs(), 1);
        // tq8 outlives a single test, so it is emptied before the shop name and the choices go in;
        // doing it later would lose them.
        tq8 = tq8_state{};
        std::strcpy(tq8.company.shop_name, "Kyläkauppa Virtanen Ky");
        tq8.choices = load_choice_file("tq80.cho");
        ASSERT_NE(tq8.choices, nullptr);
    }
    void TearDown() override
    {
        // The choices are given back while the kit is still running, and the pointer is cleared so
        // that the global does not keep a dead address.
        kit::mf_free(tq8.choices);
        tq8.choices = nullptr;
        stop_screen();
        Shop::TearDown();
    }
    void stored_day(int32_t date)
    {
        mpv d = sample_day(date);
        // connect() names no record: it works on the one just stored, so it has to follow
        // fillnew() directly.
        ASSERT_EQ(engine::fillnew(tq1db::MPV, &d, TQ8_DB_KASSA), 0);
        ASSERT_EQ(engine::connect(tq1db::SYS_PVM_3, TQ8_DB_KASSA), 0);
    }
    // The dialog's data as its defaults make them with the latest day.
    static report_dialog_data defaults_of(const char* day)
    {
        // Starts from zeros, as the comparison with the saved file covers the bytes after each
        // text too. Start and end are the same day because the period is PÄIVÄ.
        report_dialog_data d{};
        put(d.shop_name, "Kyläkauppa Virtanen Ky");
        put(d.date_text, "05.03.1996");
        put(d.tlista, "MYYJAYHD");
        put(d.tlista_nimi, "Myyjäyhdistelmä");
        put(d.tjarj, "PÄIVÄ");
        put(d.tjarj_nimi, "Päivä");
        put(d.tlaite, "NÄYTTÖ");
        put(d.tlaite_nimi, "Näyttö");
        put(d.tpaperi, "A4-PYSTY");
        put(d.tpaperi_nimi, "A4, pysty");
        put(d.lpszAlkuPvm, day);
        put(d.lpszLoppuPvm, day);
        return d;
    }
    // Reads the form that is current at the moment of the call, so it belongs inside a wait
    // callback while the dialog is open.
    static std::string field(const char* name)
    {
        char text[40] = {};
        kit::form_text(kit::form_current(), name, text, sizeof text);
        return text;
    }
    static bool end_skipped()
    {
        return kit::item_options(kit::form_item(kit::form_current(), "lpszLoppuPvm")) &
               kit::OPT_SKIP;
    }
};

struct PeriodCase {
    const char* start;
    const char* period;
    const char* want_start;
    const char* want_end;
    bool skipped;
};

TEST_F(Dialog, PeriodSetsTheDatesAndTheEndDateSkip)
{
    // A year is twelve months from the first of the start's month, not a calendar year: 15.03.1996
    // gives 01.03.1996 to 28.02.1997. February is tried in 1996 with 29 days and in 1997 with 28.
    // For PÄIVÄ the end equals the start, and there alone the end date can be visited.
    const PeriodCase cases[] = {
        {"15.03.1996", "KUUKAUSI", "01.03.1996", "31.03.1996", true},
        {"15.03.1996", "VUOSI", "01.03.1996", "28.02.1997", true},
        {"10.01.1996", "VUOSI", "01.01.1996", "31.12.1996", true},
        {"01.02.1996", "KUUKAUSI", "01.02.1996", "29.02.1996", true},
        {"20.02.1997", "KUUKAUSI", "01.02.1997", "28.02.1997", true},
        {"31.12.1999", "VUOSI", "01.12.1999", "30.11.2000", true},
        {"01.03.1996", "PÄIVÄ", "01.03.1996", "01.03.1996", false},
        {"17.04.1996", "VIIKKO", "17.04.1996", "05.03.1996", true},  // unknown: both stay
    };
    report_dialog_data data{};
    kit::Form* form = nullptr;
    ASSERT_EQ(init_tq80_fm(&form, &data), 1);
    clear_tq80_fm(form, &data);
    kit::form_show(form);
    for (const PeriodCase& c : cases) {
        // Puts a known end date back before each case, so a value left by the case before cannot
        // pass as the result, and the unknown period can show that it changes nothing.
        kit::form_put_text(form, "lpszLoppuPvm", "05.03.1996");
        kit::form_put_text(form, "tjarj", c.period);
        kit::form_put_text(form, "lpszAlkuPvm", c.start);
        set_period_dates(form);
        // What the report gets is the buffer.
        EXPECT_STREQ(data.lpszAlkuPvm, c.want_start) << c.start << " " << c.period;
        EXPECT_STREQ(data.lpszLoppuPvm, c.want_end) << c.start << " " << c.period;
        // The case before the unknown period clears this bit, so finding it set there shows that
        // the call itself sets it.
        bool skipped = kit::item_options(kit::form_item(form, "lpszLoppuPvm")) & kit::OPT_SKIP;
        EXPECT_EQ(skipped, c.skipped) << c.start << " " << c.period;
    }
    kit::form_free(form);
}

struct RefusalCase {
    const char* start;
    const char* list;
    const char* period;
    const char* why;  // nullptr: accepted
};

TEST_F(Dialog, StartDatesThatAreRefused)
{
    stored_day(19960305);
    // With 05.03.1996 as the one stored day, MYYJAYHD and KASSALAS by PÄIVÄ refuse the 4th, while
    // KASSALAS by KUUKAUSI and KUMKASSA accept it. The limit for old dates lies between 31.12.1992
    // and 01.01.1993. The cash day messages end in a blank here, which the texts read from the
    // error window in other tests do not have.
    const RefusalCase cases[] = {
        {"05.03.1996", "MYYJAYHD", "PÄIVÄ", nullptr},
        {"04.03.1996", "MYYJAYHD", "PÄIVÄ", "Kassapäivä 04.03.1996 ei löydy "},
        {"04.03.1996", "KASSALAS", "PÄIVÄ", "Kassapäivä 04.03.1996 ei löydy "},
        {"04.03.1996", "KASSALAS", "KUUKAUSI", nullptr},
        {"04.03.1996", "KUMKASSA", "PÄIVÄ", nullptr},
        {"01.01.1993", "KUMMYYJA", "VUOSI", nullptr},
        {"31.12.1992", "KUMMYYJA", "VUOSI",
         "Kassapäivä 31.12.1992 on kaukana menneisyydessä, korjaa "},
        // Both tests fail: the second message is the one shown.
        {"31.12.1992", "KASSALAS", "PÄIVÄ",
         "Kassapäivä 31.12.1992 on kaukana menneisyydessä, korjaa "},
        {"31.02.1996", "KUMKASSA", "KUUKAUSI",
         "Virheellinen päiväys -- anna päiväys muodossa pp.kk.vvvv"},
    };
    for (const RefusalCase& c : cases) {
        char out[120] = {};
        const char* why = start_date_refusal(c.start, c.period, c.list, out, sizeof out);
        if (c.why == nullptr)
            EXPECT_EQ(why, nullptr) << c.start << " " << c.list << ": " << why;
        else
            EXPECT_STREQ(why ? why : "(accepted)", c.why) << c.start << " " << c.list;
    }
}

TEST_F(Dialog, F10ChecksTheStartDateTheCursorNeverVisited)
{
    // No cash day at all: the default is today, which is none.
    std::string refused;
    kit::test::at_wait([] { EXPECT_EQ(field("lpszAlkuPvm"), "05.03.1996"); });
    kit::test::key(kit::K_F10);
    kit::test::at_wait([&] {
        // F10 was pressed elsewhere in the form; the refusal must also bring the cursor to the
        // start date.
        refused = kit::error_text();
        EXPECT_EQ(kit::item_name(kit::form_current_item(kit::form_current())),
                  std::string("lpszAlkuPvm"));
    });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(tq80_list(nullptr), 1);
    EXPECT_EQ(refused, "Kassapäivä 05.03.1996 ei löydy");
    EXPECT_FALSE(std::filesystem::exists(TQ80_SAVE_FILE)) << "nothing was started";
}

TEST_F(Dialog, F10SavesTheDialogAndRunsTheReport)
{
    // The stored day is one before the clock's, so the start date shows where the default comes
    // from: the latest cash day, 04.03.1996, and not today.
    stored_day(19960304);
    std::string notice;
    kit::test::at_wait([] { EXPECT_TRUE(tqtest::screen_matches_golden("tq80_fm.screen")); });
    kit::test::key(kit::K_F10);
    kit::test::at_wait([&] { notice = kit::error_text(); });
    kit::test::key(kit::K_ENTER);
    std::string question;
    kit::test::at_wait([&] { question = screen_text(); });
    // The answer e ends the dialog, so a single tq80_list() call returns without an Esc.
    kit::test::key('e');
    EXPECT_EQ(tq80_list(nullptr), 1);
    // The seller summary of a day without sale lines.
    EXPECT_EQ(notice, "TQ085: Ei tapahtumia halutulle päivälle!");
    EXPECT_NE(question.find("Tahdotko jatkaa [k/e]"), std::string::npos);
    // The 296 bytes of the buffer; every byte no field fills is zero.
    report_dialog_data want = defaults_of("04.03.1996");
    std::string bytes = tqtest::slurp(TQ80_SAVE_FILE);
    // The length is checked first, since memcmp() reads a full buffer from the file's bytes.
    ASSERT_EQ(bytes.size(), sizeof want);
    EXPECT_EQ(std::memcmp(bytes.data(), &want, sizeof want), 0);
    // Nothing temporary may stay beside the save file.
    EXPECT_FALSE(std::filesystem::exists(std::string(TQ80_SAVE_FILE) + ".tmp"));
}

TEST_F(Dialog, ChangedPeriodAndGoingOnKeepTheValuesForTheNextReport)
{
    stored_day(19960304);
    kit::test::key(kit::K_TAB);
    kit::test::type("KUUKAUSI");
    std::string after_period;
    kit::test::at_wait([&] { after_period = screen_text(); });
    kit::test::key(kit::K_TAB);  // leaves the period: the dates follow
    // The default start 04.03.1996 has become the first of its month and the end its last day,
    // which the cursor now skips.
    kit::test::at_wait([] {
        EXPECT_EQ(field("lpszAlkuPvm"), "01.03.1996");
        EXPECT_EQ(field("lpszLoppuPvm"), "31.03.1996");
        EXPECT_TRUE(end_skipped());
    });
    kit::test::key(kit::K_F10);
    kit::test::key(kit::K_ENTER);  // the month's day has no sale lines
    kit::test::key('k');           // go on: the same values
    // This wait is in the dialog's second round, after the report and the answer k.
    kit::test::at_wait([] {
        EXPECT_EQ(field("tjarj"), "KUUKAUSI");
        EXPECT_EQ(field("tjarj_nimi"), "Kuukausi päivittäin");
        EXPECT_EQ(field("lpszLoppuPvm"), "31.03.1996");
    });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(tq80_list(nullptr), 1);
    // The file holds what F10 sent to the report, so its start is the adjusted 01.03.1996 and not
    // the default 04.03.1996.
    report_dialog_data saved{};
    std::string bytes = tqtest::slurp(TQ80_SAVE_FILE);
    ASSERT_EQ(bytes.size(), sizeof saved);
    std::memcpy(&saved, bytes.data(), sizeof saved);
    EXPECT_STREQ(saved.tjarj, "KUUKAUSI");
    EXPECT_STREQ(saved.lpszAlkuPvm, "01.03.1996");
}

TEST_F(Dialog, TypedStartFarInThePastIsRefusedAtItsField)
{
    // Four tabs lead from the list past the period, the device and the paper to the start date.
    kit::test::keys({kit::K_TAB, kit::K_TAB, kit::K_TAB, kit::K_TAB});
    // Typed without points; the refusal shows the same date as 31.12.1992.
    kit::test::type("31121992");
    kit::test::key(kit::K_TAB);
    std::string refused;
    kit::test::at_wait([&] {
        refused = kit::error_text();
        EXPECT_EQ(kit::item_name(kit::form_current_item(kit::form_current())),
                  std::string("lpszAlkuPvm"));
    });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(tq80_list(nullptr), 1);
    EXPECT_EQ(refused, "Kassapäivä 31.12.1992 on kaukana menneisyydessä, korjaa");
    EXPECT_GE(kit::test::beeps(), 1);
}

TEST_F(Dialog, RememberedChoicesComeBack)
{
    stored_day(19960304);
    // Just the codes are changed, so the name fields in the file still belong to the defaults.
    // Seeing "Kumul. kassalaskelma" therefore proves that names are looked up from the codes. The
    // old shop name must likewise give way to the one in tq8.
    report_dialog_data saved = defaults_of("01.02.1996");
    put(saved.tlista, "KUMKASSA");
    put(saved.tjarj, "KUUKAUSI");
    put(saved.tlaite, "PRN");
    put(saved.tpaperi, "A4-VAAKA");
    put(saved.lpszLoppuPvm, "29.02.1996");
    put(saved.shop_name, "Vanha nimi");
    tqtest::spit(TQ80_SAVE_FILE, std::string(reinterpret_cast<char*>(&saved), sizeof saved));
    kit::test::at_wait([] {
        EXPECT_EQ(field("tlista"), "KUMKASSA");
        EXPECT_EQ(field("tlista_nimi"), "Kumul. kassalaskelma");
        EXPECT_EQ(field("tjarj"), "KUUKAUSI");
        EXPECT_EQ(field("tlaite"), "PRN");
        EXPECT_EQ(field("tlaite_nimi"), "Kirjoitin PRN");
        EXPECT_EQ(field("tpaperi"), "A4-VAAKA");
        EXPECT_EQ(field("tpaperi_nimi"), "A4, vaaka");
        EXPECT_EQ(field("lpszAlkuPvm"), "01.02.1996");
        EXPECT_EQ(field("lpszLoppuPvm"), "29.02.1996");
        EXPECT_EQ(field("shop_name"), "Kyläkauppa Virtanen Ky");
        // The skip is not part of the saved data checked here; it has to follow from the restored
        // KUUKAUSI.
        EXPECT_TRUE(end_skipped());
    });
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(tq80_list(nullptr), 1);
}

TEST_F(Dialog, DamagedSaveFileGivesTheDefaults)
{
    stored_day(19960304);
    report_dialog_data sound = defaults_of("04.03.1996");
    // Differs from the default list on purpose: if a damaged file were accepted, KUMKASSA would
    // show up instead of MYYJAYHD.
    put(sound.tlista, "KUMKASSA");
    // Works on a copy, so each case carries one damage and the sound buffer stays as it was.
    auto with = [&](auto change) {
        report_dialog_data d = sound;
        change(d);
        return std::string(reinterpret_cast<char*>(&d), sizeof d);
    };
    // The first three have the wrong length; the others have the right length and must be refused
    // for their contents. In the last, nine letters K also cover the terminator after the
    // eight-letter code, so the text runs on into the next field.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"short", std::string(reinterpret_cast<char*>(&sound), 200)},
        {"long", std::string(reinterpret_cast<char*>(&sound), sizeof sound) + "x"},
        {"no terminators", std::string(sizeof sound, 'X')},
        {"unknown list", with([](report_dialog_data& d) { put(d.tlista, "ZZZ"); })},
        {"unknown device", with([](report_dialog_data& d) { put(d.tlaite, "LPT9"); })},
        {"no date", with([](report_dialog_data& d) { put(d.lpszLoppuPvm, "31.02.1996"); })},
        {"codes run on", with([](report_dialog_data& d) { std::memset(d.tlista, 'K', 9); })},
    };
    for (const auto& c : cases) {
        // The callback runs inside tq80_list() below, so a failure in it still names the case.
        SCOPED_TRACE(c.what);
        tqtest::spit(TQ80_SAVE_FILE, c.bytes);
        kit::test::at_wait([] {
            EXPECT_EQ(field("tlista"), "MYYJAYHD");
            EXPECT_EQ(field("tlaite"), "NÄYTTÖ");
            EXPECT_EQ(field("lpszAlkuPvm"), "04.03.1996");
            EXPECT_FALSE(end_skipped());
        });
        kit::test::key(kit::K_ESC);
        EXPECT_EQ(tq80_list(nullptr), 1);
    }
}

TEST_F(Dialog, ListCodeOfNoReportIsTold)
{
    report_dialog_data data = defaults_of("04.03.1996");
    put(data.tlista, "XYZ");
    std::string notice;
    kit::test::at_wait([&] { notice = kit::error_text(); });
    // Queued before the call, because run_report() waits for a key at its notice and does not
    // return until it gets one.
    kit::test::key(kit::K_ENTER);
    run_report(&data);
    EXPECT_EQ(notice, "TQ081: tq80_list tuntematon listatunnus XYZ");
}

}  // namespace
}  // namespace tq8test
