// The store question bound to Esc and F10 of a form.
#include "common/panels.h"

#include "kit/form.h"
#include "kit/kit.h"

int form_exit_query(kit::Form* form)
{
    if (!kit::form_changed(form)) {
        kit::form_set_next_action(form, kit::AC_QUIT);
        return 1;
    }
    // Inside the question Esc is a plain cancel again.
    kit::form_event_default(form, kit::K_ESC);
    kit::form_event_default(form, kit::K_F10);
    char answer = kysy_KEP('k', "");
    if (answer == 'k')
        kit::form_set_next_action(form, kit::AC_EXIT);
    else if (answer == 'e')
        kit::form_set_next_action(form, kit::AC_QUIT);
    else
        kit::form_set_next_action(form, kit::AC_SAMEITEM);
    kit::form_event_set(form, kit::K_ESC, form_exit_query);
    kit::form_event_set(form, kit::K_F10, form_exit_query);
    return 1;
}
