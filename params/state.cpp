// The program's state shared by its editors, and the layout of the company
// block as its form names the members.
#include <cstddef>

#include "params/tq7.h"

// The one instance for the whole program. Forms are loaded with the addresses of its members, so
// text typed on the screen lands here without a copy step.
tq7_state tq7;

namespace {

const kit::Member shop_text_members[] = {
    {"shop_name", offsetof(shop_text_block, shop_name), kit::Type::Text, 26, 1, 0, nullptr},
    {"shop_name_2", offsetof(shop_text_block, shop_name_2), kit::Type::Text, 19, 1, 0, nullptr},
    {"shop_line_2a", offsetof(shop_text_block, shop_line_2a), kit::Type::Text, 19, 1, 0, nullptr},
    {"shop_line_3", offsetof(shop_text_block, shop_line_3), kit::Type::Text, 19, 1, 0, nullptr},
    {"shop_line_2b", offsetof(shop_text_block, shop_line_2b), kit::Type::Text, 19, 1, 0, nullptr},
    {"bank_account_1", offsetof(shop_text_block, bank_account) + 0 * 31, kit::Type::Text, 31, 1, 0,
     nullptr},
    {"bank_account_2", offsetof(shop_text_block, bank_account) + 1 * 31, kit::Type::Text, 31, 1, 0,
     nullptr},
    {"bank_account_3", offsetof(shop_text_block, bank_account) + 2 * 31, kit::Type::Text, 31, 1, 0,
     nullptr},
    {"bank_account_4", offsetof(shop_text_block, bank_account) + 3 * 31, kit::Type::Text, 31, 1, 0,
     nullptr},
    {"bank_account_5", offsetof(shop_text_block, bank_account) + 4 * 31, kit::Type::Text, 31, 1, 0,
     nullptr},
};
// Stops the build if an account's length changes, instead of letting the offsets above point into
// the wrong account.
static_assert(sizeof(shop_text_block::bank_account[0]) == 31);

}  // namespace

const kit::Layout shop_text_block_layout{"shop_text_block", sizeof(shop_text_block),
                                         shop_text_members,
                                         sizeof shop_text_members / sizeof shop_text_members[0]};
