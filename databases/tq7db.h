// The parameter database tq7db: company data, sellers, payment methods and
// defaults. These layouts are the file format every program shares, so the
// offsets are fixed and checked below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dict.h"

#pragma pack(push, 2)

// One per shop code; the programs use shop code '0'.
struct company_rec {
    char kauppa_kdi;           // shop code, one character
    char shop_name[26];        // first document line, report titles
    char shop_name_2[26];      // second name line, printed by no program
    char shop_line_2a[26];     // address text, first on the second document line
    char shop_line_3[26];      // third document line, second giro payee line
    char shop_line_2b[26];     // address text after ", " on the second line
    char bank_account[5][31];  // bank account lines 1 to 5
    char reserved[118];        // zero bytes
};

struct myyja_r {
    char seller_code[3];  // up to 2 characters
    char seller_name[30];
    char seller_extra[25];  // empty text and zero bytes
};

struct payment_method_rec {
    char mtapakoodi[5];    // "KÄTE" cash, "PANK" bank card, ...
    char method_name[26];  // shown in lists, printed on documents
    char group_code[11];   // statement group
    char method_kind[6];   // "LASK" invoice, "LUOT" credit
    int16_t copies;        // document copies for a sale paid with it
    int32_t min_amount;    // penni, smallest amount of a payment row (0 none)
    int32_t id_limit;      // penni, above it the buyer is identified (0 none)
    int32_t auth_limit;    // penni, above it a card authorisation (0 none)
    int16_t order_no;      // list order
    char method_extra[4];  // empty text
};

// One per shop code.
struct defaults_rec {
    char kauppa_kdi;        // shop code, one character
    char pad;               // zero
    int32_t vat_rate;       // hundredths of a percent
    int32_t opening_float;  // penni
    int32_t extra_long_1;
    int32_t extra_long_2;
    char default_char[4];        // one character: code in invoice reference numbers
    int16_t delivery_list_mode;  // 1 "LÄHETYSLISTA", else "TOIMITUSLISTA"
    int16_t extra_short_1;
    int16_t extra_short_2;
    char reserved[96];   // zero bytes
    int32_t saved_date;  // YYYYMMDD of the last save
};

// A seller's sales target of one month ("99": the whole shop). No program
// writes it; the sellers' cumulative report reads it.
struct sales_target_rec {
    int32_t target_period;  // the month YYYYMM00
    char seller_code[4];    // NUL-terminated
    int32_t unused_2;       // not read
    int32_t total;          // penni, with VAT
    int32_t unused_4;       // not read
    int32_t net_total;      // without VAT
    int32_t net_margin;     // without VAT
    int32_t unused_7;       // not read
};

#pragma pack(pop)

static_assert(sizeof(company_rec) == 404);
static_assert(offsetof(company_rec, shop_name) == 1);
static_assert(offsetof(company_rec, shop_name_2) == 27);
static_assert(offsetof(company_rec, shop_line_2a) == 53);
static_assert(offsetof(company_rec, shop_line_3) == 79);
static_assert(offsetof(company_rec, shop_line_2b) == 105);
static_assert(offsetof(company_rec, bank_account) == 131);
static_assert(offsetof(company_rec, reserved) == 286);

static_assert(sizeof(myyja_r) == 58);
static_assert(offsetof(myyja_r, seller_name) == 3);
static_assert(offsetof(myyja_r, seller_extra) == 33);

static_assert(sizeof(payment_method_rec) == 68);
static_assert(offsetof(payment_method_rec, method_name) == 5);
static_assert(offsetof(payment_method_rec, group_code) == 31);
static_assert(offsetof(payment_method_rec, method_kind) == 42);
static_assert(offsetof(payment_method_rec, copies) == 48);
static_assert(offsetof(payment_method_rec, min_amount) == 50);
static_assert(offsetof(payment_method_rec, id_limit) == 54);
static_assert(offsetof(payment_method_rec, auth_limit) == 58);
static_assert(offsetof(payment_method_rec, order_no) == 62);
static_assert(offsetof(payment_method_rec, method_extra) == 64);

static_assert(sizeof(defaults_rec) == 128);
static_assert(offsetof(defaults_rec, vat_rate) == 2);
static_assert(offsetof(defaults_rec, opening_float) == 6);
static_assert(offsetof(defaults_rec, extra_long_1) == 10);
static_assert(offsetof(defaults_rec, extra_long_2) == 14);
static_assert(offsetof(defaults_rec, default_char) == 18);
static_assert(offsetof(defaults_rec, delivery_list_mode) == 22);
static_assert(offsetof(defaults_rec, extra_short_1) == 24);
static_assert(offsetof(defaults_rec, extra_short_2) == 26);
static_assert(offsetof(defaults_rec, reserved) == 28);
static_assert(offsetof(defaults_rec, saved_date) == 124);

