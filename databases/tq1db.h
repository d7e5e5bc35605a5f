// The till database tq1db: cash days, posting headers and sale lines. The
// layouts are shared with the report program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dict.h"

#pragma pack(push, 2)

// The cash day.
struct mpv {
    int32_t kassapaiva;  // the cash day YYYYMMDD, unique key
    char opened_by[4];   // seller code of the opener
    int32_t opened_date;
    int32_t opened_time;  // HHMM
    int32_t first_voucher;
    int32_t opening_float;  // penni
    char closed_by[4];
    int32_t closed_date;
    int32_t closed_time;
    int32_t last_voucher;  // voucher number of the day's latest posting
    char cashier_code[4];
    char reserved[16];  // no field; kept zero so the day buffer round-trips
};

struct payment_slot {
    char method_code[6];
    int32_t amount;  // penni
};

// The header of one posting.
struct myy {
    int32_t myynti_nro;        // voucher number, unique key
    int16_t myynti_tapahtuma;  // transaction type
    int32_t cash_day;
    int32_t time_hhmm;
    int32_t manual_total;  // typed total, 0 when the line sum is the total
    char seller_code[3];
    char cashier_code[3];
    payment_slot slot[3];  // payment rows 1 to 3
    int32_t total;
    int32_t rounding;
    int32_t received;
    int32_t change_given;
    int32_t retail_sum;
    int32_t margin;
    int32_t net_total;
    int32_t paid_voucher;    // type 2: the sale the payment settles
    int32_t paid_sale_date;  // type 2: that sale's cash day
    int32_t paid_amount;     // on a sale: later payments on account
    // Reserved bytes, no dictionary field: the sales form's VAT rate at
    // posting time (types 1 and 10), so a void copy takes the same rate;
    // 0 on headers stored before the rate was kept there.
    int32_t vat_rate;
    int32_t net_margin;
    char extra_text[10];  // always empty
};

// One sale line.
struct tuo {
    char product_code[10];
    char product_name[31];
    char seller_code[3];
    // Reserved bytes, no dictionary field: the product's VAT flag at posting
    // time ('E' no VAT, 'K' VAT), 0 on lines stored before it was kept.
    char vat_flag;
    char reserved_1[17];  // zero
    int32_t myynti_nro;
    int32_t quantity;
    int32_t unit_price;
    int32_t line_total;
    int32_t retail_price;
    int32_t line_margin;
    int32_t line_vat;
    int32_t unit_cost;
    int32_t cash_day;
    int32_t eri_day;  // the cash day for "VKOT" and "VKMY" lines, else 0
    char sort_code[12];
    char item_class[5];
    char yksikko[4];
    char reserved_2[11];  // zero
};

#pragma pack(pop)

static_assert(sizeof(mpv) == 60);
static_assert(offsetof(mpv, opened_by) == 4);
static_assert(offsetof(mpv, opened_date) == 8);
static_assert(offsetof(mpv, opened_time) == 12);
static_assert(offsetof(mpv, first_voucher) == 16);
static_assert(offsetof(mpv, opening_float) == 20);
static_assert(offsetof(mpv, closed_by) == 24);
static_assert(offsetof(mpv, closed_date) == 28);
static_assert(offsetof(mpv, closed_time) == 32);
static_assert(offsetof(mpv, last_voucher) == 36);
static_assert(offsetof(mpv, cashier_code) == 40);
static_assert(offsetof(mpv, reserved) == 44);

static_assert(sizeof(payment_slot) == 10);
static_assert(sizeof(myy) == 112);
static_assert(offsetof(myy, myynti_tapahtuma) == 4);
static_assert(offsetof(myy, cash_day) == 6);
static_assert(offsetof(myy, time_hhmm) == 10);
static_assert(offsetof(myy, manual_total) == 14);
static_assert(offsetof(myy, seller_code) == 18);
static_assert(offsetof(myy, cashier_code) == 21);
static_assert(offsetof(myy, slot) == 24);
static_assert(offsetof(myy, total) == 54);
static_assert(offsetof(myy, rounding) == 58);
static_assert(offsetof(myy, received) == 62);
static_assert(offsetof(myy, change_given) == 66);
static_assert(offsetof(myy, retail_sum) == 70);
static_assert(offsetof(myy, margin) == 74);
static_assert(offsetof(myy, net_total) == 78);
static_assert(offsetof(myy, paid_voucher) == 82);
static_assert(offsetof(myy, paid_sale_date) == 86);
static_assert(offsetof(myy, paid_amount) == 90);
static_assert(offsetof(myy, vat_rate) == 94);
static_assert(offsetof(myy, net_margin) == 98);
static_assert(offsetof(myy, extra_text) == 102);

