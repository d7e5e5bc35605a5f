// The document settings of the till through their module.
#include "common/choice.h"
#include "kit/memfile.h"
#include "till/actions.h"
#include "till/print/docsettings.h"

void load_document_file()
{
    kit::mf_free(doc_settings.mf);
    doc_settings.mf = load_choice_file("tq14.cho");
}

int build_advert_lines()
{
    return rakenna_mainos_taulu();
}

void free_document_file()
{
    free_document_settings();
    doc_settings.mf = nullptr;
}
