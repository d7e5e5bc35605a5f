#include "till/names.h"

#include "common/choice.h"
#include "till/cash_form.h"
#include "till/payment_form.h"
#include "till/payment_rows.h"
#include "till/reprint.h"
#include "till/sale_lines.h"
#include "till/sales_form.h"
#include "till/totals.h"

using kit::hook;
using kit::validator;

// Sorted by name (byte order).
const kit::NameEntry tq1_names[] = {
    {"BF_mtapa", hook(BF_mtapa)},
    {"BF_mtapamk", hook(BF_mtapamk)},
    {"BF_myynti_sr", hook(BF_myynti_sr)},
    {"BF_saatumk", hook(BF_saatumk)},
    {"BF_tq10_fm", hook(BF_tq10_fm)},
    {"BF_tuotekoodi", hook(BF_tuotekoodi)},
    {"BS_mtapa_sr", hook(BS_mtapa_sr)},
    {"EF_ahinta", hook(EF_ahinta)},
    {"EF_kassa_koodi", hook(EF_kassa_koodi)},
    {"EF_kpl", hook(EF_kpl)},
    {"EF_kuitti_nro", hook(EF_kuitti_nro)},
    {"EF_mtapa", hook(EF_mtapa)},
    {"EF_mtapamk", hook(EF_mtapamk)},
    {"EF_myyja_koodi", hook(EF_myyja_koodi)},
    {"EF_myynti_sr", hook(EF_myynti_sr)},
    {"EF_saatumk", hook(EF_saatumk)},
    {"EF_suorit_nro", hook(EF_suorit_nro)},
    {"EF_tq10_fm", hook(EF_tq10_fm)},
    {"EF_tuotekoodi", hook(EF_tuotekoodi)},
    {"EF_yhteishinta", hook(EF_yhteishinta)},
    {"ER_mtapa_sr", hook(ER_mtapa_sr)},
    {"ER_myynti_sr", hook(ER_myynti_sr)},
    {"ES_mtapa_sr", hook(ES_mtapa_sr)},
    {"VAL_ahinta", validator(VAL_ahinta)},
    {"VAL_clist", validator(VAL_clist)},
    {"VAL_kpl", validator(VAL_kpl)},
    {"VAL_kuitti_nro", validator(VAL_kuitti_nro)},
    {"VAL_mtapamk", validator(VAL_mtapamk)},
    {"VAL_ottopano_mk", validator(VAL_ottopano_mk)},
    {"VAL_saatumk", validator(VAL_saatumk)},
    {"VAL_suorit_nro", validator(VAL_suorit_nro)},
    {"VAL_suorit_pvm", validator(VAL_suorit_pvm)},
    {"VAL_tq10_fm", validator(VAL_tq10_fm)},
    {"VAL_tq11_fm", validator(VAL_tq11_fm)},
    {"VAL_tq12_fm", validator(VAL_tq12_fm)},
    {"VAL_tuotekoodi", validator(VAL_tuotekoodi)},
    {"VAL_yhteishinta", validator(VAL_yhteishinta)},
    {"tm_kuitti", hook(tm_kuitti)},
    {"tm_lahlista", hook(tm_lahlista)},
    {"tm_lasku", hook(tm_lasku)},
    {"tm_ok", hook(tm_ok)},
    {"tm_pakettik", hook(tm_pakettik)},
    {"tm_postienn", hook(tm_postienn)},
    {"tm_tarra", hook(tm_tarra)},
    {"tm_tulli_ilm", hook(tm_tulli_ilm)},
    {"tm_tulli_lis", hook(tm_tulli_lis)},
    {nullptr, {}},
};
