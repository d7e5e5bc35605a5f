// The price and inventory lists through tq5's main: lists of a small shop
// to files against golden files, the saved dialog, the order codes.
#include <fcntl.h>
#include <unistd.h>

#include "tests/products/tq5_fixture.h"

namespace tq5test {
namespace {

using kit::test::key;
using kit::test::keys;
using kit::test::type;

class Lists : public Tq5 {
 protected:
    // Shop of the lists: two groups, a cost item and a stock whose value
    // does not fit 32 bits.
    static void list_shop()
    {
        small_shop();
        add({"1020", "6411280012999", "Tee Vihre\x84 20 ps", "100-002-005", 1350, 1200, 900, -3});
        add({"9001", "6410000090012", "Kuljetusmaksu", "900-000-001", 2500, 2500, 0, 0, "KULJ"});
        add({"8001", "6410000080013", "Suklaalevy iso", "800-001-001", 60000, 55000, 50000, 50000});
    }
    // The dialog: list code, order, device (the rest as they are), then
    // the file name; "Tahdotko jatkaa" answered no.
    static void list_to_file(const char* list, const char* order, const char* file)
    {
        key('h');
        type(list);
        key(kit::K_TAB);
        type(order);
        key(kit::K_TAB);
        type("TIEDOSTO");
        key(kit::K_F10);
        type(file);
        key(kit::K_ENTER);
    }
    // Keys typed while a list is written are taken by its Esc test: these
    // come once it waits again.
    static void after_the_list(std::vector<int> ks)
    {
        kit::test::at_wait([ks] {
            for (int k : ks)
                kit::test::key(k);
        });
    }
};

TEST_F(Lists, PriceListToAFile)
{
    list_shop();
    golden_screen("mn50_lists.screen");
    key('h');
    golden_screen("tq58_fm.screen");
    keys({kit::K_TAB, kit::K_TAB});
    type("TIEDOSTO");
    key(kit::K_F10);
    type("hinnasto.txt");
    key(kit::K_ENTER);
    after_the_list({'e', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(tqtest::matches_golden("hinnasto.txt", tqtest::slurp("hinnasto.txt")));
}

TEST_F(Lists, InventoryByGroupsLeavesCostsOutAndSumsIn64Bits)
{
    list_shop();
    list_to_file("INVENTAA", "TUOTERYH", "inventaario.txt");
    after_the_list({'e', 'l'});
    EXPECT_EQ(run(), 0);
    std::string list = tqtest::slurp("inventaario.txt");
    EXPECT_TRUE(tqtest::matches_golden("inventaario.txt", list));
    EXPECT_EQ(list.find("Kuljetus"), std::string::npos);
    // 50000 x 500,00 mk = 25.000.000,00 mk: more than 32 bits of penni.
    EXPECT_NE(list.find("25.000.000,00"), std::string::npos) << list;
}

TEST_F(Lists, PriceListByProductsOfARange)
{
    list_shop();
    key('h');
    keys({kit::K_TAB, kit::K_TAB});
    type("TIEDOSTO");
    keys({kit::K_TAB, kit::K_TAB});
    type("100002000");
    key(kit::K_TAB);
    type("199999999");
    key(kit::K_F10);
    type("vali.txt");
    key(kit::K_ENTER);
    after_the_list({'e', 'l'});
    EXPECT_EQ(run(), 0);
    std::string list = tqtest::slurp("vali.txt");
    EXPECT_TRUE(tqtest::matches_golden("hinnasto_vali.txt", list));
    EXPECT_EQ(list.find("Kahvi"), std::string::npos);
    EXPECT_NE(list.find("Tee Earl Grey"), std::string::npos);
    EXPECT_EQ(list.find("Maito"), std::string::npos);
}

TEST_F(Lists, SettingsAreSavedAndReadBack)
{
    list_shop();
    list_to_file("INVENTAA", "TUOTERYH", "eka.txt");
    kit::test::at_wait([] {
        key('e');
        // The next start shows what was saved, with the names looked up again.
        key('h');
        kit::test::at_wait([] {
            EXPECT_STREQ(list_dialog.list_code, "INVENTAA");
            EXPECT_STREQ(list_dialog.order_code, "TUOTERYH");
            EXPECT_STREQ(list_dialog.device_code, "TIEDOSTO");
            EXPECT_STREQ(list_dialog.list_name, "Inventaariolista");
            EXPECT_STREQ(list_dialog.paper_code, "A4-PYSTY");
            EXPECT_STREQ(list_dialog.shop_name, "Testikauppa Oy");
            EXPECT_STREQ(list_dialog.date, "05.03.1996");
        });
        key(kit::K_ESC);
        key('l');
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(tqtest::slurp("tq58_fm.sav").size(), 298u);
}

TEST_F(Lists, UnknownOrderPrintsNothing)
{
    list_dialog_data d;
    tq58_defaults(&d);
    std::strcpy(d.order_code, "ZZZ");
    std::strcpy(d.device_code, "TIEDOSTO");
    write_tq58_sav(&d, "tq58_fm.sav");
    std::string told;
    key('h');
    key(kit::K_F10);
    note_message(&told);
    key(kit::K_ENTER);
    after_the_list({'e', 'l'});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(told, "TQ058: hinnasto_prms j\x84rjestystieto 'ZZZ' tuntematon");
    EXPECT_EQ(access("TQLISTA.$$$", F_OK), -1);
}

TEST(SavedDialog, OnlyAWholeFileIsTakenAndItsTextsEndInside)
{
    ScratchDir dir;
    dir.make("tq58_sav");
    dir.enter();
    list_dialog_data d;
    tq58_defaults(&d);
    // Short: the defaults stand.
    tqtest::spit("short.sav", std::string(100, 'A'));
    read_tq58_sav(&d, "short.sav");
    EXPECT_STREQ(d.list_code, "HINNASTO");
    // Long and unterminated: the first 298 bytes, every text cut inside.
    tqtest::spit("long.sav", std::string(400, 'A'));
    read_tq58_sav(&d, "long.sav");
    EXPECT_EQ(std::strlen(d.list_code), 8u);
    EXPECT_EQ(std::strlen(d.last_sort), 11u);
    EXPECT_EQ(std::strlen(d.shop_name), 32u);
    // Garbage bytes in a code: its default.
    std::string junk(298, '\x01');
    tqtest::spit("junk.sav", junk);
    read_tq58_sav(&d, "junk.sav");
    EXPECT_STREQ(d.list_code, "HINNASTO");
    EXPECT_STREQ(d.order_code, "LAJITKDI");
    EXPECT_STREQ(d.device_code, "PRN");
    EXPECT_STREQ(d.first_sort, "000-000-000");
    // Round trip.
    std::strcpy(d.device_code, "LPT2");
    write_tq58_sav(&d, "round.sav");
    list_dialog_data back;
    tq58_defaults(&back);
    read_tq58_sav(&back, "round.sav");
    EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);
}

}  // namespace
}  // namespace tq5test
