// A shop directory for the till: fresh databases filled through the engine,
// the till's data files copied from data/, the headless screen kit with a
// fixed clock, and tq1_main run in the process until it terminates.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/views.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "kit/headless.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "databases/tq7db.h"
#include "databases/tq5db.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "till/tq1_app.h"
#include "databases/tq1db.h"
#include "tests/support/scratch_screen.h"

namespace tilltest {

constexpr int32_t TODAY = 19960305;
constexpr int32_t NOW = 81502;

// What a wait showed: the error window, the message line, or else the screen.
struct Shown {
    std::string error, message, screen;
};

inline std::string screen_text()
{
    std::string all;
    for (int r = 0; r < 25; ++r)
        all += kit::test::row(r) + "\n";
    return all;
}

inline std::vector<Shown>& shown()
{
    static std::vector<Shown> s;
    return s;
}

// The next wait is recorded, then answered with key.
inline void answer(int key)
{
    kit::test::at_wait([] {
        shown().push_back({kit::error_text(), kit::message_text(), screen_text()});
    });
    kit::test::key(key);
}

inline void set_text(char* dst, size_t size, const char* src)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, src, strnlen(src, size - 1));
}
#define TQ_SET(field, text) ::tilltest::set_text(field, sizeof(field), text)

class Shop : public tqtest::ScratchScreen {
 protected:
    bool own_files_ = false;  // each database a file of its own, not in the shop file
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(make_dir("tq_till"));
        // The till's files and those of the cash-day dialog.
        std::string cmd = std::string("cp '") + TQ_DATA_DIR + "'/*.dlb '" + TQ_DATA_DIR +
                          "'/*.hlp '" + TQ_DATA_DIR + "'/*.cho '" + dir_ + "/' 2>/dev/null";
        (void)std::system(cmd.c_str());
        ASSERT_NO_FATAL_FAILURE(enter_dir());
        ::setenv("DBFPATH", dir_.c_str(), 1);
        ASSERT_EQ(register_tq1db(), 0);
        ASSERT_EQ(register_tq5db(), 0);
        ASSERT_EQ(register_tq7db(), 0);
        for (const char* name : {"tq1db", "tq5db", "tq7db"})
            ASSERT_EQ(engine::create_database(name, nullptr, own_files_), 0);
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
        shown().clear();
    }

    void TearDown() override
    {
        engine::close();
        kit::test::stop();
        ::unsetenv("DBFPATH");
    }

    // ---- sample data (databases open)

    void company(const char* name)
    {
        company_rec c{};
        c.kauppa_kdi = '0';
        TQ_SET(c.shop_name, name);
        ASSERT_EQ(engine::fillnew(10000, &c, 2), 0);
        defaults_rec d{};
        d.kauppa_kdi = '0';
        int32_t vat = 2200;
        std::memcpy(reinterpret_cast<char*>(&d) + offsetof(defaults_rec, vat_rate), &vat, 4);
        ASSERT_EQ(engine::fillnew(10003, &d, 2), 0);
    }
    void seller(const char* code, const char* name)
    {
        myyja_r s{};
        TQ_SET(s.seller_code, code);
        TQ_SET(s.seller_name, name);
        ASSERT_EQ(engine::fillnew(10001, &s, 2), 0);
    }
    void method(const char* code, const char* name, int16_t order)
    {
        payment_method_rec m{};
        TQ_SET(m.mtapakoodi, code);
        TQ_SET(m.method_name, name);
        std::memcpy(reinterpret_cast<char*>(&m) + offsetof(payment_method_rec, order_no), &order,
                    2);
        ASSERT_EQ(engine::fillnew(10002, &m, 2), 0);
    }
    void product(const char* code, const char* ean, const char* name, int32_t ovh,
                 const char* cls = "MYYN", const char* sort = "")
    {
        struct tuote_rec p {};
        TQ_SET(p.tuotekdi, code);
        TQ_SET(p.EANkoodi, ean);
        TQ_SET(p.nimike, name);
        TQ_SET(p.LAJITTELUKDI, sort);
        TQ_SET(p.yksikko, "kpl");
        p.vat_flag = 'K';
        p.OVH = ovh;
        p.alinMH = ovh;
        p.KH = ovh / 2;
        p.varasto_kpl = 10;
        TQ_SET(p.item_class, cls);
        ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0);
    }
    void day(int32_t date, bool open, int32_t first_voucher = 1, int32_t last_voucher = 0)
    {
        mpv d{};
        d.kassapaiva = date;
        d.first_voucher = first_voucher;
        d.last_voucher = last_voucher;
        ASSERT_EQ(engine::fillnew(tq1db::MPV, &d, 0), 0);
        ASSERT_EQ(engine::connect(open ? tq1db::SYS_PVM_2 : tq1db::SYS_PVM_3, 0), 0);
    }
    void header(int32_t nro)
    {
        myy h{};
        h.myynti_nro = nro;
        h.myynti_tapahtuma = 1;
        ASSERT_EQ(engine::fillnew(tq1db::MYY, &h, 0), 0);
    }
    // A shop that can start: company, sellers, two payment methods.
    void basic_shop()
    {
        company("Testikauppa Oy");
        seller("0", "Kassa");
        seller("1", "Maija");
        method("KÄTE", "Käteinen", 1);
        method("PANK", "Pankkikortti", 2);
    }

    // ---- running the till (databases closed first)

    void start_kit()
    {
        engine::close();
        kit::test::start_headless(25, 80, set_type_alignment);
        kit::test::throw_on_terminate();
        kit::test::set_now(TODAY, NOW);
    }

    // The exit code; -1 when tq1_main returned.
    int run_till(const char* option = nullptr)
    {
        std::vector<char*> argv;
        char prog[] = "tq1";
        argv.push_back(prog);
        std::string opt = option ? option : "";
        if (option)
            argv.push_back(opt.data());
        argv.push_back(nullptr);
        try {
            tq1_main(static_cast<int>(argv.size()) - 1, argv.data());
        } catch (const kit::test::Terminated& t) {
            // An exit through the status question leaves the rest to the
            // process's end, which a test does not reach.
            release_tq10_fm();
            release_startup_files();
            return t.code;
        }
        return -1;
    }

    // "Q=POIS" from the menu bar without closing the day; the till ends with 0.
    void quit_without_closing()
    {
        kit::test::key('Q');
        kit::test::key('e');
        EXPECT_EQ(run_till(), 0);
    }

    std::string console() const { return kit::console_transcript_all(); }

    std::string file(const char* name) const
    {
        std::string out;
        if (FILE* f = std::fopen(name, "r")) {
            char buf[512];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                out.append(buf, n);
            std::fclose(f);
        }
        return out;
    }
};

}  // namespace tilltest
