// The output set-up of tq8's reports: the common set-up with the program's
// four list codes and its own texts.
#include "common/report_output.h"
#include "reports/tq8.h"

short kassa_prms(const char* list_code, const char*, const char* device, kit::MemFile* mf,
                 char* output_kind)
{
    static const char* const list_codes[] = {"KASSALAS", "KUMKASSA", "MYYJAYHD", "KUMMYYJA",
                                             nullptr};
    static const report_program reports = {TQ8_DIALOG_MODULE, "kassa_prms", list_codes};
    return report_output_prms(reports, list_code, device, mf, output_kind);
}
