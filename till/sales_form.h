// The sales form tq10_fm: its data buffer, loading, clearing, the voucher
// proposal and the sale action.
#pragma once
#include <cstdint>

#include "kit/layout.h"

namespace kit {
struct Form;
struct Field;
}  // namespace kit

#pragma pack(push, 2)

// What a row's lookup copied from the product record.
struct product_extract {
    int32_t changed;  // 1 once the row was edited; nothing reads it
    int32_t dba;      // the product's address in tq5db, 0 when unknown
    char tuotekdi[10];
    char LAJITTELUKDI[12];
    char yksikko[4];
    char product_group[5];
    char vat_flag;   // 'E' no VAT
    int32_t OVH;     // retail price, penni
    int32_t alinMH;  // lowest price, penni
    int32_t KH;      // average cost, penni
    char item_class[5];
};

// One row of myynti_sr; the first five members are its columns.
struct sale_row {
    char code[14];  // product code or EAN code; '\' begins a free line
    char name[32];
    int32_t quantity;
    int32_t unit_price;  // penni
    int32_t line_total;  // penni
    product_extract extract;
};

// One row of maksutavat_sr.
struct payment_row {
    char method[6];
    int32_t amount;  // penni
};

#pragma pack(pop)

static_assert(sizeof(product_extract) == 58);
static_assert(sizeof(sale_row) == 116);
static_assert(sizeof(payment_row) == 10);

constexpr int SALE_ROWS = 10;
constexpr int PAYMENT_ROWS = 3;

// Columns of myynti_sr and maksutavat_sr.
enum { COL_CODE, COL_NAME, COL_QUANTITY, COL_PRICE, COL_LINE_TOTAL };
enum { COL_METHOD, COL_AMOUNT };

struct sale_form_data {
    char seller_code[2];
    char seller_name[31];
    char cashier_code[2];
    char cashier_name[31];
    int32_t typed_total;  // yhteishinta; 0 = the rows' sum is the total
    sale_row rows[SALE_ROWS];
    payment_row payments[PAYMENT_ROWS];
    int32_t rounding;    // ero_mk
    int32_t total;       // yhteensa_mk
    int32_t received;    // saatu_mk
    int32_t change;      // takaisin_mk
    char date_text[12];  // the open day, DD.MM.YYYY
    int32_t voucher;     // number the next posting gets
    int32_t vat_rate;    // hundredths of a percent
};

TQ_LAYOUT(product_extract, TQ_LONG(changed), TQ_LONG(dba), TQ_TEXT(tuotekdi), TQ_TEXT(LAJITTELUKDI),
          TQ_TEXT(yksikko), TQ_TEXT(product_group), TQ_CHAR(vat_flag), TQ_LONG(OVH),
          TQ_LONG(alinMH), TQ_LONG(KH), TQ_TEXT(item_class));
TQ_LAYOUT(sale_row, TQ_TEXT(code), TQ_TEXT(name), TQ_LONG(quantity), TQ_LONG(unit_price),
          TQ_LONG(line_total));
TQ_LAYOUT(payment_row, TQ_TEXT(method), TQ_LONG(amount));
TQ_LAYOUT(sale_form_data, TQ_TEXT(seller_code), TQ_TEXT(seller_name), TQ_TEXT(cashier_code),
          TQ_TEXT(cashier_name), TQ_LONG(typed_total), TQ_ROWS(rows, sale_row),
          TQ_ROWS(payments, payment_row), TQ_LONG(rounding), TQ_LONG(total), TQ_LONG(received),
          TQ_LONG(change), TQ_TEXT(date_text), TQ_LONG(voucher), TQ_LONG(vat_rate));

extern sale_form_data sale_form;
// The loaded sales form (nullptr before init_tq10_fm).
extern kit::Form* tq10_fm;
// The till's current operation: 1 sale, 2 payment on account, 5 cash,
// 8 reprint, 10 void; posted as the header's myynti_tapahtuma.
extern int16_t operation_mode;
// The payment rows of the payment form tq11_fm, set by that form.
extern kit::Field* payment_form_region;

// Loads tq10_fm from "tq1.dlb" once. 1 loaded, 0 not (after the message).
int init_tq10_fm();
// Releases the form (the exit action).
void release_tq10_fm();

int clear_tq10_fm(kit::Form* form, sale_form_data* data);
int clear_sale_rows(int first_row, int count);
// Empties the row with its extract and puts it in the empty-row state (name
// open, quantity and unit price skipped); the shown rounding difference is
// reset.
void clear_sale_row(int row);
// Shows or blanks the zeros of a row's quantity, price and line total.
void show_row_zeros(kit::Field* region, int row, bool show);
int set_default_payments(payment_row* first, kit::Field* region);

// The voucher proposal: the largest of voucher, the open day's first voucher,
// its last voucher + 1 and the highest stored header number + 1; date_text
// gets the open day. Without an open day the program ends (exit code 1).
int check_open_day(int32_t* voucher, char* date_text);

// Fills the form from the header that is the current record of tq1db (made
// owner of its lines and current_sale_address): sign +1 for showing it
// (only a sale, type 1; else 0 and the form unchanged), -1 as the negated
// copy a void posts. Each row takes back the VAT flag its line was posted
// with and the form the header's VAT rate, so the copy negates every figure.
// Rows after the tenth line are not loaded. 1 loaded.
int load_stored_sale(int sign);
// Draws the sales form from sale_form without running it. Result 0.
int show_sales_form();

// The payment rows of the form being processed (tq11_fm's while it runs).
kit::Field* GetMtapaSRPTR();
kit::Field* get_sales_rows_region();

// Form-level handlers of tq10_fm.
int BF_tq10_fm(kit::Form* form);
int EF_tq10_fm(kit::Form* form);
int VAL_tq10_fm(char* text, kit::Field* field, kit::Form* form);
