// The screen helpers of the string functions.
#include "common/strings.h"

#include "kit/kit.h"
#include "kit/window.h"

void beep_times(int n)
{
    for (int i = 0; i < n; ++i)
        kit::beep();
}

void error_note(const char* text)
{
    kit::error_open();
    kit::error_print(text);
    kit::wait_key();
    kit::error_hide();
}

char message_wait(const char* text, const char*)
{
    // Room for the 79 characters copy_max may copy plus the terminator; a null text is shown as an
    // empty note.
    char shown[80];
    copy_max(shown, text ? text : "", 79);
    error_note(shown);
    return 'k';
}
