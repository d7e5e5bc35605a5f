/*
 * Shows the cashier a notice that the function named by what is not yet in use.
 */
#include <cstdio>

#include "kit/window.h"
#include "till/actions.h"

int show_not_in_use(const char* what)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s ei ole vielä käytössä tässä versiossa. Paina <enter>",
                  what);
    kit::message_show(text, true);
    return 1;
}
