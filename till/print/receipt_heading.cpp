// The identification heading and the name lookups of the documents.
#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/strings.h"
#include "kit/window.h"
#include "till/print/doc_page.h"
#include "till/print/print_state.h"
#include "till/print/receipt.h"
#include "databases/tq1db.h"

namespace {

// The text of the row that begins with code, the code itself when none
// does (or the list is missing).
std::string list_text(kit::MemFile* mf, const char* section, const std::string& code)
{
    // An unset code stays empty without a lookup.
    if (code.empty())
        return code;
    char out[81];
    // The buffer has one byte more than the 80 passed on. Any result but 0 falls back to the bare
    // code, so the document still shows something for it.
    if (mf == nullptr || chon_selitys(mf, section, code.c_str(), out, 80) != 0)
        return code;
    return out;
}

void centred(const std::string& text)
{
    // With a right margin of 40 and 11 characters of text the column is 20 - 5 = 15. Text wider
    // than the margin gives a negative column, which is raised to 0.
    int col = layout_value(DL_OIKEA_MARGIN) / 2 - static_cast<int>(text.size()) / 2;
    std::string line;
    place_at(line, col < 0 ? 0 : col, text);
    print_line(line);
}

const char* type_title(int16_t type)
{
    // An empty title and nullptr differ: a sale simply has no title, while nullptr marks a type
    // that the heading reports as an error.
    switch (type) {
    case tq1db::T_SALE: return "";
    case tq1db::T_PAYMENT: return "KUITTI";
    case tq1db::T_CASH_IN: return "PANO-TOSITE";
    case tq1db::T_CASH_OUT: return "OTTO-TOSITE";
    case tq1db::T_VOID_COPY: return "MITÄTÖINTI";
    case tq1db::T_VOIDED: return "MITÄTÖITY";
    default: return nullptr;
    }
}

}  // namespace

std::string seller_text(const char* code, size_t width)
{
    return list_text(print_shop().sellers, "*MYYJAT", field_text(code, width));
}

std::string method_label(const char* code, size_t width)
{
    return list_text(print_shop().methods, "*MAKSUTAVAT", field_text(code, width));
}

void kirj_tunnistenauha(short occasion)
{
    const myy& h = sale_header_buffer;
    const shop_text_block* shop = print_shop().shop;
    std::string name = shop != nullptr ? field_text(shop->shop_name, sizeof shop->shop_name) : "";
    std::string heading;
    if (!invoice_layout()) {
        print_empty_lines(1);
        centred(name);
        std::string second;
        if (shop != nullptr) {
            second = field_text(shop->shop_line_2a, sizeof shop->shop_line_2a);
            if (!second.empty())
                second += ", ";
            second += field_text(shop->shop_line_2b, sizeof shop->shop_line_2b);
        }
        // Without shop texts the centred lines are still printed, only blank, so the heading keeps
        // its height.
        centred(second);
        centred(shop != nullptr ? field_text(shop->shop_line_3, sizeof shop->shop_line_3) : "");
        print_empty_lines(1);
    } else {
        // On the invoice layout the name is not printed at once; it shares one line with the title
        // and the copy mark.
        heading = name;
    }

    int16_t type = h.myynti_tapahtuma;
    const char* title = type_title(type);
    if (title == nullptr) {
        title = "?????";
        char text[120];
        std::snprintf(text, sizeof text, "%s%s: virhe switch(myy.myynti_tapahtuma=%d)",
                      "TQ014: ", "kirj_tunnistenauha", type);
        kit::error_show(text);
    }
    if (*title != '\0')
        place_at(heading, invoice_layout() ? layout_value(DL_MAKSUTAPA_POS) : 0, title);
    // 1 and 2 are OCC_REPRINT and OCC_COPY. The word has 13 characters, so with a margin of 80 it
    // starts at column 65 and ends two short of the margin.
    if (occasion == 1 || occasion == 2)
        place_at(heading, layout_value(DL_OIKEA_MARGIN) - 15, "Kaksoiskuitti");
    // The first receipt of a plain sale has neither title nor copy mark, so only the empty line
    // below is printed.
    if (!heading.empty())
        print_line(heading);
    print_empty_lines(1);

    pad_to_row(layout_value(DL_PVM_RIVI));

    std::string line = seller_text(h.seller_code, sizeof h.seller_code);
    std::string cashier = field_text(h.cashier_code, sizeof h.cashier_code);
    // The cashier is added after a slash only when set and different from the seller; equal codes
    // print one name.
    if (!cashier.empty() && cashier != field_text(h.seller_code, sizeof h.seller_code)) {
        line += '/';
        line += seller_text(h.cashier_code, sizeof h.cashier_code);
    }
    // Long seller and cashier names are cut here, or they would run into the date column; the same
    // is done below before the voucher number.
    cut_at(line, layout_value(DL_PVM_POS));
    place_at(line, layout_value(DL_PVM_POS), date_text(h.cash_day));
    char time[16];
    int32_t hhmm = h.time_hhmm;
    // The time is one number, hours times 100 plus minutes: 905 gives 9 and 5, printed as "09:05".
    std::snprintf(time, sizeof time, "%02ld:%02ld", static_cast<long>(hhmm / 100),
                  static_cast<long>(hhmm % 100));
    line += "   ";
    line += time;
    cut_at(line, layout_value(DL_LASKUNO_POS));
    place_at(line, layout_value(DL_LASKUNO_POS), std::to_string(h.myynti_nro));
    print_line(line);

    if (!invoice_layout())
        print_empty_lines(1);
}
