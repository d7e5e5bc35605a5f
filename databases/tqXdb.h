// The report program's scratch database tqXdb ("tokadb" in the status
// texts): the payment-method sums of the cash statement being made. It is
// emptied with initfile of its two files before each statement.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dict.h"

#pragma pack(push, 2)

// One per payment method of the second and third payment slots.
struct kl {
    char kl_mtapa[5];      // method code, unique key
    char group_code[8];    // statement group, its first 8 characters (no NUL at 8)
    char method_name[27];  // at most 26 characters
    int32_t kl_amount;     // penni
    int32_t kl_count;
};

#pragma pack(pop)

static_assert(sizeof(kl) == 48);
static_assert(offsetof(kl, group_code) == 5);
static_assert(offsetof(kl, method_name) == 13);
static_assert(offsetof(kl, kl_amount) == 40);
static_assert(offsetof(kl, kl_count) == 44);

namespace tqXdb {
constexpr int16_t KL = 10001;

constexpr int32_t KL_MTAPA = 1000;    // key, unique
constexpr int32_t GROUP_CODE = 1001;  // key, duplicates
constexpr int32_t METHOD_NAME = 1002;
constexpr int32_t KL_AMOUNT = 1003;
constexpr int32_t KL_COUNT = 1004;

// Files of initfile.
constexpr int16_t TMP_FDATA = 0;
constexpr int16_t TMP_FKEY = 1;
}  // namespace tqXdb

inline constexpr engine::FieldDef tqXdb_kl_fields[] = {
    ENGINE_FIELD(tqXdb::KL_MTAPA, kl, kl_mtapa, Text, Unique),
    ENGINE_FIELD(tqXdb::GROUP_CODE, kl, group_code, Text, Duplicates),
    ENGINE_FIELD(tqXdb::METHOD_NAME, kl, method_name, Text, None),
    ENGINE_FIELD(tqXdb::KL_AMOUNT, kl, kl_amount, Int32, None),
    ENGINE_FIELD(tqXdb::KL_COUNT, kl, kl_count, Int32, None),
};
inline constexpr engine::RecordDef tqXdb_records[] = {
    ENGINE_RECORD(tqXdb::KL, "kl", kl, tqXdb_kl_fields),
};
inline constexpr int32_t tqXdb_data_items[] = {tqXdb::KL};
inline constexpr int32_t tqXdb_key_items[] = {tqXdb::KL_MTAPA, tqXdb::GROUP_CODE};
inline constexpr engine::FileDef tqXdb_files[] = {
    {tqXdb::TMP_FDATA, "tmp_fdata", engine::FileKind::Data, tqXdb_data_items},
    {tqXdb::TMP_FKEY, "tmp_fkey", engine::FileKind::Keys, tqXdb_key_items},
};
inline constexpr engine::Dictionary tqXdb_dictionary = {"tqXdb", tqXdb_records, {}, tqXdb_files};

// Registers the dictionary with the engine (once, before the first open).
int16_t register_tqXdb();
