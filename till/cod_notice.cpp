// The cash-on-delivery form is not printed by this till: a sale paid with a
// "PENN" slot is told so after its documents.
#include "kit/window.h"
#include "till/actions.h"

int cod_form_not_in_use(int32_t)
{
    kit::message_show("Ei käytössä tässä versiossa ", true);
    return 1;
}
