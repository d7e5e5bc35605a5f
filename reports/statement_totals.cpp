// The cash statement's totals: the day's headers and lines of tq1db counted
// into the working cumulative cash record, the second and third payment
// slots summed per method into tqXdb.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/siv_layout.h"
#include "common/strings.h"
#include "common/views.h"
#include "databases/tq1db.h"
#include "databases/tqXdb.h"
#include "engine/db.h"
#include "kit/window.h"
#include "reports/statement.h"
#include "reports/tq8.h"

KumKassaLask kum_kassa;

namespace {

bool is_class(const tuo& t, const char* item_class)
{
    return std::strncmp(t.item_class, item_class, sizeof t.item_class) == 0;
}

// The day's slot payments per method code (as kl_mtapa holds it), added
// to tqXdb once per method when the walk ends, in the order the methods
// first came (methods of one group print in that order).
struct method_sum {
    std::string code;
    int64_t amount = 0;
    int64_t count = 0;
};
struct method_sums {
    std::vector<method_sum> in_order;
    std::map<std::string, size_t> index;
    method_sum& operator[](const std::string& code)
    {
        auto [it, added] = index.emplace(code, in_order.size());
        if (added)
            in_order.push_back({code});
        return in_order[it->second];
    }
};

int32_t clamped(int64_t v)
{
    int32_t out = 0;
    add_sum(out, v);
    return out;
}

// The rules of one counted header (every type but 10 and 11).
void count_header(const myy& h, method_sums& sums)
{
    KumKassaLask& k = kum_kassa;
    const int16_t type = h.myynti_tapahtuma;
    if (type == tq1db::T_CASH_IN || type == tq1db::T_CASH_OUT) {
        add_sum(k.otot_mk, h.total);
        add_sum(k.otot_kpl, 1);
        add_sum(k.kateinen_mk, h.total);
        add_sum(k.kateinen_kpl, 1);
        return;
    }
    if (type == tq1db::T_PAYMENT) {
        add_sum(k.suoritukset_mk, h.total);
        add_sum(k.suoritukset_kpl, 1);
    } else {
        add_sum(k.netto_myy_mk, h.total);
        add_sum(k.netto_myy_kpl, 1);
    }
    if (h.slot[0].amount != 0)
        add_sum(k.kateinen_kpl, 1);
    const int64_t cash = static_cast<int64_t>(h.received) - h.change_given;
    add_sum(k.kateinen_mk, cash);
    add_sum(k.kateinen_shekit_mk, cash);
    for (int i = 1; i < 3; ++i) {
        const payment_slot& s = h.slot[i];
        if (s.method_code[0] != '\0' && s.amount != 0) {
            char code[sizeof(kl::kl_mtapa)] = {};
            copy_max(code, s.method_code, sizeof code - 1);
            method_sum& m = sums[code];
            m.amount += s.amount;
            m.count += 1;
        }
    }
    // A payment on account carries no sales VAT of its own.
    if (type != tq1db::T_PAYMENT && h.total != h.net_total) {
        add_sum(k.alv_mk, static_cast<int64_t>(h.total) - h.net_total);
        add_sum(k.alv_kpl, 1);
    }
}

}  // namespace

int del_tmp()
{
    dd_tx_begin("del_tmp");
    engine::initfile(tqXdb::TMP_FDATA, TQ8_DB_TMP);
    dd_check(0, "tyhjenna_tmpdb/initfile(tmp_fdata)");
    engine::initfile(tqXdb::TMP_FKEY, TQ8_DB_TMP);
    dd_check(0, "tyhjenna_tmpdb/initfile(tmp_fkey)");
    bool committed = false;
    engine::tx_end(&committed);
    // Sums of an earlier statement must never mix with this one's.
    return committed ? 0 : -1;
}

int isrt_mtapa(const char* method, int32_t amount, int32_t count)
{
    kl r{};
    copy_max(r.kl_mtapa, method, sizeof r.kl_mtapa - 1);
    if (engine::keyfind(tqXdb::KL_MTAPA, r.kl_mtapa, TQ8_DB_TMP) == engine::DONE) {
        engine::recread(&r, TQ8_DB_TMP);
        add_sum(r.kl_amount, amount);
        add_sum(r.kl_count, count);
        engine::recwrite(&r, TQ8_DB_TMP);
        return 0;
    }
    dd_check(2, "isrt_mtapa/keyfind(kl_mtapa,tokadb)");
    chon_selitys(tq8.method_names, "*MAKSUTAVAT", r.kl_mtapa, r.method_name,
                 sizeof r.method_name - 1);
    char group[sizeof r.group_code + 1] = {};
    chon_selitys(tq8.method_groups, "*MAKSUTAVAT", r.kl_mtapa, group, sizeof r.group_code);
    std::memcpy(r.group_code, group, sizeof r.group_code);
    r.kl_amount = amount;
    r.kl_count = count;
    engine::fillnew(tqXdb::KL, &r, TQ8_DB_TMP);
    dd_check(0, "isrt_mtapa/fillnew(kl)");
    return 0;
}

