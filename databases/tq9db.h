// The report database tq9db: the cumulative cash record of each cash day and
// the seller totals of each day. Only the report program writes it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dict.h"

#pragma pack(push, 2)

// One per cash day: the figures of the day's cash statement. Amounts in
// penni, counts as numbers.
struct KumKassaLask {
    int32_t kum_kl_key;  // the cash day YYYYMMDD, unique key
    int32_t first_voucher;
    int32_t last_voucher;
    int32_t voucher_count;
    int32_t kateinen_mk;
    int32_t kateinen_kpl;
    int32_t pankkiin_mk;
    int32_t pankkiin_kpl;
    int32_t opening_float;
    int32_t kateisvarat_mk;
    int32_t luotto_mk;
    int32_t luotto_kpl;
    int32_t myynti_mk;
    int32_t otot_mk;
    int32_t otot_kpl;
    int32_t suoritukset_mk;
    int32_t suoritukset_kpl;
    int32_t vk_ostot_mk;
    int32_t vk_ostot_kpl;
    int32_t vk_myynti_mk;
    int32_t vk_myynti_kpl;
    int32_t lahjak_myynti_mk;
    int32_t lahjak_myynti_kpl;
    int32_t kortti_mk;
    int32_t lahjak_maksut_mk;
    int32_t kateinen_shekit_mk;
    int32_t netto_myy_mk;
    int32_t netto_myy_kpl;
    int32_t alv_mk;
    int32_t alv_kpl;
    // Payments of the statement groups "02990" and "03990", which no other
    // figure holds; the balance check counts them with the money.
    int32_t special_groups_mk;
    char reserved[20];  // no field; zero
};

// One per seller code and cash day; "99" holds all sellers of the day.
struct seller_total_rec {
    int32_t total_date;   // the cash day YYYYMMDD, key with duplicates
    char seller_code[4];  // NUL-terminated
    int32_t unused_2;     // stored as 0; summed by the cumulative report
    int32_t total;        // penni, with VAT
    int32_t margin;
    int32_t net_total;  // without VAT
    int32_t net_margin;
    int32_t unused_7;  // stored as 0, summed like the others
    int32_t unused_8;
    int32_t unused_9;
};

#pragma pack(pop)

static_assert(sizeof(KumKassaLask) == 144);
static_assert(offsetof(KumKassaLask, alv_kpl) == 116);
static_assert(offsetof(KumKassaLask, special_groups_mk) == 120);
static_assert(offsetof(KumKassaLask, reserved) == 124);
static_assert(sizeof(seller_total_rec) == 40);
static_assert(offsetof(seller_total_rec, seller_code) == 4);
static_assert(offsetof(seller_total_rec, total) == 12);
static_assert(offsetof(seller_total_rec, net_margin) == 24);

namespace tq9db {
constexpr int16_t KUMKASSALASK = 10000;
constexpr int16_t SELLER_TOTAL_REC = 10002;

// KumKassaLask: field k is the k-th int32 of the record.
constexpr int32_t KUM_KL_KEY = 0;  // key, unique

// seller_total_rec
constexpr int32_t TOTAL_DATE = 2000;  // key, duplicates
constexpr int32_t ST_SELLER_CODE = 2001;
constexpr int32_t ST_TOTAL = 2003;
constexpr int32_t ST_MARGIN = 2004;
constexpr int32_t ST_NET_TOTAL = 2005;
constexpr int32_t ST_NET_MARGIN = 2006;
constexpr int32_t SELLER_DAY = 2010;  // compound key (seller_code, total_date), unique
}  // namespace tq9db