static_assert(sizeof(sales_target_rec) == 32);
static_assert(offsetof(sales_target_rec, seller_code) == 4);
static_assert(offsetof(sales_target_rec, total) == 12);
static_assert(offsetof(sales_target_rec, net_total) == 20);
static_assert(offsetof(sales_target_rec, net_margin) == 24);

// Record types, fields (record index * 1000 + field in offset order) and keys.
namespace tq7db {
constexpr int16_t COMPANY_REC = 10000;
constexpr int16_t MYYJA_R = 10001;
constexpr int16_t PAYMENT_METHOD_REC = 10002;
constexpr int16_t DEFAULTS_REC = 10003;
constexpr int16_t SALES_TARGET_REC = 10004;

constexpr int32_t KAUPPA_KDI = 0;  // key
constexpr int32_t SHOP_NAME = 1;
constexpr int32_t SHOP_NAME_2 = 2;
constexpr int32_t SHOP_LINE_2A = 3;
constexpr int32_t SHOP_LINE_3 = 4;
constexpr int32_t SHOP_LINE_2B = 5;
constexpr int32_t BANK_ACCOUNT_1 = 6;  // 6 to 10

constexpr int32_t SELLER_CODE = 1000;  // key
constexpr int32_t SELLER_NAME = 1001;

constexpr int32_t MTAPAKOODI = 2000;  // key
constexpr int32_t METHOD_NAME = 2001;
constexpr int32_t GROUP_CODE = 2002;  // key, duplicates allowed
constexpr int32_t METHOD_KIND = 2003;
constexpr int32_t COPIES = 2004;
constexpr int32_t MIN_AMOUNT = 2005;
constexpr int32_t ID_LIMIT = 2006;
constexpr int32_t AUTH_LIMIT = 2007;
constexpr int32_t ORDER_NO = 2008;  // key, duplicates allowed

constexpr int32_t DEF_KAUPPA_KDI = 3000;  // key
constexpr int32_t VAT_RATE = 3001;
constexpr int32_t OPENING_FLOAT = 3002;
constexpr int32_t EXTRA_LONG_1 = 3003;
constexpr int32_t EXTRA_LONG_2 = 3004;
constexpr int32_t DEFAULT_CHAR = 3005;
constexpr int32_t DELIVERY_LIST_MODE = 3006;
constexpr int32_t EXTRA_SHORT_1 = 3007;
constexpr int32_t EXTRA_SHORT_2 = 3008;
constexpr int32_t SAVED_DATE = 3009;

constexpr int32_t TARGET_PERIOD = 4000;
constexpr int32_t TARGET_SELLER_CODE = 4001;
constexpr int32_t TARGET_TOTAL = 4003;
constexpr int32_t TARGET_NET_TOTAL = 4005;
constexpr int32_t TARGET_NET_MARGIN = 4006;
constexpr int32_t SELLER_MONTH = 4008;  // compound key (seller_code, target_period), unique
}  // namespace tq7db

