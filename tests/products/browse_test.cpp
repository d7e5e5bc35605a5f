// Browsing, searching, adding, changing and deleting products through
// tq5's own main on the headless screen.
#include "kit/form.h"
#include "tests/products/tq5_fixture.h"

namespace tq5test {
namespace {

using kit::test::key;
using kit::test::keys;
using kit::test::type;

class Browse : public Tq5 {};

// The product code the form shows at the next wait.
void expect_shown(const char* code)
{
    kit::test::at_wait([code] { EXPECT_STREQ(product_form.tuotekdi, code); });
}

TEST_F(Browse, WalksTheKeyAndTellsBothEnds)
{
    small_shop();
    golden_screen("mn50.screen");
    key('t');
    golden_screen("tq52_fm.screen");
    expect_shown("1001");
    key('s');
    expect_shown("1002");
    keys({'s', 's'});
    expect_shown("2001");
    key('s');
    std::string end;
    note_message(&end);
    key(kit::K_ENTER);
    expect_shown("2001");
    keys({'e', 'e', 'e'});
    expect_shown("1001");
    key('e');
    std::string start;
    note_message(&start);
    key(kit::K_ENTER);
    expect_shown("1001");
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(end, "Ei ole seuraavaa, t\x84m\x84 on viimeinen. Paina ENTER");
    EXPECT_EQ(start, "Ei ole edellist\x84, t\x84m\x84 on ensimm\x84inen. Paina ENTER");
}

TEST_F(Browse, SearchesByEveryKey)
{
    small_shop();
    const char* near = "T\x84ysin vastaavaa ei l\x94ytynyt, t\x84ss\x84 on seuraava. Paina ENTER";
    key('t');
    keys({'h'});
    golden_screen("mn52.screen");
    key('t');
    golden_screen("ask.screen");
    type("100");
    key(kit::K_ENTER);
    std::string m1;
    note_message(&m1);
    key(kit::K_ENTER);
    expect_shown("1001");
    // EAN: the first one after the beginning typed.
    keys({'h', 'e'});
    type("6411");
    key(kit::K_ENTER);
    std::string m2;
    note_message(&m2);
    key(kit::K_ENTER);
    expect_shown("1010");
    // Name: exact, the first letter made upper case; no message.
    keys({'h', 'n'});
    type("maito 1 l");
    key(kit::K_ENTER);
    kit::test::at_wait([] {
        EXPECT_STREQ(product_form.tuotekdi, "2001");
        EXPECT_EQ(product_form.marker_2, '*');
        EXPECT_EQ(product_form.marker_0, ' ');
    });
    // Sort code; then browsing goes on in sort-code order.
    keys({'h', 'l'});
    type("100002001");
    key(kit::K_ENTER);
    expect_shown("1010");
    key('s');
    expect_shown("2001");
    // A search given up leaves the form as it was.
    keys({'h', 't', kit::K_ESC});
    expect_shown("2001");
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(m1, near);
    EXPECT_EQ(m2, near);
}

TEST_F(Browse, NewProductIsStoredWithF10)
{
    small_shop();
    keys({'t', 'u'});
    type("3001");
    key(kit::K_TAB);
    type("6410000030010");
    key(kit::K_TAB);
    type("ruisleip\x84 500 g");
    key(kit::K_TAB);
    type("300001001");
    key(kit::K_F10);
    expect_shown("3001");
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    reopen();
    EXPECT_EQ(codes(), "1001 1002 1010 2001 3001");
    struct tuote_rec p = products().back().rec;
    EXPECT_STREQ(p.EANkoodi, "6410000030010");
    EXPECT_STREQ(p.nimike, "Ruisleip\x84 500 g");
    EXPECT_STREQ(p.LAJITTELUKDI, "300-001-001");
    EXPECT_STREQ(p.yksikko, "kpl");
    EXPECT_STREQ(p.product_group, "0000");
    EXPECT_STREQ(p.item_class, "MYYN");
    EXPECT_EQ(p.vat_flag, 'K');
    EXPECT_EQ(int32_t{p.changed_date}, TODAY);
    EXPECT_EQ(int32_t{p.changed_time}, 1015);
    EXPECT_STREQ(p.spare_text, "");
}

TEST_F(Browse, NewProductWithATakenKeyIsRefused)
{
    small_shop();
    std::string taken_code, taken_ean, empty_code;
    keys({'t', 'u'});
    // A taken code, refused when the field is left.
    type("1001");
    key(kit::K_TAB);
    note_error(&taken_code);
    key(kit::K_ENTER);
    // A free code, a taken EAN.
    type("3001");
    key(kit::K_TAB);
    type("6414086001020");
    key(kit::K_TAB);
    note_error(&taken_ean);
    key(kit::K_ENTER);
    key(kit::K_ESC);
    // Nothing typed: an empty code cannot be stored.
    key('u');
    key(kit::K_F10);
    note_error(&empty_code);
    key(kit::K_ENTER);
    key(kit::K_ESC);
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(taken_code, "On jo k\x84yt\x94ss\x84!");
    EXPECT_EQ(taken_ean, "On jo k\x84yt\x94ss\x84!");
    EXPECT_NE(empty_code, "");
    reopen();
    EXPECT_EQ(codes(), "1001 1002 1010 2001");
}

// Loose goods and the shop's own products have no EAN code. An empty EAN
// code is no code: any number of products go without one, new or changed;
// a real one stays one product's, also when the F10 check meets it.
TEST_F(Browse, ProductsWithoutAnEanCode)
{
    small_shop();
    struct Case {
        const char* code;
        const char* ean;
        const char* refused;
    } cases[] = {
        {"4001", "", ""},
        {"4002", "", ""},               // two without: both stored
        {"4003", "6410000040030", ""},  // a real one beside them
        {"4004", "6410000040030", "On jo k\x84yt\x94ss\x84!"},
    };
    std::string errors[std::size(cases)];
    key('t');
    for (size_t i = 0; i < std::size(cases); ++i) {
        key('u');
        type(cases[i].code);
        if (*cases[i].ean) {
            key(kit::K_TAB);
            type(cases[i].ean);
        }
        key(kit::K_F10);
        if (*cases[i].refused) {
            note_error(&errors[i]);
            key(kit::K_ENTER);
            key(kit::K_ESC);
        }
    }
    // 4001 renamed, 4003's EAN code taken away.
    keys({'h', 't'});
    type("4001");
    key(kit::K_ENTER);
    keys({'m', kit::K_TAB, kit::K_TAB});
    type("irtokarkki");
    key(kit::K_F10);
    std::string changed;
    note_error(&changed);
    keys({'h', 't'});
    type("4003");
    keys({kit::K_ENTER, 'm', kit::K_TAB, kit::K_END});
    for (int i = 0; i < 13; ++i)
        key(kit::K_BKSP);
    key(kit::K_F10);
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(errors[i], cases[i].refused) << cases[i].code;
    EXPECT_EQ(changed, "");
    reopen();
    EXPECT_EQ(codes(), "1001 1002 1010 2001 4001 4002 4003");
    std::vector<stored> all = products();
    EXPECT_STREQ(all[4].rec.nimike, "Irtokarkki");
    for (size_t i : {4, 5, 6})
        EXPECT_STREQ(all[i].rec.EANkoodi, "") << all[i].rec.tuotekdi;
    std::string report;
    EXPECT_EQ(engine::check_database(0, &report), 0) << report;
}

TEST_F(Browse, ChangeKeepsTheAddressAndRefusesAnotherProductsCode)
{
    small_shop();
    const struct tuote_rec before = products()[0].rec;
    std::string refused;
    keys({'t', 'm'});
    key(kit::K_TAB);
    key(kit::K_TAB);
    type("Kahvi Aamu Paahto 450 g");
    key(kit::K_F10);
    // Another product's code.
    key('m');
    type("1002");
    key(kit::K_TAB);
    note_error(&refused);
    key(kit::K_ENTER);
    key(kit::K_ESC);
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(refused, "On jo k\x84yt\x94ss\x84, muutos ei onnistu! (dba=2, tuote_dba=1");
    reopen();
    std::vector<stored> all = products();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_STREQ(all[0].rec.tuotekdi, "1001");
    EXPECT_STREQ(all[0].rec.nimike, "Kahvi Aamu Paahto 450 g");
    EXPECT_EQ(all[0].dba, 1);
    EXPECT_EQ(int32_t{all[0].rec.changed_date}, TODAY);
    // Every other byte of the record is as it was: the prices and the stock too.
    struct tuote_rec expected = before;
    std::memset(expected.nimike, 0, sizeof expected.nimike);
    TQ5_SET(expected.nimike, "Kahvi Aamu Paahto 450 g");
    expected.changed_date = TODAY;
    expected.changed_time = 1015;
    const struct tuote_rec& got = all[0].rec;
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << "OVH " << +got.OVH << " alinMH " << +got.alinMH << " KH " << +got.KH << " varasto_kpl "
        << +got.varasto_kpl;
}

TEST_F(Browse, DeleteAsksFirst)
{
    small_shop();
    std::string question, no;
    keys({'t', 'p'});
    kit::test::at_wait([&] { question = screen_text(); });
    key('k');
    expect_shown("1002");
    key('p');
    key('e');
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_NE(question.find("Tahdotko todella poistaa [k/e]"), std::string::npos) << question;
    reopen();
    EXPECT_EQ(codes(), "1002 1010 2001");
}

// A form left with Esc shows the stored product again, not what was typed:
// the delete that follows names the product it really removes.
TEST_F(Browse, QuitFormShowsTheStoredProductAgain)
{
    small_shop();
    std::string question;
    keys({'t', 's', 'u'});
    type("7777");
    key(kit::K_ESC);
    kit::test::at_wait([] {
        EXPECT_STREQ(product_form.tuotekdi, "1002");
        EXPECT_STREQ(product_form.nimike, "Kahvi Tumma Kulta 500 g");
        EXPECT_NE(screen_text().find("Kahvi Tumma Kulta 500 g"), std::string::npos);
    });
    // Another product's code, refused, then Esc: the next product follows
    // the shown one, not the refused code.
    key('m');
    type("2001");
    key(kit::K_TAB);
    key(kit::K_ENTER);
    keys({kit::K_TAB, kit::K_TAB});
    type("Muutettu nimi");
    key(kit::K_ESC);
    kit::test::at_wait([] {
        EXPECT_STREQ(product_form.tuotekdi, "1002");
        EXPECT_STREQ(product_form.nimike, "Kahvi Tumma Kulta 500 g");
        EXPECT_EQ(screen_text().find("Muutettu nimi"), std::string::npos);
    });
    key('s');
    expect_shown("1010");
    key('e');
    expect_shown("1002");
    key('p');
    kit::test::at_wait([&] { question = screen_text(); });
    key('k');
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_NE(question.find("1002"), std::string::npos) << question;
    reopen();
    EXPECT_EQ(codes(), "1001 1010 2001");
    EXPECT_STREQ(products()[0].rec.nimike, "Kahvi Aamu Paahto 500 g");
}

TEST_F(Browse, DeletingTheLastShowsTheNewLastAndTheOnlyLeavesNothing)
{
    add({"1001", "6414086001020", "Kahvi", "100-001-001", 1890, 1690, 1420, 48});
    add({"1002", "6414086001198", "Tee", "100-001-002", 2090, 1890, 1580, 24});
    std::string nothing;
    keys({'t', 's', 'p', 'k'});
    expect_shown("1001");
    keys({'p', 'k'});
    kit::test::at_wait([] {
        EXPECT_STREQ(product_form.tuotekdi, "");
        EXPECT_EQ(tuote_dba, 0);
    });
    // Nothing shown: the delete only says so, no question.
    key('p');
    kit::test::at_wait([&] { nothing = kit::test::delays().empty() ? "" : "paused"; });
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    reopen();
    EXPECT_EQ(codes(), "");
}

TEST_F(Browse, EmptyDatabase)
{
    std::string end;
    key('t');
    kit::test::at_wait([] { EXPECT_STREQ(product_form.tuotekdi, ""); });
    key('s');
    note_message(&end);
    key(kit::K_ENTER);
    // No question can come: nothing is shown to delete, change or go back to.
    key('p');
    keys({'u', kit::K_ESC});
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(end, "Ei ole seuraavaa, t\x84m\x84 on viimeinen. Paina ENTER");
    reopen();
    EXPECT_EQ(codes(), "");
}

TEST_F(Browse, FirstAndLastAreNotInUse)
{
    small_shop();
    std::string desc;
    keys({'t', 'n'});
    kit::test::at_wait([&] { desc = kit::test::row(24); });
    key(kit::K_ENTER);
    expect_shown("1001");
    keys({'l', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(desc.substr(0, 40), "Ei kaytossa toistaiseksi, paina [enter] ");
}

}  // namespace
}  // namespace tq5test