int laske_kassa(int32_t day)
{
    kum_kassa = KumKassaLask{};
    if (engine::keyfind(tq1db::KASSAPAIVA, &day, TQ8_DB_KASSA) != engine::DONE)
        return 0;
    mpv d{};
    engine::recread(&d, TQ8_DB_KASSA);
    engine::setor(tq1db::PVM_MYY, TQ8_DB_KASSA);
    dd_check(0, "laske_kassa/setof(pvm_myy)");
    kum_kassa.first_voucher = d.first_voucher;
    kum_kassa.last_voucher = d.last_voucher;
    add_sum(kum_kassa.voucher_count, static_cast<int64_t>(d.last_voucher) - d.first_voucher + 1);
    kum_kassa.opening_float = d.opening_float;

    if (engine::findfm(tq1db::PVM_MYY, TQ8_DB_KASSA) != engine::DONE) {
        kit::message_timed("Kassapäivälle ei tapahtumia...", 150);
        return 0;
    }
    // The day's method sums in one transaction: a write that fails leaves
    // none of them, and the statement of the day is not made.
    method_sums sums;
    do {
        myy h{};
        engine::recread(&h, TQ8_DB_KASSA);
        if (h.myynti_tapahtuma != tq1db::T_VOID_COPY && h.myynti_tapahtuma != tq1db::T_VOIDED)
            count_header(h, sums);
    } while (engine::findnm(tq1db::PVM_MYY, TQ8_DB_KASSA) == engine::DONE);
    dd_tx_begin("laske_kassa/2");
    for (const method_sum& m : sums.in_order)
        isrt_mtapa(m.code.c_str(), clamped(m.amount), clamped(m.count));
    bool committed = false;
    engine::tx_end(&committed);
    return committed ? 0 : -1;
}

int laske_tuotteet(int32_t day)
{
    if (engine::keyfind(tq1db::KASSAPAIVA, &day, TQ8_DB_KASSA) == engine::DONE) {
        engine::setor(tq1db::PVM_TUO, TQ8_DB_KASSA);
        dd_check(0, "laske_tuotteet/setor(pvm_tuo)");
        KumKassaLask& k = kum_kassa;
        for (int16_t st = engine::findfm(tq1db::PVM_TUO, TQ8_DB_KASSA); st == engine::DONE;
             st = engine::findnm(tq1db::PVM_TUO, TQ8_DB_KASSA)) {
            tuo t{};
            engine::recread(&t, TQ8_DB_KASSA);
            if (siv_esc_pressed())
                return 1;
            // Every line must have its sale; nothing of the sale is needed
            // here, and the walk goes on by the set's own position.
            engine::findco(tq1db::MYY_TUO, TQ8_DB_KASSA);
            dd_check(0, "seuranta/findco(myy_tuo)");
            if (is_class(t, "LAHJ")) {
                add_sum(k.lahjak_myynti_mk, t.line_total);
                add_sum(k.lahjak_myynti_kpl, 1);
                add_sum(k.netto_myy_mk, -static_cast<int64_t>(t.line_total));
            } else if (is_class(t, "VKOT")) {
                add_sum(k.vk_ostot_mk, t.line_total);
                add_sum(k.vk_ostot_kpl, 1);
            } else if (is_class(t, "VKMY")) {
                add_sum(k.vk_myynti_mk, t.line_total);
                add_sum(k.vk_myynti_kpl, 1);
            }
        }
    }
    dd_check(1, "TQ083:laske_tuotteet/findfm(pvm_tuo)");
    return 0;
}

int talleta_recKumKassal(int32_t day)
{
    kum_kassa.kum_kl_key = day;
    int16_t st;
    if (engine::keyfind(tq9db::KUM_KL_KEY, &day, TQ8_DB_KUM) == engine::DONE)
        st = engine::recwrite(&kum_kassa, TQ8_DB_KUM);
    else
        st = engine::fillnew(tq9db::KUMKASSALASK, &kum_kassa, TQ8_DB_KUM);
    // A write that may be stored after all ends tq8 before the status
    // question, whose abort would leave no word of it for the next start.
    if (st != engine::DONE && engine::commit_unknown()) {
        char what[40] = "kassalaskelma ";
        long_to_date(what + std::strlen(what), day, "DD.MM.YYYY");
        dd_commit_unknown(what);
    }
    dd_check(0, "talleta_recKumKassal");
    return st == engine::DONE ? 1 : 0;
}