#define TQ9DB_KUM(n, member) ENGINE_FIELD(n, KumKassaLask, member, Int32, None)
inline constexpr engine::FieldDef tq9db_kum_fields[] = {
    ENGINE_FIELD(tq9db::KUM_KL_KEY, KumKassaLask, kum_kl_key, Int32, Unique),
    TQ9DB_KUM(1, first_voucher),
    TQ9DB_KUM(2, last_voucher),
    TQ9DB_KUM(3, voucher_count),
    TQ9DB_KUM(4, kateinen_mk),
    TQ9DB_KUM(5, kateinen_kpl),
    TQ9DB_KUM(6, pankkiin_mk),
    TQ9DB_KUM(7, pankkiin_kpl),
    TQ9DB_KUM(8, opening_float),
    TQ9DB_KUM(9, kateisvarat_mk),
    TQ9DB_KUM(10, luotto_mk),
    TQ9DB_KUM(11, luotto_kpl),
    TQ9DB_KUM(12, myynti_mk),
    TQ9DB_KUM(13, otot_mk),
    TQ9DB_KUM(14, otot_kpl),
    TQ9DB_KUM(15, suoritukset_mk),
    TQ9DB_KUM(16, suoritukset_kpl),
    TQ9DB_KUM(17, vk_ostot_mk),
    TQ9DB_KUM(18, vk_ostot_kpl),
    TQ9DB_KUM(19, vk_myynti_mk),
    TQ9DB_KUM(20, vk_myynti_kpl),
    TQ9DB_KUM(21, lahjak_myynti_mk),
    TQ9DB_KUM(22, lahjak_myynti_kpl),
    TQ9DB_KUM(23, kortti_mk),
    TQ9DB_KUM(24, lahjak_maksut_mk),
    TQ9DB_KUM(25, kateinen_shekit_mk),
    TQ9DB_KUM(26, netto_myy_mk),
    TQ9DB_KUM(27, netto_myy_kpl),
    TQ9DB_KUM(28, alv_mk),
    TQ9DB_KUM(29, alv_kpl),
    TQ9DB_KUM(30, special_groups_mk),
};
#undef TQ9DB_KUM
inline constexpr engine::FieldDef tq9db_seller_total_fields[] = {
    ENGINE_FIELD(tq9db::TOTAL_DATE, seller_total_rec, total_date, Int32, Duplicates),
    ENGINE_FIELD(tq9db::ST_SELLER_CODE, seller_total_rec, seller_code, Text, None),
    ENGINE_FIELD(2002, seller_total_rec, unused_2, Int32, None),
    ENGINE_FIELD(tq9db::ST_TOTAL, seller_total_rec, total, Int32, None),
    ENGINE_FIELD(tq9db::ST_MARGIN, seller_total_rec, margin, Int32, None),
    ENGINE_FIELD(tq9db::ST_NET_TOTAL, seller_total_rec, net_total, Int32, None),
    ENGINE_FIELD(tq9db::ST_NET_MARGIN, seller_total_rec, net_margin, Int32, None),
    ENGINE_FIELD(2007, seller_total_rec, unused_7, Int32, None),
    ENGINE_FIELD(2008, seller_total_rec, unused_8, Int32, None),
    ENGINE_FIELD(2009, seller_total_rec, unused_9, Int32, None),
};
inline constexpr int32_t tq9db_seller_day_parts[] = {tq9db::ST_SELLER_CODE, tq9db::TOTAL_DATE};
inline constexpr engine::CompoundKeyDef tq9db_seller_total_keys[] = {
    {tq9db::SELLER_DAY, "seller_day", tq9db_seller_day_parts, engine::KeyKind::Unique},
};
inline constexpr engine::RecordDef tq9db_records[] = {
    ENGINE_RECORD(tq9db::KUMKASSALASK, "KumKassaLask", KumKassaLask, tq9db_kum_fields),
    ENGINE_RECORD_K(tq9db::SELLER_TOTAL_REC, "seller_total_rec", seller_total_rec,
                    tq9db_seller_total_fields, tq9db_seller_total_keys),
};
inline constexpr engine::Dictionary tq9db_dictionary = {"tq9db", tq9db_records};

// Registers the dictionary with the engine (once, before the first open).
int16_t register_tq9db();
