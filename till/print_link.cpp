// Lends the document printing what the till has read at start-up: the
// shop's texts and defaults and the seller and payment-method lists.
#include "till/actions.h"
#include "till/print/print_state.h"
#include "till/startup.h"

void attach_print_module()
{
    print_shop_data data;
    data.shop = &shop_texts;
    data.defaults = &shop_defaults;
    data.sellers = myyjat_mfp;
    data.methods = maksutavat_mfp;
    set_print_shop_data(data);
}
