/*
 * Reads shop settings and builds the seller and payment-method lists from tq7db. Each reader opens
 * the database through open_tq7db, moves the engine's current record with key lookups, copies it
 * out with recread and closes the database again, so results live on in the caller's blocks or
 * memory files. margin_percent is plain arithmetic and touches no database.
 */
#include "databases/shopparams.h"

#include "common/dbfunc.h"
#include "common/strings.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "databases/tq7db.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool listable_code(const std::string& code)
{
    return !code.empty() && code[0] != '*';
}

// The dictionary is registered before the open that names its database. Opened alone, tq7db has
// number 0 in the calls below, not the DB_PARAM of the till's open list.
short open_tq7db()
{
    register_tq7db();
    return avaa_tietokanta("tq7db", "x");
}

}  // namespace

short read_shop_params(char shop_code, shop_text_block* company, defaults_block* defaults)
{
    short st = open_tq7db();
    if (st != 0)
        return st;
    short result = 0;

    // Cleared only after the open has succeeded; a missing record then leaves zeros and empty
    // texts, not old values.
    std::memset(company, 0, sizeof *company);
    if (engine::keyfind(tq7db::KAUPPA_KDI, &shop_code, 0) != 0) {
        // A missing company record does not end the function: the defaults are still looked up,
        // and a failure there replaces this status.
        result = engine::status_word;
        dd_check(2, "kauppakoodi ei löydy");
    } else {
        company_rec rec{};
        engine::recread(&rec, 0);
        dd_check(0, "read_shop_params: recread(company_rec)");
        copy_field(company->shop_name, sizeof company->shop_name, rec.shop_name,
                   sizeof rec.shop_name);
        copy_field(company->shop_name_2, sizeof company->shop_name_2, rec.shop_name_2,
                   sizeof rec.shop_name_2);
        size_t n = std::strlen(company->shop_name_2);
        while (n > 0 && company->shop_name_2[n - 1] == ' ')
            company->shop_name_2[--n] = '\0';
        copy_field(company->shop_line_2a, sizeof company->shop_line_2a, rec.shop_line_2a,
                   sizeof rec.shop_line_2a);
        copy_field(company->shop_line_3, sizeof company->shop_line_3, rec.shop_line_3,
                   sizeof rec.shop_line_3);
        copy_field(company->shop_line_2b, sizeof company->shop_line_2b, rec.shop_line_2b,
                   sizeof rec.shop_line_2b);
        for (int i = 0; i < 5; ++i)
            copy_field(company->bank_account[i], sizeof company->bank_account[i],
                       rec.bank_account[i], sizeof rec.bank_account[i]);
    }

    std::memset(defaults, 0, sizeof *defaults);
    if (engine::keyfind(tq7db::DEF_KAUPPA_KDI, &shop_code, 0) != 0) {
        result = engine::status_word;
        dd_check(2, "oletus_kauppakoodi ei löydy");
    } else {
        defaults_rec rec{};
        engine::recread(&rec, 0);
        dd_check(0, "read_shop_params: recread(defaults_rec)");
        // Copied by value: no reference into the packed record is taken.
        defaults->vat_rate = rec.vat_rate;
        defaults->opening_float = rec.opening_float;
        defaults->extra_long_1 = rec.extra_long_1;
        defaults->extra_long_2 = rec.extra_long_2;
        defaults->default_char[0] = rec.default_char[0];
        defaults->default_char[1] = '\0';
        defaults->delivery_list_mode = rec.delivery_list_mode;
        defaults->extra_short_1 = rec.extra_short_1;
        defaults->extra_short_2 = rec.extra_short_2;
    }

    engine::close();
    return result;
}

