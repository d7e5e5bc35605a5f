// The sales posted from the keyboard of the headless till and read back
// through the engine: key scripts, a shop with limits on its payment methods
// and products of every item class, and readers of the stored records.
#pragma once

#include <cstdio>
#include <set>

#include "common/choice.h"
#include "databases/tosnro.h"
#include "databases/tq1db_access.h"
#include "kit/form.h"
#include "kit/memfile.h"
#include "tests/till/till_fixture.h"
#include "till/payment_rows.h"
#include "till/sale_posting.h"
#include "till/sales_form.h"
#include "till/vat.h"

namespace tilltest {

using kit::test::at_wait;
using kit::test::key;
using kit::test::type;

inline std::string cell_name()
{
    return kit::item_name(kit::form_current_cell(kit::form_current()));
}

// A key script: "@E" Enter, "@U" up, "@D" down, "@T" F10, "@S" Shift-Tab,
// "@X" Esc; any other text is typed.
inline std::vector<int> keys_of(std::initializer_list<const char*> parts)
{
    std::vector<int> out;
    for (const char* p : parts) {
        if (p[0] == '@') {
            switch (p[1]) {
            case 'E': out.push_back(kit::K_ENTER); break;
            case 'U': out.push_back(kit::K_UP); break;
            case 'D': out.push_back(kit::K_DOWN); break;
            case 'T': out.push_back(kit::K_F10); break;
            case 'S': out.push_back(kit::K_SHIFT_TAB); break;
            case 'X': out.push_back(kit::K_ESC); break;
            }
            continue;
        }
        for (const char* q = p; *q; ++q)
            out.push_back(static_cast<unsigned char>(*q));
    }
    return out;
}

inline void play(std::initializer_list<const char*> parts)
{
    for (int k : keys_of(parts))
        key(k);
}

// Q from the menu bar, and "e" (no) to closing the cash day.
inline void quit_till()
{
    play({"Q", "e"});
}

// At the next wait another record takes voucher nro, as if posted elsewhere.
inline void take_voucher_at_wait(int32_t nro, int16_t event = 0, int32_t total = 0)
{
    at_wait([nro, event, total] {
        myy other{};
        other.myynti_nro = nro;
        other.myynti_tapahtuma = event;
        other.total = total;
        ASSERT_EQ(engine::fillnew(tq1db::MYY, &other, 0), 0);
    });
}

// At the next wait the record of voucher nro goes.
inline void drop_voucher_at_wait(int32_t nro)
{
    at_wait([nro] {
        int32_t n = nro;
        ASSERT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &n, 0), 0);
        ASSERT_EQ(engine::delete_record(0), 0);
    });
}

class Posting : public Shop {
 protected:
    void SetUp() override
    {
        Shop::SetUp();
        company("Testikauppa Oy");
        seller("0", "Kassa");
        seller("1", "Maija");
        limited_method("KÄTE", 1, 0, 0, 0);
        limited_method("PANK", 2, 500, 50000, 100000);
        limited_method("LUOT", 3, 5000, 30000, 80000);
        item("1001", "6414086001020", "Kahvi", "MYYN", 'K', 1890, 1420, 48);
        item("2001", "6415000000273", "Saippua", "MYYN", 'K', 1000, 700, 10);
        item("3001", "6411000000011", "Vuokrakone", "MYY%", 'K', 10000, 2500, 5);
        item("8001", "6499999999994", "Vaihtokone", "VKOT", 'K', 0, 0, 0);
        item("9001", "6419000000165", "Postimerkki", "KULU", 'E', 280, 280, 100);
        day(TODAY, true, 1, 0);
    }

