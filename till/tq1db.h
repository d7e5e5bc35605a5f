// The till database tq1db: cash days, posting headers and sale lines. The
// layouts are shared with the report program.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The cash day.
struct mpv {
    int32_t kassapaiva;         // the cash day YYYYMMDD, unique key
    char opened_by[4];          // seller code of the opener
    int32_t opened_date;
    // A plain number without leading zeros: 9:05 is stored as 905.
    int32_t opened_time;        // HHMM
    int32_t first_voucher;
    int32_t opening_float;      // penni
    char closed_by[4];
    int32_t closed_date;
    int32_t closed_time;
    int32_t last_voucher;       // voucher number of the day's latest posting
    char cashier_code[4];
    // Fills bytes 44 to 59 and so brings the record to its fixed 60 bytes.
    char reserved[16];          // no field; kept zero so the day buffer round-trips
};

// The two-byte packing matters here: amount follows at offset 6 and a slot takes 10 bytes. With
// four-byte alignment amount would move to 8 and the slot would grow to 12, shifting all that
// follows the slots in myy.
struct payment_slot {
    char method_code[6];
    int32_t amount;             // penni
};

// The header of one posting.
struct myy {
    int32_t myynti_nro;         // voucher number, unique key
    // Two bytes at offset 4, so cash_day starts at 6. Without the packing it would be pushed to 8.
    int16_t myynti_tapahtuma;   // transaction type
    int32_t cash_day;
    int32_t time_hhmm;
    // load_stored_sale puts this into typed_total, where a value other than 0 takes precedence
    // over the sum of the rows in sale_sum.
    int32_t manual_total;       // typed total, 0 when the line sum is the total
    // Three bytes each, so a code has room for two characters and a terminator.
    char seller_code[3];
    char cashier_code[3];
    // load_stored_sale indexes this array up to PAYMENT_ROWS, which therefore must not exceed 3.
    payment_slot slot[3];       // payment rows 1 to 3
    int32_t total;
    // On the form this is the rounded amount less the exact one: 1234 becomes 1230 with -4, and
    // 1236 becomes 1240 with 4. load_stored_sale copies it with the sign of the total, so the two
    // stay consistent in a negated copy.
    int32_t rounding;
    int32_t received;
    int32_t change_given;
    int32_t retail_sum;
    int32_t margin;
    int32_t net_total;
    int32_t paid_voucher;       // type 2: the sale the payment settles
    int32_t paid_sale_date;     // type 2: that sale's cash day
    int32_t paid_amount;        // on a sale: later payments on account
    // Takes bytes 94 to 97 but has no field number: PAID_AMOUNT is 1022 and NET_MARGIN, on the
    // other side of it, 1023.
    int32_t reserved;           // always 0
    int32_t net_margin;
    char extra_text[10];        // always empty
};

// One sale line.
struct tuo {
    // The three texts take 10, 31 and 3 bytes and end at 44. Changing one of their lengths moves
    // the numbers behind them.
    char product_code[10];
    char product_name[31];
    char seller_code[3];
    char reserved_1[18];        // zero
    // Repeats the header's number in the line. load_stored_sale does not search by it but follows
    // the set MYY_TUO.
    int32_t myynti_nro;
    int32_t quantity;
    int32_t unit_price;
    int32_t line_total;
    int32_t retail_price;
    int32_t line_margin;
    int32_t line_vat;
    int32_t unit_cost;
    int32_t cash_day;
    int32_t eri_day;            // the cash day for "VKOT" and "VKMY" lines, else 0
    char sort_code[12];
    char item_class[5];
    char yksikko[4];
    // Eleven bytes from 123 give an even 134, so the two-byte packing adds no padding at the end.
    char reserved_2[11];        // zero
};

#pragma pack(pop)

// These checks stop the build when a member is added, resized or moved. The layouts are shared
// with another program, so a shift that went unnoticed would make the two read different bytes for
// the same field.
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
// Three slots of 10 bytes from offset 24 end at 54, where total must start.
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
static_assert(offsetof(myy, reserved) == 94);
static_assert(offsetof(myy, net_margin) == 98);
static_assert(offsetof(myy, extra_text) == 102);

static_assert(sizeof(tuo) == 134);
static_assert(offsetof(tuo, product_name) == 10);
static_assert(offsetof(tuo, seller_code) == 41);
static_assert(offsetof(tuo, reserved_1) == 44);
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
// One buffer serves several users: load_stored_sale overwrites it with the header it reads, and
// save_voucher_number writes the myynti_nro it finds here. Loading another sale before the number
// is saved would therefore change what goes into the file.
extern myy sale_header_buffer;
// Holds one line at a time. After load_stored_sale it contains the last line read, or its earlier
// content when the sale had no lines.
extern tuo sale_line_buffer;

namespace tq1db {
// Record numbers lie apart from the field numbers, which start at 0, 1000 and 2000 for the three
// records. The set definitions use them to name owner and member.
constexpr int16_t MPV = 10000;
constexpr int16_t MYY = 10001;
constexpr int16_t TUO = 10002;

// mpv
constexpr int32_t KASSAPAIVA = 0;         // key, unique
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
constexpr int32_t MYYNTI_NRO = 1000;      // key, unique
constexpr int32_t MYYNTI_TAPAHTUMA = 1001;

// Transaction types (myynti_tapahtuma).
constexpr int16_t T_SALE = 1;
// Showing a stored posting is limited to T_SALE; with sign -1 load_stored_sale takes a header of
// whatever type, so its caller has to check the type.
constexpr int16_t T_PAYMENT = 2;
constexpr int16_t T_CANCELLATION = 3;
constexpr int16_t T_CASH_IN = 4;
constexpr int16_t T_CASH_OUT = 5;
constexpr int16_t T_VOID_COPY = 10;
constexpr int16_t T_VOIDED = 11;

// Sets; "system" owns the first two.
constexpr int16_t SYS_PVM_2 = 20001;      // the open day
// find_open_day looks only at SYS_PVM_2, so a day that is a member of this set alone does not
// count as open.
constexpr int16_t SYS_PVM_3 = 20002;      // the closed days
// set_open_day_current makes the open day the owner of this set and the next two. Until it has
// run, they have no owner set by start-up.
constexpr int16_t PVM_MYY = 20003;        // day -> headers
constexpr int16_t PVM_TUO = 20004;        // day -> lines, by seller and product
constexpr int16_t PVM_ERI = 20005;        // day -> "VKOT"/"VKMY" lines
// The owner is the header load_stored_sale made current; findfm and findnm then step through its
// lines.
constexpr int16_t MYY_TUO = 20006;        // header -> its lines

// Database numbers in the till's open list "tq1db;tq5db;tq7db".
constexpr int16_t DB_KASSA = 0;
// The numbers are positions in the open list, so reordering the names there without changing these
// would send calls to the wrong database.
constexpr int16_t DB_VARASTO = 1;
constexpr int16_t DB_PARAM = 2;
}  // namespace tq1db
