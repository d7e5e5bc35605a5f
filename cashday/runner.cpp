// The host's lending, the helpers the opening and the closing share, and the
// till's dialog runner.
#include <cstring>

#include "common/choice.h"
#include "databases/shopparams.h"
#include "common/views.h"
#include "engine/db.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "cashday/cashday_internal.h"
#include "databases/tq1db.h"

namespace cashday {

const cashday_host* host = nullptr;
kit::MemFile* dialog_choices = nullptr;
cashday_form_data form_data;

kit::MemFile* sellers()
{
    return host && host->sellers ? *host->sellers : nullptr;
}

kit::MemFile* choices()
{
    if (dialog_choices)
        return dialog_choices;
    return host && host->choices ? *host->choices : nullptr;
}

bool override_allowed()
{
    return host && host->day_override_flag && *host->day_override_flag == 1;
}

int32_t default_float()
{
    return host && host->defaults ? host->defaults->opening_float : 0;
}

int16_t find_open_day_record()
{
    return engine::findfm(tq1db::SYS_PVM_2, tq1db::DB_KASSA);
}

void date_text(char* out, int32_t date)
{
    long_to_date(out, date, "DD.MM.YYYY");
}

int32_t time_hhmm()
{
    return kit::time_of_day() / 100;
}

void copy_code(char (&target)[4], const char* source)
{
    std::memset(target, 0, sizeof target);
    std::strncpy(target, source, sizeof target - 1);
}

void tell_not_stored(const char* text)
{
    kit::error_show(text, true, true);
}

}  // namespace cashday

void cashday_attach(const cashday_host* host)
{
    cashday::host = host;
}

namespace {

// The dialog's help and choice files, freed and the till's help given back
// also when the program is ended from inside the dialog.
struct dialog_files {
    kit::MemFile* till_help = kit::help_file();
    kit::MemFile* help = load_help_file("tq80.hlp");
    kit::MemFile* choices = load_choice_file("tq80.cho");
    dialog_files() { cashday::dialog_choices = choices; }
    ~dialog_files()
    {
        cashday::dialog_choices = nullptr;
        kit::mf_free(choices);
        // A program ended from inside the dialog has closed the kit, and
        // the kit has freed the help files itself.
        if (!kit::started())
            return;
        if (help && kit::help_file() == help)
            kit::mf_free(help);
        kit::help_set_file(till_help);
    }
};

}  // namespace

int16_t run_cash_day_dialog(int16_t mode)
{
    bool open_before, open_after;
    {
        dialog_files files;
        open_before = cashday::find_open_day_record() == 0;
        if (mode == 1)
            bc00_avaus(nullptr);
        else
            bc00_sulku(nullptr);
        open_after = cashday::find_open_day_record() == 0;
    }
    // What the caller tells the user depends on the day itself, not on how
    // the form ended.
    if (mode == 1)
        return open_after ? 1 : 0;
    return open_before && !open_after ? 1 : 0;
}