// The engine's dictionary. One company and one defaults record per shop code
// and one seller per code: those keys are unique, the two list-order keys of
// the payment methods admit equal values.
inline constexpr engine::FieldDef tq7db_company_fields[] = {
    ENGINE_FIELD(tq7db::KAUPPA_KDI, company_rec, kauppa_kdi, Char, Unique),
    ENGINE_FIELD(tq7db::SHOP_NAME, company_rec, shop_name, Text, None),
    ENGINE_FIELD(tq7db::SHOP_NAME_2, company_rec, shop_name_2, Text, None),
    ENGINE_FIELD(tq7db::SHOP_LINE_2A, company_rec, shop_line_2a, Text, None),
    ENGINE_FIELD(tq7db::SHOP_LINE_3, company_rec, shop_line_3, Text, None),
    ENGINE_FIELD(tq7db::SHOP_LINE_2B, company_rec, shop_line_2b, Text, None),
    ENGINE_FIELD_N(tq7db::BANK_ACCOUNT_1, "bank_account[0]", company_rec, bank_account[0], Text,
                   None),
    ENGINE_FIELD_N(tq7db::BANK_ACCOUNT_1 + 1, "bank_account[1]", company_rec, bank_account[1], Text,
                   None),
    ENGINE_FIELD_N(tq7db::BANK_ACCOUNT_1 + 2, "bank_account[2]", company_rec, bank_account[2], Text,
                   None),
    ENGINE_FIELD_N(tq7db::BANK_ACCOUNT_1 + 3, "bank_account[3]", company_rec, bank_account[3], Text,
                   None),
    ENGINE_FIELD_N(tq7db::BANK_ACCOUNT_1 + 4, "bank_account[4]", company_rec, bank_account[4], Text,
                   None),
};
inline constexpr engine::FieldDef tq7db_seller_fields[] = {
    ENGINE_FIELD(tq7db::SELLER_CODE, myyja_r, seller_code, Text, Unique),
    ENGINE_FIELD(tq7db::SELLER_NAME, myyja_r, seller_name, Text, None),
};
inline constexpr engine::FieldDef tq7db_method_fields[] = {
    ENGINE_FIELD(tq7db::MTAPAKOODI, payment_method_rec, mtapakoodi, Text, Unique),
    ENGINE_FIELD(tq7db::METHOD_NAME, payment_method_rec, method_name, Text, None),
    ENGINE_FIELD(tq7db::GROUP_CODE, payment_method_rec, group_code, Text, Duplicates),
    ENGINE_FIELD(tq7db::METHOD_KIND, payment_method_rec, method_kind, Text, None),
    ENGINE_FIELD(tq7db::COPIES, payment_method_rec, copies, Int16, None),
    ENGINE_FIELD(tq7db::MIN_AMOUNT, payment_method_rec, min_amount, Int32, None),
    ENGINE_FIELD(tq7db::ID_LIMIT, payment_method_rec, id_limit, Int32, None),
    ENGINE_FIELD(tq7db::AUTH_LIMIT, payment_method_rec, auth_limit, Int32, None),
    ENGINE_FIELD(tq7db::ORDER_NO, payment_method_rec, order_no, Int16, Duplicates),
};
inline constexpr engine::FieldDef tq7db_defaults_fields[] = {
    ENGINE_FIELD(tq7db::DEF_KAUPPA_KDI, defaults_rec, kauppa_kdi, Char, Unique),
    ENGINE_FIELD(tq7db::VAT_RATE, defaults_rec, vat_rate, Int32, None),
    ENGINE_FIELD(tq7db::OPENING_FLOAT, defaults_rec, opening_float, Int32, None),
    ENGINE_FIELD(tq7db::EXTRA_LONG_1, defaults_rec, extra_long_1, Int32, None),
    ENGINE_FIELD(tq7db::EXTRA_LONG_2, defaults_rec, extra_long_2, Int32, None),
    ENGINE_FIELD(tq7db::DEFAULT_CHAR, defaults_rec, default_char, Text, None),
    ENGINE_FIELD(tq7db::DELIVERY_LIST_MODE, defaults_rec, delivery_list_mode, Int16, None),
    ENGINE_FIELD(tq7db::EXTRA_SHORT_1, defaults_rec, extra_short_1, Int16, None),
    ENGINE_FIELD(tq7db::EXTRA_SHORT_2, defaults_rec, extra_short_2, Int16, None),
    ENGINE_FIELD(tq7db::SAVED_DATE, defaults_rec, saved_date, Int32, None),
};
inline constexpr engine::FieldDef tq7db_target_fields[] = {
    ENGINE_FIELD(tq7db::TARGET_PERIOD, sales_target_rec, target_period, Int32, None),
    ENGINE_FIELD(tq7db::TARGET_SELLER_CODE, sales_target_rec, seller_code, Text, None),
    ENGINE_FIELD(4002, sales_target_rec, unused_2, Int32, None),
    ENGINE_FIELD(tq7db::TARGET_TOTAL, sales_target_rec, total, Int32, None),
    ENGINE_FIELD(4004, sales_target_rec, unused_4, Int32, None),
    ENGINE_FIELD(tq7db::TARGET_NET_TOTAL, sales_target_rec, net_total, Int32, None),
    ENGINE_FIELD(tq7db::TARGET_NET_MARGIN, sales_target_rec, net_margin, Int32, None),
    ENGINE_FIELD(4007, sales_target_rec, unused_7, Int32, None),
};
inline constexpr int32_t tq7db_seller_month_parts[] = {tq7db::TARGET_SELLER_CODE,
                                                       tq7db::TARGET_PERIOD};
inline constexpr engine::CompoundKeyDef tq7db_target_keys[] = {
    {tq7db::SELLER_MONTH, "seller_month", tq7db_seller_month_parts, engine::KeyKind::Unique},
};
inline constexpr engine::RecordDef tq7db_records[] = {
    ENGINE_RECORD(tq7db::COMPANY_REC, "company_rec", company_rec, tq7db_company_fields),
    ENGINE_RECORD(tq7db::MYYJA_R, "myyja_r", myyja_r, tq7db_seller_fields),
    ENGINE_RECORD(tq7db::PAYMENT_METHOD_REC, "payment_method_rec", payment_method_rec,
                  tq7db_method_fields),
    ENGINE_RECORD(tq7db::DEFAULTS_REC, "defaults_rec", defaults_rec, tq7db_defaults_fields),
    ENGINE_RECORD_K(tq7db::SALES_TARGET_REC, "sales_target_rec", sales_target_rec,
                    tq7db_target_fields, tq7db_target_keys),
};
inline constexpr engine::Dictionary tq7db_dictionary = {"tq7db", tq7db_records};

// Registers the dictionary with the engine (once, before the first open).
int16_t register_tq7db();
