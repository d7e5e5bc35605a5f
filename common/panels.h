// The yes/no and yes/no/cancel question panels and the form exit query.
// Answer letters: 'k' yes, 'e' no, 'c' cancel.
#pragma once

namespace kit {
struct Form;
}

// The panels' button handlers: the answer 'k', 'e' or 'c', the panel ends
// with AC_EXIT. Returns 1.
int kysy_KE_kylla(kit::Form* panel);
int kysy_KE_ei(kit::Form* panel);
int kysy_KE_peru(kit::Form* panel);

// Yes/no panel with four lines of text (each cut at 40 characters; a line
// beginning with '/' is centred without the '/'). Starts on KYLLÄ when the
// default is 'k', else on EI. Esc does not leave it. Returns 'k' or 'e'.
char kysy_KE(char default_answer, const char* line1, const char* line2, const char* line3,
             const char* line4);

// Yes/no/cancel panel with one line (cut at 50; empty: "/Talletetaanko
// tiedot?"). Esc returns 'c'; a run that ends without a button (F10)
// returns '?', which callers take as cancel.
char kysy_KEP(char default_answer, const char* text);

// Key handler for Esc and F10 of a form: a changed form asks
// "/Talletetaanko tiedot?" (yes AC_EXIT, no AC_QUIT, cancel or Esc stays on
// the same item); an unchanged form ends with AC_QUIT. Returns 1.
int form_exit_query(kit::Form* form);
