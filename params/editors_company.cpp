// The company editor: the shop's name, address lines and bank accounts in
// the company record of shop code '0'.
#include <cstring>

#include "kit/form.h"
#include "kit/kit.h"
#include "params/store_status.h"
#include "params/tq7.h"
#include "databases/tq7db.h"

int VAL_yritys(char*, kit::Field*, kit::Form*)
{
    return 1;
}
int EF_yritys(kit::Form*)
{
    return 1;
}

short store_yritys_fm(char shop_code, const shop_text_block* block, int dbn)
{
    company_rec rec{};
    rec.kauppa_kdi = shop_code;
    std::memcpy(rec.shop_name, block->shop_name,
                strnlen(block->shop_name, sizeof block->shop_name - 1));
    std::memcpy(rec.shop_name_2, block->shop_name_2,
                strnlen(block->shop_name_2, sizeof block->shop_name_2 - 1));
    std::memcpy(rec.shop_line_2a, block->shop_line_2a,
                strnlen(block->shop_line_2a, sizeof block->shop_line_2a - 1));
    std::memcpy(rec.shop_line_3, block->shop_line_3,
                strnlen(block->shop_line_3, sizeof block->shop_line_3 - 1));
    std::memcpy(rec.shop_line_2b, block->shop_line_2b,
                strnlen(block->shop_line_2b, sizeof block->shop_line_2b - 1));
    for (int i = 0; i < 5; ++i)
        std::memcpy(rec.bank_account[i], block->bank_account[i],
                    strnlen(block->bank_account[i], sizeof block->bank_account[i] - 1));

    return store_keyed_record("yritys", tq7db::KAUPPA_KDI, &rec.kauppa_kdi, tq7db::COMPANY_REC,
                              &rec, dbn, "store_yritys_fm: keyfind(kauppa_kdi)");
}

int bc70_yritys(kit::Menu*)
{
    // The shop parameter reader opens tq7db alone.
    engine::close();
    // The reader fills two blocks; the defaults half is needed only for the call and is dropped.
    defaults_block scratch{};
    read_shop_params('0', &tq7.company, &scratch);
    open_param_db();

    // The form is bound to tq7.company and edits it in place. Quitting leaves stored false, so the
    // user is told that nothing was updated; the next run reads the block again.
    int action = show_form_ask_save(1, tq7.yritys_fm);
    bool stored = false;
    if (action != kit::AC_QUIT)
        stored = store_yritys_fm('0', &tq7.company, 0) == 0;
    show_store_outcome(stored);
    return 0;
}