static_assert(sizeof(tuo) == 134);
static_assert(offsetof(tuo, product_name) == 10);
static_assert(offsetof(tuo, seller_code) == 41);
static_assert(offsetof(tuo, vat_flag) == 44);
static_assert(offsetof(tuo, reserved_1) == 45);
static_assert(offsetof(tuo, myynti_nro) == 62);
static_assert(offsetof(tuo, quantity) == 66);
static_assert(offsetof(tuo, unit_price) == 70);
static_assert(offsetof(tuo, line_total) == 74);
static_assert(offsetof(tuo, retail_price) == 78);
static_assert(offsetof(tuo, line_margin) == 82);
static_assert(offsetof(tuo, line_vat) == 86);
static_assert(offsetof(tuo, unit_cost) == 90);
static_assert(offsetof(tuo, cash_day) == 94);
static_assert(offsetof(tuo, eri_day) == 98);
static_assert(offsetof(tuo, sort_code) == 102);
static_assert(offsetof(tuo, item_class) == 114);
static_assert(offsetof(tuo, yksikko) == 119);
static_assert(offsetof(tuo, reserved_2) == 123);

// The till's working buffers: the day (shared with the cash-day module), the
// header and the line being posted. The audit writers read them.
extern mpv day_buffer;
extern myy sale_header_buffer;
extern tuo sale_line_buffer;

namespace tq1db {
constexpr int16_t MPV = 10000;
constexpr int16_t MYY = 10001;
constexpr int16_t TUO = 10002;

// mpv
constexpr int32_t KASSAPAIVA = 0;  // key, unique
constexpr int32_t OPENED_BY = 1;
constexpr int32_t OPENED_DATE = 2;
constexpr int32_t OPENED_TIME = 3;
constexpr int32_t FIRST_VOUCHER = 4;
constexpr int32_t OPENING_FLOAT = 5;
constexpr int32_t CLOSED_BY = 6;
constexpr int32_t CLOSED_DATE = 7;
constexpr int32_t CLOSED_TIME = 8;
constexpr int32_t LAST_VOUCHER = 9;
constexpr int32_t MPV_CASHIER_CODE = 10;

// myy
constexpr int32_t MYYNTI_NRO = 1000;  // key, unique
constexpr int32_t MYYNTI_TAPAHTUMA = 1001;
constexpr int32_t MYY_CASH_DAY = 1002;
constexpr int32_t TIME_HHMM = 1003;
constexpr int32_t MANUAL_TOTAL = 1004;
constexpr int32_t MYY_SELLER_CODE = 1005;
constexpr int32_t MYY_CASHIER_CODE = 1006;
constexpr int32_t SLOT_1_METHOD = 1007;  // slot k: method 1007 + 2k, amount 1008 + 2k
constexpr int32_t TOTAL = 1013;
constexpr int32_t ROUNDING = 1014;
constexpr int32_t RECEIVED = 1015;
constexpr int32_t CHANGE_GIVEN = 1016;
constexpr int32_t RETAIL_SUM = 1017;
constexpr int32_t MARGIN = 1018;
constexpr int32_t NET_TOTAL = 1019;
constexpr int32_t PAID_VOUCHER = 1020;
constexpr int32_t PAID_SALE_DATE = 1021;
constexpr int32_t PAID_AMOUNT = 1022;
constexpr int32_t NET_MARGIN = 1023;
constexpr int32_t EXTRA_TEXT = 1024;

// tuo
constexpr int32_t PRODUCT_CODE = 2000;
constexpr int32_t PRODUCT_NAME = 2001;
constexpr int32_t TUO_SELLER_CODE = 2002;
constexpr int32_t TUO_MYYNTI_NRO = 2003;
constexpr int32_t QUANTITY = 2004;
constexpr int32_t UNIT_PRICE = 2005;
constexpr int32_t LINE_TOTAL = 2006;
constexpr int32_t RETAIL_PRICE = 2007;
constexpr int32_t LINE_MARGIN = 2008;
constexpr int32_t LINE_VAT = 2009;
constexpr int32_t UNIT_COST = 2010;
constexpr int32_t TUO_CASH_DAY = 2011;
constexpr int32_t ERI_DAY = 2012;
constexpr int32_t SORT_CODE = 2013;
constexpr int32_t TUO_ITEM_CLASS = 2014;
constexpr int32_t TUO_YKSIKKO = 2015;

// Transaction types (myynti_tapahtuma).
constexpr int16_t T_SALE = 1;
constexpr int16_t T_PAYMENT = 2;
constexpr int16_t T_CANCELLATION = 3;
constexpr int16_t T_CASH_IN = 4;
constexpr int16_t T_CASH_OUT = 5;
constexpr int16_t T_VOID_COPY = 10;
constexpr int16_t T_VOIDED = 11;

// Sets; "system" owns the first two.
constexpr int16_t SYS_PVM_2 = 20001;  // the open day
constexpr int16_t SYS_PVM_3 = 20002;  // the closed days
constexpr int16_t PVM_MYY = 20003;    // day -> headers
constexpr int16_t PVM_TUO = 20004;    // day -> lines, by seller and product
constexpr int16_t PVM_ERI = 20005;    // day -> "VKOT"/"VKMY" lines
constexpr int16_t MYY_TUO = 20006;    // header -> its lines

// Database numbers in the till's open list "tq1db;tq5db;tq7db".
constexpr int16_t DB_KASSA = 0;
constexpr int16_t DB_VARASTO = 1;
constexpr int16_t DB_PARAM = 2;
}  // namespace tq1db

