// The output set-up of tq8's reports over the shared report output rules.
#include "common/report_output.h"
#include "reports/statement.h"
#include "reports/tq8.h"

char output_kind = 'N';
short statement_continues = 0;

namespace {

const char* const list_codes[] = {"KASSALAS", "KUMKASSA", "MYYJAYHD", "KUMMYYJA", nullptr};
const report_program tq8_reports = {TQ8_DIALOG_MODULE, "kassa_prms", list_codes};

}  // namespace

short kassa_prms(const char* list_code, const char*, const char* device, kit::MemFile* mf,
                 char* kind)
{
    return report_output_prms(tq8_reports, list_code, device, mf, kind);
}
