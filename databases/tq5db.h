// The product database tq5db: one record per product. The layout is shared
// with the till, which reads products and lowers their stock counts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dict.h"

#pragma pack(push, 2)

struct tuote_rec {
    char tuotekdi[10];      // product code, up to 9 characters
    char EANkoodi[14];      // EAN code, 13 digits
    char nimike[31];        // product name, up to 30 characters
    char LAJITTELUKDI[12];  // sort code "999-999-999", dashes stored
    char yksikko[4];        // unit text
    char product_group[5];
    char vat_flag;        // 'K' liable to VAT, 'E' free of VAT
    char reserved_1;      // alignment, zero
    int32_t OVH;          // recommended retail price, penni
    int32_t alinMH;       // lowest selling price, penni
    int32_t KH;           // average cost price, penni
    int32_t varasto_kpl;  // stock count, may go negative
    char item_class[5];
    char spare_text[9];    // always empty
    int32_t changed_date;  // YYYYMMDD of the last write by the register
    int16_t changed_time;  // HHMM of the last write by the register
    char reserved_2[2];    // alignment, zero
};

#pragma pack(pop)

static_assert(sizeof(tuote_rec) == 116);
static_assert(offsetof(tuote_rec, EANkoodi) == 10);
static_assert(offsetof(tuote_rec, nimike) == 24);
static_assert(offsetof(tuote_rec, LAJITTELUKDI) == 55);
static_assert(offsetof(tuote_rec, yksikko) == 67);
static_assert(offsetof(tuote_rec, product_group) == 71);
static_assert(offsetof(tuote_rec, vat_flag) == 76);
static_assert(offsetof(tuote_rec, OVH) == 78);
static_assert(offsetof(tuote_rec, alinMH) == 82);
static_assert(offsetof(tuote_rec, KH) == 86);
static_assert(offsetof(tuote_rec, varasto_kpl) == 90);
static_assert(offsetof(tuote_rec, item_class) == 94);
static_assert(offsetof(tuote_rec, spare_text) == 99);
static_assert(offsetof(tuote_rec, changed_date) == 108);
static_assert(offsetof(tuote_rec, changed_time) == 112);
static_assert(offsetof(tuote_rec, reserved_2) == 114);

namespace tq5db {
constexpr int16_t TUOTE_REC = 10000;

constexpr int32_t TUOTEKDI = 0;      // key, unique
constexpr int32_t EANKOODI = 1;      // key, unique, none for an empty one
constexpr int32_t NIMIKE = 2;        // key, duplicates allowed
constexpr int32_t LAJITTELUKDI = 3;  // key, duplicates allowed
constexpr int32_t YKSIKKO = 4;
constexpr int32_t PRODUCT_GROUP = 5;
constexpr int32_t VAT_FLAG = 6;
constexpr int32_t OVH = 7;
constexpr int32_t ALINMH = 8;
constexpr int32_t KH = 9;
constexpr int32_t VARASTO_KPL = 10;
constexpr int32_t ITEM_CLASS = 11;
constexpr int32_t SPARE_TEXT = 12;
constexpr int32_t CHANGED_DATE = 13;
constexpr int32_t CHANGED_TIME = 14;

constexpr int16_t TUOTE_TMYYNTI = 20000;  // owned by tuote_rec, no members
constexpr int16_t TUOTE_TLISA = 20001;    // owned by tuote_rec, no members
}  // namespace tq5db

// The engine's dictionary. The till finds a product by code, else by EAN
// code, so both are unique; a product without an EAN code (loose goods, the
// shop's own products) is not in that key, so any number may be without one.
// Names and sort codes may repeat (equal values in insertion order).
inline constexpr engine::FieldDef tq5db_tuote_fields[] = {
    ENGINE_FIELD(tq5db::TUOTEKDI, tuote_rec, tuotekdi, Text, Unique),
    ENGINE_FIELD(tq5db::EANKOODI, tuote_rec, EANkoodi, Text, UniqueNonEmpty),
    ENGINE_FIELD(tq5db::NIMIKE, tuote_rec, nimike, Text, Duplicates),
    ENGINE_FIELD(tq5db::LAJITTELUKDI, tuote_rec, LAJITTELUKDI, Text, Duplicates),
    ENGINE_FIELD(tq5db::YKSIKKO, tuote_rec, yksikko, Text, None),
    ENGINE_FIELD(tq5db::PRODUCT_GROUP, tuote_rec, product_group, Text, None),
    ENGINE_FIELD(tq5db::VAT_FLAG, tuote_rec, vat_flag, Char, None),
    ENGINE_FIELD(tq5db::OVH, tuote_rec, OVH, Int32, None),
    ENGINE_FIELD(tq5db::ALINMH, tuote_rec, alinMH, Int32, None),
    ENGINE_FIELD(tq5db::KH, tuote_rec, KH, Int32, None),
    ENGINE_FIELD(tq5db::VARASTO_KPL, tuote_rec, varasto_kpl, Int32, None),
    ENGINE_FIELD(tq5db::ITEM_CLASS, tuote_rec, item_class, Text, None),
    ENGINE_FIELD(tq5db::SPARE_TEXT, tuote_rec, spare_text, Text, None),
    ENGINE_FIELD(tq5db::CHANGED_DATE, tuote_rec, changed_date, Int32, None),
    ENGINE_FIELD(tq5db::CHANGED_TIME, tuote_rec, changed_time, Int16, None),
};
inline constexpr engine::RecordDef tq5db_records[] = {
    ENGINE_RECORD(tq5db::TUOTE_REC, "tuote_rec", tuote_rec, tq5db_tuote_fields),
};
inline constexpr engine::SetDef tq5db_sets[] = {
    {tq5db::TUOTE_TMYYNTI, "TUOTE_TMYYNTI", tq5db::TUOTE_REC, {}},
    {tq5db::TUOTE_TLISA, "TUOTE_TLISA", tq5db::TUOTE_REC, {}},
};
inline constexpr engine::Dictionary tq5db_dictionary = {"tq5db", tq5db_records, tq5db_sets};

// Registers the dictionary with the engine (once, before the first open).
int16_t register_tq5db();
