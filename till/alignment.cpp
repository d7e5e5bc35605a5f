// The alignment page of pre-printed invoice forms, offered at start-up when
// invoices go to a printer: a file needs no aligning.
#include <sys/stat.h>

#include "common/choice.h"
#include "common/panels.h"
#include "common/printer.h"
#include "till/actions.h"
#include "till/print/docsettings.h"
#include "till/print/print_documents.h"
#include "till/print/receipt.h"

namespace {

// The invoice printer of "tq14.cho" is a device name whose target is a
// spool command or a device node (not the file it falls back to).
bool invoices_go_to_a_printer()
{
    char name[PRINTER_NAME_LEN + 1] = {};
    GetPrivateMfpString("*KIRJOITTIMET", "LASKU", "", name, PRINTER_NAME_LEN, doc_settings.mf);
    printer_target target;
    if (!resolve_printer(name, &target))
        return false;
    if (target.kind == PRINTER_COMMAND)
        return true;
    struct stat st;
    return stat(target.path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

int offer_alignment_test()
{
    if (!invoices_go_to_a_printer())
        return 1;
    while (kysy_KE('e', "", "/Suoritetaanko laskulomakkeen", "/kohdistus [k/e] ", "") == 'k')
        print_documents(OCC_ALIGNMENT, 0, LAYOUT_INVOICE);
    return 1;
}
