// The handler names of mn70 and the forms in tq7.dlb, bound by exact name.
#include "common/choice.h"
#include "common/views.h"
#include "params/tq7.h"

// Sorted by name (byte order): the kit looks names up by exact match.
const kit::NameEntry tq7_names[] = {
    {"BR_maksutavat_sr", kit::hook(BR_maksutavat_sr)},
    {"BR_myyjat_sr", kit::hook(BR_myyjat_sr)},
    {"EF_yritys", kit::hook(EF_yritys)},
    {"VAL_clist", kit::validator(VAL_clist)},
    {"VAL_maksutavat", kit::validator(VAL_maksutavat)},
    {"VAL_mtapakoodi", kit::validator(VAL_mtapakoodi)},
    {"VAL_myyja_koodi", kit::validator(VAL_myyja_koodi)},
    {"VAL_myyjat", kit::validator(VAL_myyjat)},
    {"VAL_yritys", kit::validator(VAL_yritys)},
    {"bc70_mainos", kit::action(bc70_mainos)},
    {"bc70_maksutavat", kit::action(bc70_maksutavat)},
    {"bc70_myyja_kdit", kit::action(bc70_myyja_kdit)},
    {"bc70_oletusarvo", kit::action(bc70_oletusarvo)},
    {"bc70_yritys", kit::action(bc70_yritys)},
    {"exitmenu_act", kit::action(exitmenu_act)},
    {nullptr, {}},
};
