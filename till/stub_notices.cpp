// Not in use yet: replaced by the real action when it is built.
#include "till/actions.h"

int bc00_notices(kit::Menu*)
{
    return show_not_in_use("Tiedoitukset");
}

void attach_print_module() {}
