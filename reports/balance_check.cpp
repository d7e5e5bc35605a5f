// The balance check of a cumulative cash record and its log "KUMKASSA.LOG".
#include <cstdio>
#include <string>

#include "common/views.h"
#include "kit/charset.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "reports/statement.h"

namespace {

// The same text in every entry, as the shop's earlier logs have it.
constexpr const char* LOG_STAMP = "Mon Apr 10 16:13:14 1995";

}  // namespace

int64_t kumkassa_difference(const KumKassaLask& r)
{
    // Gift cards sold were paid with money that no sale holds, and the
    // groups 02990 and 03990 were paid as no other figure holds.
    return static_cast<int64_t>(r.pankkiin_mk) - r.otot_mk - r.suoritukset_mk - r.netto_myy_mk -
           r.lahjak_myynti_mk + r.luotto_mk + r.special_groups_mk;
}

int append_check_log(const char* file, const char* text, const char* function)
{
    FILE* f = std::fopen(file, "a");
    if (f == nullptr)
        return 1;
    std::string entry = std::string("\n--------------------------------- ") + LOG_STAMP + "\n" +
                        function + "\n" + text + "\n";
    std::fputs(kit::to_utf8(entry).c_str(), f);
    std::fclose(f);
    return 1;
}

int sis_tark_kumkassalask(const KumKassaLask* rec)
{
    const int64_t diff = kumkassa_difference(*rec);
    if (diff == 0)
        return 1;
    char amount[16] = {};
    format_amount(amount, diff, "##.###.###@##");
    const char* trimmed = amount;
    while (*trimmed == ' ')
        ++trimmed;
    kit::error_open();
    kit::beep();
    kit::error_printf("Havaittu virhe kumkassalask. %ld sis. tarkastuksessa, erotus=%s ",
                      static_cast<long>(rec->kum_kl_key), trimmed);
    kit::wait_key();
    kit::error_hide();

    char text[512];
    std::snprintf(text, sizeof text,
                  "recpKumKassaLask->kum_kl_key %ld \n"
                  "\n"
                  "  recpKumKassaLask->luotto_mk %ld \n"
                  "+ recpKumKassaLask->pankkiin_mk %ld \n"
                  "+- recpKumKassaLask->lahjak_maksut_mk %ld \n"
                  "- recpKumKassaLask->suoritukset_mk %ld \n"
                  "- recpKumKassaLask->otot_mk %ld \n"
                  "- recpKumKassaLask->netto_myy_mk %ld \n"
                  " != 0L vaan %lld \n",
                  static_cast<long>(rec->kum_kl_key), static_cast<long>(rec->luotto_mk),
                  static_cast<long>(rec->pankkiin_mk), static_cast<long>(rec->lahjak_maksut_mk),
                  static_cast<long>(rec->suoritukset_mk), static_cast<long>(rec->otot_mk),
                  static_cast<long>(rec->netto_myy_mk), static_cast<long long>(diff));
    append_check_log(KUMKASSA_LOG, text, "sis_tark_kumkassalask");
    return 0;
}
