// A shop directory with the shipped cash-day forms and files and a fresh
// tq1db (database 0), the headless kit with the shop's national settings, and
// a host like the till: seller list, defaults, override flag, the seller-name
// hook bound as EF_myyja_koodi.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/choice.h"
#include "databases/shopparams.h"
#include "common/views.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "cashday/cashday.h"
#include "databases/tq1db.h"
#include "databases/tq1db_access.h"
#include "tests/support/scratch_dir.h"

namespace cdtest {

// The keys the dialog tests type.
using kit::K_ENTER;
using kit::K_ESC;
using kit::K_F10;
using kit::K_TAB;

inline int seller_hook_calls = 0;

// What the till's EF_myyja_koodi does on these forms: the seller's name
// from "*MYYJAT" into myyja_nimi.
inline kit::MemFile* sellers_mf = nullptr;
inline int EF_myyja_koodi(kit::Form* form)
{
    ++seller_hook_calls;
    char code[8] = {0}, name[40] = {0};
    kit::form_text(form, "myyja_koodi", code, sizeof code);
    chon_selitys(sellers_mf, "*MYYJAT", code, name, 30);
    kit::form_put_text(form, "myyja_nimi", name);
    return 1;
}
inline int EF_kpl(kit::Form*)
{
    return 1;
}

// A host table: more names than the forms need; only EF_myyja_koodi is taken.
inline const kit::NameEntry host_names[] = {
    {"EF_kpl", kit::hook(EF_kpl)},
    {"EF_myyja_koodi", kit::hook(EF_myyja_koodi)},
    {nullptr, {}},
};

struct Day {
    int32_t dba;
    mpv rec;
    std::vector<int32_t> sets;
};

// Every stored day with the sets it is a member of.
inline std::vector<Day> stored_days()
{
    std::vector<Day> out;
    engine::DbAddr after = 0, dba = 0;
    int32_t type = 0;
    mpv rec;
    while (engine::scan_records(after, tq1db::MPV, &dba, &type, &rec, sizeof rec, 0) == 0) {
        Day d{dba, rec, {}};
        std::vector<engine::Membership> ms;
        engine::memberships(dba, &ms, 0);
        for (const auto& m : ms)
            d.sets.push_back(m.set);
        out.push_back(d);
        after = dba;
    }
    return out;
}

inline mpv sample_day(int32_t date)
{
    mpv d = {};
    d.kassapaiva = date;
    std::strcpy(d.opened_by, "1");
    d.opened_date = date;
    d.opened_time = 801;
    d.first_voucher = 40;
    d.opening_float = 20000;
    std::strcpy(d.closed_by, "1");
    d.closed_date = date;
    d.closed_time = 1702;
    d.last_voucher = 57;
    std::strcpy(d.cashier_code, "1");
    return d;
}

// Records the text of every window that waits, then answers it with a key.
struct Seen {
    std::vector<std::string> texts;
};

class Shop : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_cashday"));
        for (const char* f : {"tq8.dlb", "tq80.hlp", "tq80.cho"})
            std::filesystem::copy_file(std::string(TQ_DATA_DIR) + "/" + f, dir_.path() + "/" + f);
        ASSERT_NO_FATAL_FAILURE(dir_.enter());
        ::setenv("DBFPATH", dir_.path().c_str(), 1);
        ASSERT_EQ(register_tq1db(), 0);
        ASSERT_EQ(engine::create_database("tq1db", nullptr), 0);
        kit::test::start_headless(25, 80, set_type_alignment);
        kit::test::throw_on_terminate();
        views_init();
        kit::test::set_now(19960305, 90512);
        ASSERT_EQ(engine::open("tq1db", "x"), 0);

        sellers_mf = kit::mf_create(4, 40);
        kit::mf_put_row(sellers_mf, 0, "*MYYJAT");
        kit::mf_put_row(sellers_mf, 1, "0  Kassa");
        kit::mf_put_row(sellers_mf, 2, "1  Liisa Laine");
        kit::mf_put_row(sellers_mf, 3, "2  Pekka Puro");
        defaults_ = {};
        defaults_.opening_float = 15000;
        override_ = 0;
        host_.names = host_names;
        host_.sellers = &sellers_mf;
        host_.defaults = &defaults_;
        host_.day_override_flag = &override_;
        cashday_attach(&host_);
        std::memset(&day_buffer, 0, sizeof day_buffer);
        current_day_address = 0;
        seller_hook_calls = 0;
    }
    void TearDown() override
    {
        cashday_attach(nullptr);
        engine::close();
        EXPECT_EQ(kit::test::keys_left(), 0) << "a window that should have shown did not";
        kit::test::clear_keys();
        kit::mf_free(sellers_mf);
        sellers_mf = nullptr;
        kit::test::stop();
        ::unsetenv("DBFPATH");
    }

    // The next key wait gets `key` after the error window's, the message
    // line's or (for a question) the whole screen's text is kept.
    void answer(int key)
    {
        kit::test::at_wait([this] {
            if (kit::error_is_shown())
                seen_.push_back(kit::error_text());
            else if (kit::message_is_shown())
                seen_.push_back(kit::message_text());
            else
                seen_.push_back(screen());
        });
        kit::test::key(key);
    }
    // A store call that fails: its engine error window, then "Ei" at the
    // status question, which goes on.
    void go_on_after_failed_call()
    {
        answer(K_ENTER);
        answer('e');
    }
    // What such a store shows in the end: the failing call, that nothing was
    // stored, and not the notice of success.
    void expect_told_nothing_stored(const char* call, const char* told, const char* success) const
    {
        EXPECT_TRUE(saw(call));
        EXPECT_TRUE(saw(told));
        EXPECT_FALSE(saw(success));
    }
    static std::string screen()
    {
        std::string all;
        for (int r = 0; r < 25; ++r)
            all += kit::test::row(r) + "\n";
        return all;
    }
    bool saw(const std::string& text) const
    {
        for (const auto& s : seen_)
            if (s.find(text) != std::string::npos)
                return true;
        return false;
    }
    void write_file(const char* name, const char* content)
    {
        std::ofstream(name, std::ios::binary) << content;
    }
    int32_t store_day(const mpv& d, int32_t set)
    {
        EXPECT_EQ(engine::fillnew(tq1db::MPV, &d, 0), 0);
        if (set) {
            EXPECT_EQ(engine::connect(set, 0), 0);
        }
        engine::DbAddr dba = 0;
        engine::crget(&dba, 0);
        return dba;
    }
    void store_header(int32_t nro)
    {
        myy h = {};
        h.myynti_nro = nro;
        h.myynti_tapahtuma = tq1db::T_SALE;
        EXPECT_EQ(engine::fillnew(tq1db::MYY, &h, 0), 0);
    }

    ScratchDir dir_;
    defaults_block defaults_{};
    char override_ = 0;
    cashday_host host_;
    std::vector<std::string> seen_;
};

}  // namespace cdtest
