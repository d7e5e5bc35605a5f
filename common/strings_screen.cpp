// The two screen helpers of the string functions.
#include "common/strings.h"

#include "kit/kit.h"
#include "kit/window.h"

void beep_times(int n)
{
    for (int i = 0; i < n; ++i)
        kit::beep();
}

char message_wait(const char* text, const char*)
{
    char shown[80];
    copy_max(shown, text ? text : "", 79);
    kit::error_open();
    kit::error_print(shown);
    kit::wait_key();
    kit::error_hide();
    return 'k';
}