short build_sellers_list(kit::MemFile** out, short limit)
{
    *out = nullptr;
    if (open_tq7db() != 0)
        return -1;
    // A limit of 0 or less still gives one row. With limit 10 the file has 11 rows and the loop
    // fills rows 1 to 9 at most.
    kit::MemFile* mf = kit::mf_create(limit + 1 > 1 ? limit + 1 : 1, 41);
    *out = mf;
    if (mf == nullptr || engine::keyfirst(tq7db::SELLER_CODE, 0) != 0) {
        engine::close();
        return 0;
    }
    kit::mf_put_row(mf, 0, "*MYYJAT");
    short count = 0;
    int16_t st = 0;
    // row moves on only when a line is stored, so skipped sellers leave no gaps, while keynext
    // runs after a continue too.
    for (int row = 1; row <= limit - 1 && st == 0; st = engine::keynext(tq7db::SELLER_CODE, 0)) {
        myyja_r rec{};
        if (engine::recread(&rec, 0) != 0)
            break;
        std::string code = field_text(rec.seller_code, sizeof rec.seller_code);
        if (!listable_code(code))
            continue;  // a '*' row would start a section and hide every later seller
        std::string line = code + "  " + field_text(rec.seller_name, sizeof rec.seller_name);
        kit::mf_put_row(mf, row++, line.c_str());
        ++count;
    }
    engine::close();
    return count;
}

short build_paymethod_lists(kit::MemFile** names, kit::MemFile** groups, const char* filter,
                            short limit)
{
    *names = nullptr;
    *groups = nullptr;
    if (open_tq7db() != 0)
        return -1;
    // The first pass only counts the methods, skipped ones included, so that both files can be
    // sized before a row is written.
    int n = 0;
    for (int16_t st = engine::keyfirst(tq7db::ORDER_NO, 0); st == 0;
         st = engine::keynext(tq7db::ORDER_NO, 0))
        ++n;

    // An error left by earlier kit work would otherwise look like a failed create below.
    kit::reset_error();
    kit::MemFile* nl = kit::mf_create(n + 1, 35);
    kit::MemFile* gl = nl ? kit::mf_create(n + 1, 35) : nullptr;
    if (nl == nullptr || gl == nullptr || kit::error() != 0) {
        kit::mf_free(nl);
        kit::mf_free(gl);
        engine::close();
        return 0;
    }
    *names = nl;
    *groups = gl;
    // The count ran past the last record, so the scan has to start again at the first.
    if (engine::keyfirst(tq7db::ORDER_NO, 0) != 0) {
        engine::close();
        return 0;
    }
    kit::mf_put_row(nl, 0, "*MAKSUTAVAT");
    kit::mf_put_row(gl, 0, "*MAKSUTAVAT");
    size_t flen = filter ? std::strlen(filter) : 0;
    short count = 0;
    int16_t st = 0;
    // With 7 methods, limit 5 fills rows 1 to 4 at most, and limit 20 stops at row 7, the last of
    // the n + 1 rows.
    for (int row = 1; row <= limit - 1 && row <= n && st == 0;
         st = engine::keynext(tq7db::ORDER_NO, 0)) {
        payment_method_rec rec{};
        if (engine::recread(&rec, 0) != 0)
            break;
        std::string code = field_text(rec.mtapakoodi, sizeof rec.mtapakoodi);
        if (!listable_code(code))
            continue;
        // Filter "K1" keeps "K1" and "K12" but drops "K", since compare takes at most flen
        // characters of the code.
        if (flen > 0 && code.compare(0, flen, filter) != 0)
            continue;
        std::string name = code + "  " + field_text(rec.method_name, sizeof rec.method_name);
        std::string group = code + "  " + field_text(rec.group_code, sizeof rec.group_code);
        kit::mf_put_row(nl, row, name.c_str());
        kit::mf_put_row(gl, row, group.c_str());
        ++row;
        ++count;
    }
    engine::close();
    return count;
}

// Whole 300 and part 200 give 66.667 + 0.005, which times 100 is 6667.17, cut to 6667. A whole of
// 0 gives 0 instead of a division by zero.
int32_t margin_percent(int32_t whole, int32_t part)
{
    if (whole == 0)
        return 0;
    double p = part * 0.01;
    double w = whole * 0.01;
    double v = std::trunc(100.0 * (100.0 * p / w + 0.005));
    // A small whole can pass the 32-bit range: part 2000000000 of whole 1 gives 2e13. Casting such
    // a double is undefined, so the value is held at the limit.
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
