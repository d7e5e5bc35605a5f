// The handler names of mn80 and tq80_fm in tq8.dlb, bound by exact name; the
// cash-day forms take EF_myyja_koodi from here and the rest from the module.
#include "cashday/cashday.h"
#include "common/choice.h"
#include "common/views.h"
#include "reports/tq8.h"

// Sorted by name (byte order): the kit looks names up by exact match.
const kit::NameEntry tq8_names[] = {
    {"EF_kpl", kit::hook(EF_kpl)},
    {"EF_lista_pvm", kit::hook(EF_lista_pvm)},
    {"EF_myyja_koodi", kit::hook(EF_myyja_koodi)},
    {"EF_tjarj", kit::hook(EF_tjarj)},
    {"EF_tlaite", kit::hook(EF_tlaite)},
    {"EF_tlista", kit::hook(EF_tlista)},
    {"EF_tpaperi", kit::hook(EF_tpaperi)},
    {"EF_yht_mk", kit::hook(EF_yht_mk)},
    {"VAL_avaus_nro", kit::validator(VAL_avaus_nro)},
    {"VAL_avaus_pvm", kit::validator(VAL_avaus_pvm)},
    {"VAL_clist", kit::validator(VAL_clist)},
    {"VAL_lista_pvm", kit::validator(VAL_lista_pvm)},
    {"VAL_tq80_fm", kit::validator(VAL_tq80_fm)},
    {"bc00_avaus", kit::action(bc00_avaus)},
    {"bc00_list", kit::action(bc00_list)},
    {"bc00_sulku", kit::action(bc00_sulku)},
    {"bc00_tyhjenna", kit::action(bc00_tyhjenna)},
    {"exitmenu_act", kit::action(exitmenu_act)},
    {nullptr, {}},
};
