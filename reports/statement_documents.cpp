// The document list at the end of the cash statement: the day's special
// transactions (payments, cash in and out, voids) and special sale lines
// (rentals, gift cards, trade-ins and the like).
#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/siv.h"
#include "common/views.h"
#include "databases/tq1db.h"
#include "engine/db.h"
#include "reports/statement.h"
#include "reports/tq8.h"

namespace {

// Prints two blocks for one cash day by walking the sets the day owns: first its transactions,
// then its sale lines. print_document_list finds the day and makes it the owner of both sets, and
// the two walks depend on that. Each walk filters its records and prints its heading only at the
// first match, so a day without such documents shows no headings. A sale line also needs its
// transaction, so that walk steps up to the owner and back for each line it prints.
constexpr const char* MONEY = "#.###.###@##";

// The null result doubles as the filter: special_transactions leaves out any type without a word
// here. The words are padded to six characters.
const char* kind_word(int16_t type)
{
    switch (type) {
    case tq1db::T_PAYMENT: return "suorit";
    case tq1db::T_CANCELLATION: return "purku ";
    case tq1db::T_CASH_IN: return "palaut";
    case tq1db::T_CASH_OUT: return "otto  ";
    case tq1db::T_VOID_COPY: return "korjau";
    default: return nullptr;
    }
}

bool special_class(const tuo& t)
{
    // The comparison is bounded by the field, so a class that fills it needs no terminator.
    for (const char* c : {"VUOK", "LAHJ", "TSII", "KULU", "VKOT", "VKMY"})
        if (std::strncmp(t.item_class, c, sizeof t.item_class) == 0)
            return true;
    return false;
}

// The seller's name from "*MYYJAT" (the code itself when it is not there).
void seller_name(const char* code, char (&name)[41])
{
    chon_selitys(tq8.sellers, "*MYYJAT", code, name, 40);
}

void block_heading(bool& started, const char* heading)
{
    // The flag belongs to the calling walk, one for each block, so the heading appears once
    // however many lines follow.
    if (started)
        return;
    started = true;
    print_line("");
    char line[SIV_LINE] = "";
    put_at(line, siv_prms.left_margin, heading);
    print_line(line);
    print_line("");
}

void put_money(char* line, int column, int32_t amount)
{
    char text[16];
    format_amount(text, amount, MONEY);
    // MONEY is 12 characters wide, so an amount placed at 23 ends before the name at 36.
    put_at(line, column, text);
}

void special_transactions()
{
    const int L = siv_prms.left_margin;
    bool started = false;
    for (int16_t st = engine::findfm(tq1db::PVM_MYY, TQ8_DB_KASSA); st == engine::DONE;
         st = engine::findnm(tq1db::PVM_MYY, TQ8_DB_KASSA)) {
        myy h{};
        engine::recread(&h, TQ8_DB_KASSA);
        const char* kind = kind_word(h.myynti_tapahtuma);
        if (kind == nullptr)
            continue;
        block_heading(started, "Tosite  koodi    kpl         mk     myyjä ");
        char line[SIV_LINE] = "";
        put_count(line, L, h.myynti_nro);
        put_at(line, L + 8, kind);
        // A transaction counts as one document, whatever it contains.
        put_count(line, L + 15, 1);
        put_money(line, L + 23, h.total);
        char code[sizeof h.seller_code + 1] = {};
        std::memcpy(code, h.seller_code, sizeof h.seller_code);
        char name[41];
        seller_name(code, name);
        put_at(line, L + 36, name);
        print_line(line);
    }
}

void special_sale_lines()
{
    const int L = siv_prms.left_margin;
    bool started = false;
    for (int16_t st = engine::findfm(tq1db::PVM_TUO, TQ8_DB_KASSA); st == engine::DONE;
         st = engine::findnm(tq1db::PVM_TUO, TQ8_DB_KASSA)) {
        tuo t{};
        engine::recread(&t, TQ8_DB_KASSA);
        if (!special_class(t))
            continue;
        block_heading(started,
                      "Tosite  koodi    kpl         mk     myyjä               kauppasumma");
        engine::DbAddr line_dba = 0;
        // findco makes the owning transaction the current record, so the sale line's address is
        // kept here and put back by crset before the walk asks for the next member.
        engine::crget(&line_dba, TQ8_DB_KASSA);
        engine::findco(tq1db::MYY_TUO, TQ8_DB_KASSA);
        dd_check(0, "seuranta/findco(myy_tuo)");
        myy h{};
        engine::recread(&h, TQ8_DB_KASSA);
        engine::crset(&line_dba, TQ8_DB_KASSA);

        char line[SIV_LINE] = "";
        put_count(line, L, h.myynti_nro);
        char code[sizeof t.product_code + 1] = {};
        std::memcpy(code, t.product_code, sizeof t.product_code);
        put_at(line, L + 8, code);
        put_count(line, L + 15, t.quantity);
        put_money(line, L + 23, t.line_total);
        // Sellers are told apart by the first character of their code here.
        const char first[2] = {t.seller_code[0], '\0'};
        char name[41];
        seller_name(first, name);
        put_at(line, L + 36, name);
        // The total of the whole transaction, not of the line: two special lines in one sale of
        // 500 both show 500. A name longer than 20 characters is cut here, since put_at trims the
        // line to column 56 first.
        put_money(line, L + 56, h.total);
        print_line(line);
    }
}

}  // namespace

void print_document_list(int32_t day)
{
    if (engine::keyfind(tq1db::KASSAPAIVA, &day, TQ8_DB_KASSA) != engine::DONE)
        return;
    // Both owners are set while the day is still the current record; the first walk moves it.
    engine::setor(tq1db::PVM_MYY, TQ8_DB_KASSA);
    engine::setor(tq1db::PVM_TUO, TQ8_DB_KASSA);
    print_line("");
    special_transactions();
    special_sale_lines();
}