    void limited_method(const char* code, int16_t order, int32_t min, int32_t id, int32_t auth,
                        const char* kind = "")
    {
        payment_method_rec m{};
        TQ_SET(m.mtapakoodi, code);
        TQ_SET(m.method_name, code);
        TQ_SET(m.method_kind, kind);
        m.order_no = order;
        m.min_amount = min;
        m.id_limit = id;
        m.auth_limit = auth;
        ASSERT_EQ(engine::fillnew(tq7db::PAYMENT_METHOD_REC, &m, 2), 0);
    }
    void item(const char* code, const char* ean, const char* name, const char* cls, char vat,
              int32_t ovh, int32_t kh, int32_t stock)
    {
        struct tuote_rec p {};
        TQ_SET(p.tuotekdi, code);
        TQ_SET(p.EANkoodi, ean);
        TQ_SET(p.nimike, name);
        TQ_SET(p.LAJITTELUKDI, "100-001-001");
        TQ_SET(p.yksikko, "kpl");
        TQ_SET(p.item_class, cls);
        p.vat_flag = vat;
        p.OVH = ovh;
        p.alinMH = ovh;
        p.KH = kh;
        p.varasto_kpl = stock;
        ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0);
    }

    // The stored records, read after the till has ended.
    void reopen() { ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0); }
    static std::vector<myy> headers()
    {
        std::vector<myy> out;
        for (int16_t st = engine::keyfirst(tq1db::MYYNTI_NRO, 0); st == 0;
             st = engine::keynext(tq1db::MYYNTI_NRO, 0)) {
            myy h{};
            engine::recread(&h, 0);
            out.push_back(h);
        }
        return out;
    }
    // The members of a set of the record at owner (0: the open day).
    template <class R = tuo>
    static std::vector<R> members(int16_t set, int32_t owner)
    {
        std::vector<R> out;
        engine::DbAddr dba = owner;
        EXPECT_EQ(engine::crset(&dba, 0), 0);
        EXPECT_EQ(engine::setor(set, 0), 0);
        for (int16_t st = engine::findfm(set, 0); st == 0; st = engine::findnm(set, 0)) {
            R r{};
            engine::recread(&r, 0);
            out.push_back(r);
        }
        return out;
    }
    static int32_t address_of_voucher(int32_t nro)
    {
        EXPECT_EQ(engine::keyfind(tq1db::MYYNTI_NRO, &nro, 0), 0);
        engine::DbAddr dba = 0;
        engine::crget(&dba, 0);
        return dba;
    }
    static int32_t day_address()
    {
        int32_t d = TODAY;
        EXPECT_EQ(engine::keyfind(tq1db::KASSAPAIVA, &d, 0), 0);
        engine::DbAddr dba = 0;
        engine::crget(&dba, 0);
        return dba;
    }
    static mpv the_day()
    {
        int32_t d = TODAY;
        mpv out{};
        EXPECT_EQ(engine::keyfind(tq1db::KASSAPAIVA, &d, 0), 0);
        engine::recread(&out, 0);
        return out;
    }
    static int32_t stock(const char* code)
    {
        char key[10] = {};
        std::snprintf(key, sizeof key, "%s", code);
        EXPECT_EQ(engine::keyfind(tq5db::TUOTEKDI, key, 1), 0) << code;
        int32_t n = 0;
        engine::crread(tq5db::VARASTO_KPL, &n, 1);
        return n;
    }
    static int lines_in(const std::string& text)
    {
        int n = 0;
        for (char c : text)
            n += c == '\n';
        return n;
    }

    // The five-row sale of seller 1, paid 45,10 cash and 50,00 by card,
    // 50,00 handed over.
    void key_first_sale()
    {
        play({"M",       "1",  "@E",           "2001", "@E", "3",  "@E",    "@E", "6419000000165",
              "@E",      "@E", "@E",  // the EAN of 9001
              "\\lahja", "@E", "Lahjapaketti", "@E",   "1",  "@E", "12,34", "@E", "3001",
              "@E",      "@E", "@E",           "8001", "@E", "@E", "-50",   "@E"});
        at_wait([] {
            EXPECT_EQ(sale_form.total, 9510);
            EXPECT_EQ(sale_form.rounding, -4);
        });
        key(kit::K_ENTER);  // an empty code leaves the rows
        at_wait([] {
            EXPECT_EQ(cell_name(), "mtapamk");
            EXPECT_EQ(+sale_form.payments[0].amount, 9510) << "a plain cash sale by default";
            EXPECT_EQ(sale_form.received, 9510);
        });
        play({"45,10", "@E", "@E"});  // row 2 keeps PANK
        at_wait([] { EXPECT_EQ(+sale_form.payments[1].amount, 5000) << "the rest is proposed"; });
        play({"@E", "@E", "@E"});  // row 3, amount column: on to received
        at_wait([] {
            EXPECT_EQ(cell_name(), "saatu_mk");
            EXPECT_EQ(sale_form.received, 4510);
            EXPECT_EQ(sale_form.change, 0);
        });
        play({"50", "@E"});
        at_wait([] { EXPECT_EQ(sale_form.change, 490); });
        key(kit::K_F10);
    }
};

}  // namespace tilltest
