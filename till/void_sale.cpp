/*
 * Voids a stored sale from a menu entry: a prompt takes the receipt number, the sale is looked up,
 * shown and confirmed, and a negated copy is posted and its documents printed. Each way out of
 * that flow returns a message text, which the menu entry shows before it clears the forms. The
 * steps share global state: the sales form, the header buffer, the operation mode and the prompt's
 * receipt number. They also depend on which database record is current, so their order matters.
 */
#include "till/void_sale.h"

#include <cstdio>
#include <cstring>

#include "common/choice.h"
#include "common/dbfunc.h"
#include "common/panels.h"
#include "databases/tq1db_access.h"
#include "engine/db.h"
#include "kit/form.h"
#include "kit/keys.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/posting_steps.h"
#include "till/print/print_documents.h"
#include "till/print/receipt.h"
#include "till/sale_lines.h"
#include "till/sale_posting.h"
#include "till/sales_form.h"
#include "till/startup.h"

int32_t void_receipt_number = 0;
const char* void_outcome = "";

namespace {

kit::Form* void_prompt_fm = nullptr;

const char kNotVoided[] = "Myyntiä ei mitätöity...";

// Enter on the receipt number accepts the prompt.
int EF_void_receipt(kit::Form* form)
{
    // A form being quit is left alone, so that leaving the prompt is not turned into accepting it.
    if (!kit::form_is_quitting(form) && kit::form_last_key(form) == kit::K_ENTER)
        kit::form_set_next_action(form, kit::AC_EXIT);
    return 1;
}

bool confirmed(char default_answer, const char* line2, const char* line3)
{
    // Only 'k' counts as yes; whatever else comes back is a no.
    return kysy_KE(default_answer, "", line2, line3, "") == 'k';
}

// Marks a sale of the open day voided and posts its negated copy under
// voucher. false when the copy's header was not stored.
bool post_void(int32_t voucher, myy* copy)
{
    if (engine::crset(&current_sale_address, tq1db::DB_KASSA) != engine::DONE) {
        dd_check(0, "korjaus/crset(myy)");
        return false;
    }
    // The mode is still T_VOID_COPY only when the sale belongs to the current cash day. For
    // another day void_sale has switched it to T_SALE, and the stored header keeps its type.
    if (operation_mode == tq1db::T_VOID_COPY) {
        sale_header_buffer.myynti_tapahtuma += 10;
        paiv_myy();
    }
    // Loaded with -1, where the display used 1: this gives the negated rows that post_sale stores.
    load_stored_sale(-1);
    // Set after the load, so that the copy goes under the voucher chosen at the start whatever the
    // load put in the form.
    sale_form.voucher = voucher;
    return post_sale(copy) != 0;
}

// The voucher and what the cashier is told at the end.
const char* void_sale()
{
    operation_mode = tq1db::T_VOID_COPY;
    clear_sale_header();
    // An earlier payment or cash posting may have taken the proposal.
    check_open_day(&sale_form.voucher, sale_form.date_text);
    // Proposes the number just below the voucher: with voucher 501 the prompt starts at 500.
    void_receipt_number = sale_form.voucher - 1;
    const int32_t kept = sale_form.voucher;

    if (kit::form_run(build_receipt_header_form(10)) == kit::AC_QUIT)
        return kNotVoided;
    int32_t nro = void_receipt_number;
    if (engine::keyfind(tq1db::MYYNTI_NRO, &nro, tq1db::DB_KASSA) != engine::DONE)
        return "Myyntiä ei löytynyt...";
    // Needs the header found by keyfind to be the current record still. A 1 asks the cashier
    // first, and the changed mode then steers post_void.
    if (onko_sama_kassapv(day_buffer.kassapaiva) == 1) {
        if (!confirmed('k', "/Korjaus menneen kassapäivän", "/tositteille [ K / E ]"))
            return kNotVoided;
        operation_mode = tq1db::T_SALE;
    }
    clear_sale_rows(0, SALE_ROWS);  // only the stored sale's lines are shown and posted
    if (load_stored_sale(1) == 0) {
        kit::beep();
        // The type tells why the load gave nothing: from T_VOID_COPY upwards the sale counts as
        // voided already, below that the record was no sale.
        return sale_header_buffer.myynti_tapahtuma >= tq1db::T_VOID_COPY
                   ? "Myynti on jo mitätöity..."
                   : "Ko. tapahtuma ei ollut myynti...";
    }
    show_sales_form();
    bool yes = confirmed('e', "/Tahdotko todella mitätöidä", "/myynnin? [k/e]");
    // Hidden before the answer is tested, so that it goes away after a no as well.
    if (tq10_fm != nullptr)
        kit::form_hide(tq10_fm);
    if (!yes)
        return kNotVoided;

    myy copy;
    // The step writes to copy through a reference, so copy has to outlive this call. Printing
    // waits for its success.
    if (!run_posting("tall_korjaus", kept, [kept, &copy] { return post_void(kept, &copy); }))
        return kNotVoided;
    print_documents(OCC_FIRST, current_sale_address, 0);
    return "Myynti mitätöity...";
}

}  // namespace

