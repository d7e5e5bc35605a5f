// A shop directory with tq8's files and its four databases, the sample shop's
// parameters in tq7db, the headless kit with a fixed clock, and tq8_main run
// in the process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/views.h"
#include "databases/tq1db.h"
#include "databases/tq7db.h"
#include "databases/tq9db.h"
#include "databases/tqXdb.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "reports/tq8.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_screen.h"
#include "tests/support/tq7db_fixture.h"

namespace tq8test {

constexpr int32_t TODAY = 19960305;
constexpr int32_t NOW = 90512;

// The screen as text rows.
inline std::string screen_text()
{
    std::string all;
    for (int r = 0; r < 25; ++r)
        all += kit::test::row(r) + "\n";
    return all;
}

// What a wait showed: the error window, the message line, the screen.
struct Shown {
    std::string error, message, screen;
};

class Shop : public tqtest::ScratchScreen {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(make_dir("tq_reports"));
        for (const char* f : {"tq8.dlb", "tq80.hlp", "tq80.cho"})
            std::filesystem::copy_file(std::string(TQ_DATA_DIR) + "/" + f, dir_ + "/" + f);
        ASSERT_NO_FATAL_FAILURE(enter_dir());
        // The sample shop's parameters, made as a shop makes them.
        ASSERT_TRUE(make_tq7db(dir_, tqtest::slurp(TQ_DATA_DIR "/fixture/tq7db.txt")));
        ASSERT_EQ(register_tq1db(), 0);
        ASSERT_EQ(register_tq9db(), 0);
        ASSERT_EQ(register_tqXdb(), 0);
        for (const char* name : {"tq1db", "tq9db", "tqXdb"})
            ASSERT_EQ(engine::create_database(name, nullptr), 0) << name;
        shown_.clear();
    }
    void TearDown() override
    {
        engine::close();
        kit::test::stop();
        ::unsetenv("DBFPATH");
    }

    // ---- data (the databases are opened for the call and closed again)

    template <class F>
    void with_dbs(F f)
    {
        ASSERT_EQ(engine::open("tq1db;tq7db;tq9db;tqXdb", "x"), 0);
        f();
        engine::close();
    }
    static mpv sample_day(int32_t date)
    {
        mpv d{};
        d.kassapaiva = date;
        std::strcpy(d.opened_by, "1");
        d.opened_date = date;
        d.opened_time = 801;
        d.first_voucher = 40;
        d.opening_float = 20000;
        d.last_voucher = 57;
        std::strcpy(d.cashier_code, "1");
        return d;
    }
    void day(int32_t date, bool open)
    {
        with_dbs([&] {
            mpv d = sample_day(date);
            ASSERT_EQ(engine::fillnew(tq1db::MPV, &d, 0), 0);
            ASSERT_EQ(engine::connect(open ? tq1db::SYS_PVM_2 : tq1db::SYS_PVM_3, 0), 0);
        });
    }
    // Every day with the sets it is in (0 none, 20001 open, 20002 closed).
    struct Day {
        mpv rec;
        int32_t set;
    };
    std::vector<Day> days()
    {
        std::vector<Day> out;
        with_dbs([&] {
            for (int16_t st = engine::keyfirst(tq1db::KASSAPAIVA, 0); st == 0;
                 st = engine::keynext(tq1db::KASSAPAIVA, 0)) {
                Day d{};
                engine::recread(&d.rec, 0);
                if (engine::ismember(tq1db::SYS_PVM_2, 0) == 0)
                    d.set = tq1db::SYS_PVM_2;
                else if (engine::ismember(tq1db::SYS_PVM_3, 0) == 0)
                    d.set = tq1db::SYS_PVM_3;
                out.push_back(d);
            }
        });
        return out;
    }

    // ---- the screen

    void start_kit()
    {
        engine::close();
        start_screen();
        kit::test::set_now(TODAY, NOW);
    }
    // The next wait is recorded, then answered with key.
    void answer(int key)
    {
        kit::test::at_wait([this] {
            shown_.push_back({kit::error_text(), kit::message_text(), screen_text()});
        });
        kit::test::key(key);
    }
    void answer_text(const char* cp437)
    {
        for (const char* p = cp437; *p; ++p)
            answer(static_cast<unsigned char>(*p));
    }
    // The exit code of tq8_main (its own return or kit::terminate's).
    int run_tq8(const char* arg = nullptr)
    {
        std::vector<char*> argv;
        char prog[] = "tq8";
        argv.push_back(prog);
        std::string a = arg ? arg : "";
        if (arg)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int code = -1;
        try {
            code = tq8_main(static_cast<int>(argv.size()) - 1, argv.data());
        } catch (const kit::test::Terminated& t) {
            code = t.code;
        }
        EXPECT_EQ(kit::test::keys_left(), 0) << "a window that should have waited did not";
        kit::test::clear_keys();
        return code;
    }
    bool saw(const std::string& text) const
    {
        for (const Shown& s : shown_)
            if (s.error.find(text) != std::string::npos ||
                s.message.find(text) != std::string::npos ||
                s.screen.find(text) != std::string::npos)
                return true;
        return false;
    }
    static std::string console() { return kit::console_transcript_all(); }

    std::vector<Shown> shown_;
};

}  // namespace tq8test
