/*
 * Holds the state shared by the pieces of a document, and a copy of the shop data whose pointers
 * must stay valid.
 */
#include "till/print/print_state.h"

namespace {
print_shop_data shop_data;
}

document_flag_set document_flags;
int32_t invoice_kind_total = 0;
char reference_text[REFERENCE_LEN + 1] = {};

void set_print_shop_data(const print_shop_data& data)
{
    shop_data = data;
}

const print_shop_data& print_shop()
{
    return shop_data;
}

void clear_document_state()
{
    document_flags = document_flag_set{};
    invoice_kind_total = 0;
    reference_text[0] = '\0';
}