// The engine's dictionary. The reserved bytes are no fields.
inline constexpr engine::FieldDef tq1db_mpv_fields[] = {
    ENGINE_FIELD(tq1db::KASSAPAIVA, mpv, kassapaiva, Int32, Unique),
    ENGINE_FIELD(tq1db::OPENED_BY, mpv, opened_by, Text, None),
    ENGINE_FIELD(tq1db::OPENED_DATE, mpv, opened_date, Int32, None),
    ENGINE_FIELD(tq1db::OPENED_TIME, mpv, opened_time, Int32, None),
    ENGINE_FIELD(tq1db::FIRST_VOUCHER, mpv, first_voucher, Int32, None),
    ENGINE_FIELD(tq1db::OPENING_FLOAT, mpv, opening_float, Int32, None),
    ENGINE_FIELD(tq1db::CLOSED_BY, mpv, closed_by, Text, None),
    ENGINE_FIELD(tq1db::CLOSED_DATE, mpv, closed_date, Int32, None),
    ENGINE_FIELD(tq1db::CLOSED_TIME, mpv, closed_time, Int32, None),
    ENGINE_FIELD(tq1db::LAST_VOUCHER, mpv, last_voucher, Int32, None),
    ENGINE_FIELD(tq1db::MPV_CASHIER_CODE, mpv, cashier_code, Text, None),
};
inline constexpr engine::FieldDef tq1db_myy_fields[] = {
    ENGINE_FIELD(tq1db::MYYNTI_NRO, myy, myynti_nro, Int32, Unique),
    ENGINE_FIELD(tq1db::MYYNTI_TAPAHTUMA, myy, myynti_tapahtuma, Int16, None),
    ENGINE_FIELD(tq1db::MYY_CASH_DAY, myy, cash_day, Int32, None),
    ENGINE_FIELD(tq1db::TIME_HHMM, myy, time_hhmm, Int32, None),
    ENGINE_FIELD(tq1db::MANUAL_TOTAL, myy, manual_total, Int32, None),
    ENGINE_FIELD(tq1db::MYY_SELLER_CODE, myy, seller_code, Text, None),
    ENGINE_FIELD(tq1db::MYY_CASHIER_CODE, myy, cashier_code, Text, None),
    ENGINE_FIELD_N(1007, "slot[0].method_code", myy, slot[0].method_code, Text, None),
    ENGINE_FIELD_N(1008, "slot[0].amount", myy, slot[0].amount, Int32, None),
    ENGINE_FIELD_N(1009, "slot[1].method_code", myy, slot[1].method_code, Text, None),
    ENGINE_FIELD_N(1010, "slot[1].amount", myy, slot[1].amount, Int32, None),
    ENGINE_FIELD_N(1011, "slot[2].method_code", myy, slot[2].method_code, Text, None),
    ENGINE_FIELD_N(1012, "slot[2].amount", myy, slot[2].amount, Int32, None),
    ENGINE_FIELD(tq1db::TOTAL, myy, total, Int32, None),
    ENGINE_FIELD(tq1db::ROUNDING, myy, rounding, Int32, None),
    ENGINE_FIELD(tq1db::RECEIVED, myy, received, Int32, None),
    ENGINE_FIELD(tq1db::CHANGE_GIVEN, myy, change_given, Int32, None),
    ENGINE_FIELD(tq1db::RETAIL_SUM, myy, retail_sum, Int32, None),
    ENGINE_FIELD(tq1db::MARGIN, myy, margin, Int32, None),
    ENGINE_FIELD(tq1db::NET_TOTAL, myy, net_total, Int32, None),
    ENGINE_FIELD(tq1db::PAID_VOUCHER, myy, paid_voucher, Int32, None),
    ENGINE_FIELD(tq1db::PAID_SALE_DATE, myy, paid_sale_date, Int32, None),
    ENGINE_FIELD(tq1db::PAID_AMOUNT, myy, paid_amount, Int32, None),
    ENGINE_FIELD(tq1db::NET_MARGIN, myy, net_margin, Int32, None),
    ENGINE_FIELD(tq1db::EXTRA_TEXT, myy, extra_text, Text, None),
};
inline constexpr engine::FieldDef tq1db_tuo_fields[] = {
    ENGINE_FIELD(tq1db::PRODUCT_CODE, tuo, product_code, Text, None),
    ENGINE_FIELD(tq1db::PRODUCT_NAME, tuo, product_name, Text, None),
    ENGINE_FIELD(tq1db::TUO_SELLER_CODE, tuo, seller_code, Text, None),
    ENGINE_FIELD(tq1db::TUO_MYYNTI_NRO, tuo, myynti_nro, Int32, None),
    ENGINE_FIELD(tq1db::QUANTITY, tuo, quantity, Int32, None),
    ENGINE_FIELD(tq1db::UNIT_PRICE, tuo, unit_price, Int32, None),
    ENGINE_FIELD(tq1db::LINE_TOTAL, tuo, line_total, Int32, None),
    ENGINE_FIELD(tq1db::RETAIL_PRICE, tuo, retail_price, Int32, None),
    ENGINE_FIELD(tq1db::LINE_MARGIN, tuo, line_margin, Int32, None),
    ENGINE_FIELD(tq1db::LINE_VAT, tuo, line_vat, Int32, None),
    ENGINE_FIELD(tq1db::UNIT_COST, tuo, unit_cost, Int32, None),
    ENGINE_FIELD(tq1db::TUO_CASH_DAY, tuo, cash_day, Int32, None),
    ENGINE_FIELD(tq1db::ERI_DAY, tuo, eri_day, Int32, None),
    ENGINE_FIELD(tq1db::SORT_CODE, tuo, sort_code, Text, None),
    ENGINE_FIELD(tq1db::TUO_ITEM_CLASS, tuo, item_class, Text, None),
    ENGINE_FIELD(tq1db::TUO_YKSIKKO, tuo, yksikko, Text, None),
};
inline constexpr engine::RecordDef tq1db_records[] = {
    ENGINE_RECORD(tq1db::MPV, "mpv", mpv, tq1db_mpv_fields),
    ENGINE_RECORD(tq1db::MYY, "myy", myy, tq1db_myy_fields),
    ENGINE_RECORD(tq1db::TUO, "tuo", tuo, tq1db_tuo_fields),
};
inline constexpr int32_t tq1db_mpv_only[] = {tq1db::MPV};
inline constexpr int32_t tq1db_myy_only[] = {tq1db::MYY};
inline constexpr int32_t tq1db_tuo_only[] = {tq1db::TUO};
// The seller summary needs each seller's lines of the day together.
inline constexpr int32_t tq1db_pvm_tuo_order[] = {tq1db::TUO_SELLER_CODE, tq1db::PRODUCT_CODE};
inline constexpr engine::SetDef tq1db_sets[] = {
    {tq1db::SYS_PVM_2, "sys_pvm_2", engine::SYSTEM, tq1db_mpv_only},
    {tq1db::SYS_PVM_3, "sys_pvm_3", engine::SYSTEM, tq1db_mpv_only},
    {tq1db::PVM_MYY, "PVM_MYY", tq1db::MPV, tq1db_myy_only},
    {tq1db::PVM_TUO, "PVM_TUO", tq1db::MPV, tq1db_tuo_only, engine::SetOrder::Sorted,
     tq1db_pvm_tuo_order},
    {tq1db::PVM_ERI, "PVM_ERI", tq1db::MPV, tq1db_tuo_only},
    {tq1db::MYY_TUO, "MYY_TUO", tq1db::MYY, tq1db_tuo_only},
};
inline constexpr engine::Dictionary tq1db_dictionary = {"tq1db", tq1db_records, tq1db_sets};

// Registers the dictionary with the engine (once, before the first open).
int16_t register_tq1db();
