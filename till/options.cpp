/*
 * Turns the option string into the log, voucher-file and day-override switches. All are reset
 * first, so a second call keeps nothing of an earlier string.
 */
#include "till/options.h"

#include "databases/audit_log.h"
#include "databases/tosnro.h"

char start_log_switch = '1';
char day_override_flag = 0;

void read_option_string(const char* s)
{
    day_log_switch = '0';
    sale_log_switch = '0';
    line_log_switch = '0';
    start_log_switch = '1';
    voucher_file_switch = '1';
    day_override_flag = 0;
    if (s == nullptr)
        return;
    char* on_switches[3] = {&day_log_switch, &sale_log_switch, &line_log_switch};
    char* off_switches[2] = {&start_log_switch, &voucher_file_switch};
    for (int i = 0; i < 5 && s[i] != '\0'; ++i) {
        // Any other character leaves the default: "0110" turns the sale and line logs on and the
        // start log off.
        if (i < 3 && s[i] == '1')
            *on_switches[i] = '1';
        else if (i >= 3 && s[i] == '0')
            *off_switches[i - 3] = '0';
    }
    day_override_flag = s[0] == 'S' ? 1 : 0;
}
