// Seller and payment-method codes become rows "code  name" of the in-memory
// lists, where a row beginning with '*' starts a section and the code ends at
// the first blank: such codes would drop out of the lists.
#include <cstring>

#include "kit/config.h"
#include "params/tq7.h"

const char* code_refusal(const char* code)
{
    if (code == nullptr || code[0] == '\0')
        return nullptr;
    if (code[0] == '*')
        return "Koodi ei saa alkaa tähdellä (*)";
    if (std::strchr(code, ' ') != nullptr)
        return kit::validation_text(8);  // "Tieto ei saa sisältää välilyöntejä"
    return nullptr;
}

void code_text(char* out, int size, const char* code, int width)
{
    int n = 0;
    while (n < width && n < size - 1 && code[n] != '\0')
        ++n;
    std::memcpy(out, code, static_cast<size_t>(n));
    while (n > 0 && out[n - 1] == ' ')
        --n;
    out[n] = '\0';
}
