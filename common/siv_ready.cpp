// The printer readiness check before printing.
#include "common/siv_layout.h"

#include "common/panels.h"
#include "common/printer.h"

#include <cstdio>
#include <cstring>

// Asks for the printer's status again and again until no trouble bit is set, putting each failure
// to the user, where any answer other than 'k' gives up.
int siv_printer_ready(char* name)
{
    if (name == nullptr)
        return 0;
    // Looking at 9 characters is enough to know the name is too long; a shorter name is not
    // written to.
    if (strnlen(name, 9) > 8)
        name[8] = '\0';
    for (;;) {
        // The printer the name denotes; a name with no target counts as ready.
        int st = printer_target_status(name);
        if (st < 0 || (st & PRINTER_TROUBLE) == 0)
            return 0;
        char text[80];
        // The status is compared whole, so any other mix of bits gets the general text.
        if (st == 0x30)
            std::snprintf(text, sizeof text, "Kirjoitin (%s) ei päällä tai asentamatta", name);
        else if (st == 0x08)
            std::snprintf(text, sizeof text, "Kirjoitin (%s) on OFFLINE", name);
        else if (st == 0x28)
            std::snprintf(text, sizeof text, "Kirjoitin (%s) on vailla paperia", name);
        else
            std::snprintf(text, sizeof text, "Kirjoittimella varattu/ongelmia?");
        if (kysy_KE('k', text, "", "Tahdotko jatkaa", "") != 'k')
            return -1;
    }
}
