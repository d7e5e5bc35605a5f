// Running an editor's form with the store question on Esc and F10, and the
// message every editor ends with.
#include <cstddef>

#include "common/panels.h"
#include "kit/form.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "params/tq7.h"

tq7_state tq7;

namespace {

const kit::Member shop_text_members[] = {
    {"shop_name", offsetof(shop_text_block, shop_name), kit::Type::Text, 26, 1, 0, nullptr},
    {"shop_name_2", offsetof(shop_text_block, shop_name_2), kit::Type::Text, 19, 1, 0, nullptr},
    {"shop_line_2a", offsetof(shop_text_block, shop_line_2a), kit::Type::Text, 19, 1, 0, nullptr},
    {"shop_line_3", offsetof(shop_text_block, shop_line_3), kit::Type::Text, 19, 1, 0, nullptr},
    {"shop_line_2b", offsetof(shop_text_block, shop_line_2b), kit::Type::Text, 19, 1, 0, nullptr},
    {"bank_account_1", offsetof(shop_text_block, bank_account) + 0 * 31, kit::Type::Text, 31, 1, 0, nullptr},
    {"bank_account_2", offsetof(shop_text_block, bank_account) + 1 * 31, kit::Type::Text, 31, 1, 0, nullptr},
    {"bank_account_3", offsetof(shop_text_block, bank_account) + 2 * 31, kit::Type::Text, 31, 1, 0, nullptr},
    {"bank_account_4", offsetof(shop_text_block, bank_account) + 3 * 31, kit::Type::Text, 31, 1, 0, nullptr},
    {"bank_account_5", offsetof(shop_text_block, bank_account) + 4 * 31, kit::Type::Text, 31, 1, 0, nullptr},
};
static_assert(sizeof(shop_text_block::bank_account[0]) == 31);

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

const kit::Layout shop_text_block_layout{"shop_text_block", sizeof(shop_text_block), shop_text_members,
                                         sizeof shop_text_members / sizeof shop_text_members[0]};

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
    kit::message_timed(stored ? "Tiedot päivitetty tietokantaan... " : "Tietoja ei päivitetty tietokantaan... ",
                       200);
}
