// "UUSIKUITTI": a stored transaction printed again by its receipt number, as
// a receipt or an invoice. Nothing is written to the databases.
#include "till/reprint.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/form_load.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "till/actions.h"
#include "till/names.h"
#include "till/print/docsettings.h"
#include "till/print/print_documents.h"
#include "till/print/receipt.h"
#include "till/sales_form.h"
#include "till/startup.h"
#include "databases/tq1db_access.h"

namespace {

tmenu_data tmenu;
// Whether the number shown names a stored sale: the print buttons print
// only then, never a sale left current by an earlier action.
bool sale_found = false;

const char NOT_FOUND[] = "Kuitti nro ei löydy";

bool find_sale(int32_t number, myy* h, int32_t* dba)
{
    return dd_find_myynti_kassa1db(number, h, dba, tq1db::DB_KASSA) == 0 && *dba != 0;
}

// Looks the number up and shows the sale's total and type; a found sale
// becomes current_sale_address.
void take_sale(int32_t number)
{
    myy h{};
    int32_t dba = 0;
    sale_found = find_sale(number, &h, &dba);
    tmenu.yhteensa_mk = 0;
    std::memset(tmenu.myynti_tapahtum, 0, sizeof tmenu.myynti_tapahtum);
    if (!sale_found)
        return;
    current_sale_address = dba;
    tmenu.yhteensa_mk = h.total;
    transaction_type_name(h.myynti_tapahtuma, tmenu.myynti_tapahtum);
}

int reprint(kit::Form* form, short layout)
{
    if (!sale_found) {
        kit::error_show(NOT_FOUND, true, false);
        return 1;
    }
    print_documents(OCC_REPRINT, current_sale_address, layout);
    kit::form_set_next_action(form, kit::AC_EXIT);
    return 1;
}

// A document this till does not print: its note, the form stays.
int not_yet(kit::Form*)
{
    kit::message_show("Ei toistaiseksi käytössä, paina [enter]  ", true);
    return 1;
}

// A document this version does not print: its note, then the form ends.
int not_in_this_version(kit::Form* form)
{
    cod_form_not_in_use(current_sale_address);
    kit::form_set_next_action(form, kit::AC_EXIT);
    return 1;
}

}  // namespace

int transaction_type_name(int type, char* text)
{
    const char* name = nullptr;
    switch (type) {
    case tq1db::T_SALE: name = "MYYNTI  "; break;
    case tq1db::T_PAYMENT: name = "SUORITUS"; break;
    case tq1db::T_CASH_IN: name = "PANO    "; break;
    case tq1db::T_CASH_OUT: name = "OTTO    "; break;
    case tq1db::T_VOID_COPY:
    case tq1db::T_VOIDED: name = "KORJAUS"; break;
    default: std::strcpy(text, "????????"); return 0;
    }
    std::strcpy(text, name);
    return 1;
}

int bc00_reprint(kit::Menu*)
{
    bc00_tmenu();
    clear_tq10_fm(tq10_fm, &sale_form);
    return 1;
}

int bc00_tmenu()
{
    operation_mode = 8;
    std::memset(&tmenu, 0, sizeof tmenu);
    kit::Form* form = nullptr;
    if (kit::Library* lib = kit::open_library("tq1.dlb")) {
        form =
            kit::load_form(lib, "tmenu_fm", &tmenu, &tmenu_data_layout, tq1_names, tq10_clist_mfp);
        kit::close_library(lib);
    }
    if (form == nullptr) {
        char text[120];
        std::snprintf(text, sizeof text, "%s%s Virhe näytön lataamisessa, err=%d",
                      "TQ018: ", "init_tmenu_fm", kit::error());
        kit::error_show(text, false, true);
        return 1;
    }
    // The last voucher used; a payment or cash posting since the sales form
    // was cleared has taken a number after the form's proposal.
    int32_t next = sale_form.voucher;
    char day[12];
    check_open_day(&next, day);
    tmenu.kuitti_nro = next - 1;
    take_sale(tmenu.kuitti_nro);
    kit::form_run_at(form, "kuitti_nro");
    kit::form_free(form);
    return 1;
}

int VAL_kuitti_nro(char* text, kit::Field*, kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    myy h{};
    int32_t dba = 0;
    if (!find_sale(static_cast<int32_t>(std::strtol(text, nullptr, 10)), &h, &dba)) {
        kit::error_show(NOT_FOUND, true, false);
        return 0;
    }
    return 1;
}

int EF_kuitti_nro(kit::Form* form)
{
    if (kit::form_is_quitting(form))
        return 1;
    take_sale(tmenu.kuitti_nro);
    kit::item_redisplay(kit::form_item(form, "yhteensa_mk"));
    kit::item_redisplay(kit::form_item(form, "myynti_tapahtum"));
    return 1;
}

int tm_kuitti(kit::Form* form)
{
    return reprint(form, LAYOUT_RECEIPT);
}

int tm_lasku(kit::Form* form)
{
    return reprint(form, LAYOUT_INVOICE);
}

// The cash-on-delivery form and the parcel card share the note.
int tm_postienn(kit::Form* form)
{
    return not_in_this_version(form);
}

int tm_pakettik(kit::Form* form)
{
    return not_in_this_version(form);
}

int tm_ok(kit::Form* form)
{
    kit::form_set_next_action(form, kit::AC_EXIT);
    return 1;
}

int tm_lahlista(kit::Form* form)
{
    return not_yet(form);
}

int tm_tarra(kit::Form* form)
{
    return not_yet(form);
}

int tm_tulli_ilm(kit::Form* form)
{
    return not_yet(form);
}

int tm_tulli_lis(kit::Form* form)
{
    return not_yet(form);
}
