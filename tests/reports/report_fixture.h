// The reports of tq8 run in the process on the sample shop with the rich
// days of data/rich_days.txt: the program's lists and databases prepared
// as its start-up prepares them, the dialog's device and paper looked up,
// and each report written to a file through the file prompt.
#pragma once

#include "tests/reports/tq8_fixture.h"

#include <string>

#include "common/choice.h"
#include "common/siv.h"
#include "common/siv_layout.h"
#include "databases/shopparams.h"
#include "reports/statement.h"

namespace tq8test {

using tqtest::slurp;

class Reports : public Shop {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Shop::SetUp());
        ASSERT_TRUE(import_records(dir_, "tq1db", slurp(TQ_TEST_DIR "/data/rich_days.txt")));
    }
    void TearDown() override
    {
        engine::close();
        release_lists();
        siv_reset();
        Shop::TearDown();
    }
    // The lists prepare() made.
    static void release_lists()
    {
        for (kit::MemFile** mf :
             {&tq8.choices, &tq8.sellers, &tq8.method_names, &tq8.method_groups}) {
            kit::mf_free(*mf);
            *mf = nullptr;
        }
    }
    // More records into a database of the shop (before prepare()).
    void add(const char* db, const std::string& records)
    {
        ASSERT_TRUE(import_records(dir_, db, records));
    }
    // The program's state as its start-up leaves it, the databases open.
    void prepare()
    {
        start_kit();
        tq8 = tq8_state{};
        read_shop_params('0', &tq8.company, &tq8.defaults);
        build_paymethod_lists(&tq8.method_names, &tq8.method_groups, "", 30);
        build_sellers_list(&tq8.sellers, 10);
        ASSERT_EQ(open_report_dbs(), 1);
        tq8.choices = load_choice_file("tq80.cho");
        ASSERT_NE(tq8.choices, nullptr);
        siv_reset();
        output_kind = 'N';
        statement_continues = 0;
        device("TIEDOSTO");
    }
    // What the dialog looks up when its device is left.
    void device(const char* code)
    {
        char name[32] = {}, paper[16] = {}, paper_name[32] = {};
        SIV_laitetunnus(code, name, paper, tq8.choices);
        siv_paper(paper, paper_name, tq8.choices);
    }
    // The file prompt's answer: a new file of that name.
    static void file_name(const char* name)
    {
        kit::test::at_wait([] {});
        kit::test::type(name);
        kit::test::key(kit::K_ENTER);
    }
    // The cumulative cash record of a day, if stored.
    static bool stored(int32_t day, KumKassaLask* out)
    {
        if (engine::keyfind(tq9db::KUM_KL_KEY, &day, TQ8_DB_KUM) != engine::DONE)
            return false;
        return engine::recread(out, TQ8_DB_KUM) == engine::DONE;
    }
    static int count_records(int32_t key_field, int dbn)
    {
        int n = 0;
        for (int16_t st = engine::keyfirst(key_field, dbn); st == engine::DONE;
             st = engine::keynext(key_field, dbn))
            ++n;
        return n;
    }
};

}  // namespace tq8test
