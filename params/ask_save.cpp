// Running an editor's form with the store question on Esc and F10, and the
// message every editor ends with.
#include "common/panels.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "params/tq7.h"

namespace {

struct exit_keys_bound {
    kit::Form* form;
    explicit exit_keys_bound(kit::Form* f) : form(f)
    {
        kit::form_event_set(form, kit::K_ESC, form_exit_query);
        kit::form_event_set(form, kit::K_F10, form_exit_query);
    }
    ~exit_keys_bound()
    {
        kit::form_event_default(form, kit::K_ESC);
        kit::form_event_default(form, kit::K_F10);
    }
};

}  // namespace

int run_form_ask_save(short start_item, kit::Form* form)
{
    exit_keys_bound bound(form);
    return kit::form_process(form, start_item);
}

int show_form_ask_save(short start_item, kit::Form* form)
{
    exit_keys_bound bound(form);
    return kit::form_run(form, start_item);
}

void show_store_outcome(bool stored)
{
    kit::message_timed(
        stored ? "Tiedot päivitetty tietokantaan... " : "Tietoja ei päivitetty tietokantaan... ",
        200);
}
