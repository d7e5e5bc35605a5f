// Not in use yet: replaced by the posting of the sale when it is built.
#include "kit/window.h"
#include "till/actions.h"

int store_accepted_sale()
{
    kit::message_show("Tallennus ei vielä käytössä: myyntiä ei tallennettu. Paina <enter>", true);
    return 1;
}
