// The Esc test between the lines of a list.
#include "common/siv_layout.h"

#include "kit/kit.h"
#include "kit/window.h"

int siv_esc_pressed()
{
    if (kit::key_waiting() == 0)
        return 0;
    int k = kit::wait_key();
    if (k == kit::K_ESC) {
        kit::message_timed("Tulostus keskeytetty käyttäjän toimesta...", 250);
        return 1;
    }
    kit::message_timed("Tulostuksen voi keskeyttää ESC-näppäimellä...", 250);
    return 0;
}
