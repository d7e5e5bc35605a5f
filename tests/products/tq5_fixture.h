// A shop directory for tq5: fresh tq5db and tq7db filled through the engine,
// the program's data files from data/, the headless kit with a fixed clock,
// and tq5_main run in the process.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/siv.h"
#include "common/views.h"
#include "databases/tq5db.h"
#include "databases/tq7db.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "products/tq5.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_screen.h"

namespace tq5test {

// A test here queues keys and wait callbacks first, then calls run(), which plays them through
// tq5_main, and finally looks at what the engine stored. SetUp leaves both databases open, so
// add() and small_shop() must come before run(), which closes them. After run() the product
// database is shut, and products() and codes() need a reopen() first. The engine, the key queue
// and the environment belong to the whole process, so TearDown closes or resets them for the next
// test.
constexpr int32_t TODAY = 19960305;

// Clears the whole field before copying at most size - 1 bytes, so the text stays terminated and
// no old bytes are left behind it. With size 5, "100-001" becomes "100-". The size must be at
// least 1, as 0 would wrap in the subtraction.
inline void set_text(char* dst, size_t size, const char* src)
{
    std::memset(dst, 0, size);
    std::memcpy(dst, src, strnlen(src, size - 1));
}
// The field must be a real array: for a pointer, sizeof would give the pointer's size.
#define TQ5_SET(field, text) ::tq5test::set_text(field, sizeof(field), text)

// The specs are filled by position, and the four numbers share one type, so swapping two of them
// still compiles.
struct product_spec {
    const char* code;
    const char* ean;
    const char* name;
    const char* sort;
    int32_t ovh, alin, kh, stock;
    const char* cls = "MYYN";
};

inline std::string screen_text()
{
    std::string all;
    // The 25 rows match the height given to start_headless(); the newline keeps a search from
    // matching across two rows.
    for (int r = 0; r < 25; ++r)
        all += kit::test::row(r) + "\n";
    return all;
}

class Tq5 : public tqtest::ScratchScreen {
 protected:
    void SetUp() override
    {
        // A fatal failure inside a helper returns from that helper alone; this wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(make_dir("tq5"));
        for (const char* f : {"tq5.dlb", "tq50.hlp", "tq50.cho"}) {
            std::string cmd = std::string("cp '") + TQ_DATA_DIR + "/" + f + "' '" + dir_ + "/'";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
        }
        ASSERT_NO_FATAL_FAILURE(enter_dir());
        ::setenv("DBFPATH", dir_.c_str(), 1);
        // Printer settings of the machine running the tests would otherwise reach tq5.
        for (const char* v : {"TQ_PRN", "TQ_LPT1", "TQ_LPT2", "TQ_COM1", "TQ_COM2"})
            ::unsetenv(v);
        ASSERT_EQ(register_tq5db(), 0);
        ASSERT_EQ(register_tq7db(), 0);
        ASSERT_EQ(engine::create_database("tq5db", nullptr), 0);
        ASSERT_EQ(engine::create_database("tq7db", nullptr), 0);
        ASSERT_EQ(engine::open("tq5db;tq7db", "x"), 0);
        company_rec c{};
        c.kauppa_kdi = '0';
        TQ5_SET(c.shop_name, "Testikauppa Oy");
        // Database 1 is the second name in the open() list, tq7db; the products go to number 0,
        // tq5db.
        ASSERT_EQ(engine::fillnew(10000, &c, 1), 0);
        siv_reset();
        kit::test::start_headless(25, 80, set_type_alignment);
        // run() relies on this: a program that ends itself comes back as a Terminated exception
        // carrying its code.
        kit::test::throw_on_terminate();
        kit::test::set_now(TODAY, 101500);
    }

    void TearDown() override
    {
        engine::close();
        kit::test::stop();
        siv_reset();
        ::unsetenv("DBFPATH");
    }

    static void add(const product_spec& s)
    {
        struct tuote_rec p {};
        TQ5_SET(p.tuotekdi, s.code);
        TQ5_SET(p.EANkoodi, s.ean);
        TQ5_SET(p.nimike, s.name);
        TQ5_SET(p.LAJITTELUKDI, s.sort);
        TQ5_SET(p.yksikko, "kpl");
        TQ5_SET(p.product_group, "0100");
        p.vat_flag = 'K';
        p.OVH = s.ovh;
        p.alinMH = s.alin;
        p.KH = s.kh;
        p.varasto_kpl = s.stock;
        TQ5_SET(p.item_class, s.cls);
        ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 0), 0);
    }

    // Three coffees and a tea, in sort-code order 1001 1002 1010 2001.
    static void small_shop()
    {
        // Three sort codes begin with 100 and one with 200, so a table filled by 100 leaves 2001
        // in the database but off the screen.
        add({"1001", "6414086001020", "Kahvi Aamu Paahto 500 g", "100-001-001", 1890, 1690, 1420,
             48});
        add({"1002", "6414086001198", "Kahvi Tumma Kulta 500 g", "100-001-002", 2090, 1890, 1580,
             24});
        add({"1010", "6411280012357", "Tee Earl Grey 25 ps", "100-002-001", 1250, 1100, 820, 15});
        add({"2001", "6410000020011", "Maito 1 l", "200-001-001", 495, 450, 380, 0});
    }

    // The exit code of tq5_main; the databases are closed first.
    int run(std::vector<std::string> args = {})
    {
        engine::close();
        std::vector<std::string> all = {"tq5"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of all, which must not grow or change from here on.
        // Without arguments argv holds "tq5" and the closing null, and the count passed is 1.
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc;
        try {
            rc = tq5_main(static_cast<int>(argv.size()) - 1, argv.data());
        } catch (const kit::test::Terminated& t) {
            release_tq5_objects();
            rc = t.code;
        }
        // A key left over means that tq5 ended earlier, or asked less, than the test expected.
        EXPECT_EQ(kit::test::keys_left(), 0) << "keys left over";
        return rc;
    }

    // Reopens the product database for checks after a run.
    static void reopen()
    {
        engine::close();
        ASSERT_EQ(engine::open("tq5db", "x"), 0);
    }

    struct stored {
        struct tuote_rec rec;
        int32_t dba;
    };
    static std::vector<stored> products()
    {
        // Walks the product code index, so the result is in code order, whatever order the
        // products were added in.
        std::vector<stored> out;
        for (int16_t s = engine::keyfirst(tq5db::TUOTEKDI, 0); s == 0;
             s = engine::keynext(tq5db::TUOTEKDI, 0)) {
            stored p{};
            engine::recread(&p.rec, 0);
            engine::crget(&p.dba, 0);
            out.push_back(p);
        }
        return out;
    }
    static std::string codes()
    {
        std::string out;
        for (const stored& p : products())
            out += std::string(out.empty() ? "" : " ") + p.rec.tuotekdi;
        return out;
    }

    // The next wait: the error window's text into *out (or the message line's).
    static void note_error(std::string* out)
    {
        // The pointer is kept until the wait comes, so *out must outlive run().
        kit::test::at_wait([out] { *out = kit::error_text(); });
    }
    static void note_message(std::string* out)
    {
        kit::test::at_wait([out] { *out = kit::message_text(); });
    }
    static void golden_screen(const char* name)
    {
        kit::test::at_wait([name] { EXPECT_TRUE(tqtest::screen_matches_golden(name)); });
    }
};

}  // namespace tq5test