kit::Form* build_receipt_header_form(int)
{
    // Frees the form of an earlier call, so that one prompt exists at a time. The fields point
    // straight at sale_form and void_receipt_number, which is how void_sale reads the input after
    // the form has ended.
    kit::form_free(void_prompt_fm);
    kit::FormDesc info;
    info.name = "mitatoi";
    info.row = 8;
    info.col = 8;
    info.width = 70;
    info.height = 8;
    info.attr = 1;
    info.border = kit::Border::Double;
    info.help = "*MITATOI";
    kit::Form* f = kit::form_new(info);
    // The code must be in place before the lookup that takes it and the name buffer.
    std::strcpy(sale_form.cashier_code, "0");
    chon_selitys(myyjat_mfp, "*MYYJAT", sale_form.cashier_code, sale_form.cashier_name, 30);

    kit::form_add_text(f, 0, 1, "Kassanhoitaja ");
    kit::FieldDesc cashier;
    cashier.name = "kassa_koodi";
    cashier.row = 0;
    cashier.col = 15;
    cashier.data = sale_form.cashier_code;
    cashier.type = kit::Type::Text;
    cashier.size = sizeof sale_form.cashier_code;
    cashier.width = 1;
    cashier.pic = "X";
    cashier.status = "Alt-F10=Keskeytä";
    cashier.clist = myyjat_mfp;
    cashier.clist_section = "*MYYJAT";
    kit::Field* c = kit::form_add_field(f, cashier);
    kit::item_set_validator(c, VAL_clist);
    kit::item_set_hook(c, kit::HookSlot::EF, EF_kassa_koodi);

    kit::FieldDesc name;
    name.name = "kassa_nimi";
    name.row = 0;
    name.col = 18;
    name.data = sale_form.cashier_name;
    name.type = kit::Type::Text;
    name.size = sizeof sale_form.cashier_name;
    name.width = 30;
    kit::form_add_display(f, name);

    kit::form_add_text(f, 2, 1, "Kuitti     ");
    kit::FieldDesc receipt;
    receipt.name = "kuitti_nro";
    receipt.row = 2;
    receipt.col = 12;
    receipt.data = &void_receipt_number;
    receipt.type = kit::Type::Long;
    receipt.size = sizeof void_receipt_number;
    receipt.pic = "######";
    receipt.status = "Mitätöitävän myynnin kuittinumero, Enter=Hyväksy  Alt-F10=Keskeytä";
    kit::Field* r = kit::form_add_field(f, receipt);
    kit::item_set_hook(r, kit::HookSlot::EF, EF_void_receipt);

    kit::form_event_set(f, kit::K_ALT_F10, kit::form_key_quit);
    void_prompt_fm = f;
    return f;
}

int onko_sama_kassapv(int32_t day)
{
    int32_t type = 0;
    engine::crtype(&type, tq1db::DB_KASSA);
    // Tested before the read, because a record of another type does not have the layout of myy.
    // Such a record is answered like one of a different day.
    if (type != tq1db::MYY) {
        char text[80];
        std::snprintf(text, sizeof text, "onko_sama_kassapv/crtype=%d, pit.olla %d",
                      static_cast<int>(type), tq1db::MYY);
        kit::error_show(text);
        return 1;
    }
    myy h{};
    engine::recread(&h, tq1db::DB_KASSA);
    return h.cash_day == day ? 0 : 1;
}

int bc00_void(kit::Menu*)
{
    void_outcome = void_sale();
    kit::message_show(void_outcome, false);
    kit::delay(200);
    kit::message_hide();
    kit::form_free(void_prompt_fm);
    // Cleared after the free, since the next build_receipt_header_form frees this pointer again.
    void_prompt_fm = nullptr;
    clear_tq10_fm(tq10_fm, &sale_form);
    kit::cursor_show(false);
    return 1;
}
