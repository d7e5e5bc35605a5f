// The start of a list with its layout checks, the report after each engine
// call and the dump "siv_prms.log".
#include "common/siv_layout.h"
#include "common/siv.h"
#include "common/siv_internal.h"
#include "common/strings.h"

#include "kit/charset.h"
#include "kit/kit.h"
#include "kit/window.h"

#include <cstdio>
#include <cstring>
#include <string>

using siv_detail::set_error;

namespace {

constexpr const char* DUMP_FILE = "siv_prms.log";

// Both bounds count as inside, so outside(1, 1, 5) and outside(5, 1, 5) are false.
bool outside(int v, int lo, int hi)
{
    return v < lo || v > hi;
}

// The bounds in the order they are checked; the text of the first broken.
const char* layout_refusal()
{
    // Returns null when the layout holds. The two lengths are checked first because the later
    // checks use them as upper bounds.
    const siv_area& p = siv_prms;
    if (outside(p.row_length, 1, SIV_MAX_ROW))
        return "Rivinpituus virheellinen";
    if (outside(p.page_length, 1, SIV_MAX_PAGE))
        return "Sivunpituus virheellinen";
    // From here pl is at least 1, so each range 0..pl below is valid.
    int pl = p.page_length;
    if (outside(p.top_skip, 0, pl))
        return "Top-Skip virheellinen";
    if (outside(p.title_lines, 0, SIV_MAX_LINES))
        return "Yläotsikon rivimäärä virheellinen";
    if (outside(p.title_skip, 0, pl))
        return "Title_Skip virheellinen";
    if (outside(p.heading_lines, 0, SIV_MAX_LINES))
        return "Riviotsikkojen rivimäärä virheellinen";
    if (outside(p.heading_skip, 0, pl))
        return "Heading-Skip virheellinen";
    if (outside(p.footer_lines, 0, SIV_MAX_LINES))
        return "Alaotsikoilla liikaa rivejä";
    if (outside(p.footer_skip, 0, pl))
        return "Footer-Skip virheellinen";
    if (outside(p.bottom_skip, 0, pl))
        return "Bottom-Skip virheellinen";
    if (outside(p.pageno_row, 0, pl) || outside(p.pageno_col, 0, p.row_length)) {
        // Static because the pointer is returned and read after this function has ended; the next
        // refusal of this kind overwrites it.
        static char text[64];
        std::snprintf(text, sizeof text, "Sivulaskurin paikka virheellinen: row=%d, col=%d",
                      p.pageno_row, p.pageno_col);
        return text;
    }
    // The + 1 keeps at least one body line on the page. With a page length of 70, parts adding up
    // to 69 give 70 and pass, while parts adding up to 70 give 71 and are refused. Single parts
    // can be in range and still fail here.
    int sum = p.top_skip + p.title_lines + p.title_skip + p.heading_lines + p.heading_skip +
              p.footer_lines + p.footer_skip + p.bottom_skip + 1;
    if (sum > pl)
        return "Sivun koko virheellinen";
    return nullptr;
}

// Stores the text and gives the code to return, so a check can refuse in one statement.
// stale_screen is false just for the list that is already running, whose screen page must stay.
short refuse(const char* text, bool stale_screen)
{
    set_error(text);
    // The viewer must not show a page of an earlier list after this.
    if (stale_screen)
        siv_detail::discard_screen_file();
    return SIV_ERROR;
}

}  // namespace

short siv_init()
{
    // Tested before anything is changed, so a second start leaves the counters and the output of
    // the running list as they are.
    if (siv_prms.phase == 1)
        return refuse("Alustus on jo suoritettu!", false);
    siv_prms.page_counter = 1;
    siv_prms.line_counter = 0;
    siv_prms.phase = 0;
    if (siv_prms.file_name[0] == '\0')
        return refuse("Tiedostonimi antamatta!", true);
    if (const char* text = layout_refusal())
        return refuse(text, true);
    // Lines already held survive the start of a list; an empty hold, or one with a negative count,
    // is set to 0 and wiped.
    if (siv_hold.count <= 0) {
        siv_hold.count = 0;
        std::memset(siv_hold.lines, 0, sizeof siv_hold.lines);
    }
    // Comes after the layout checks, so a refused layout never gets as far as opening the output.
    if (!siv_detail::open_list_output())
        return refuse("Tiedostonavaus ei ok", true);
    // Needs the open output and goes out ahead of the list's own lines; an empty string writes
    // nothing, not even a newline.
    if (siv_prms.init_string[0] != '\0')
        siv_detail::write_line(siv_prms.init_string);
    siv_prms.phase = 1;
    short left = siv_detail::body_lines_left();
    // The hold gets the smaller of the two limits, so held lines cannot outgrow the body of the
    // page that has just begun.
    siv_hold.capacity = left < SIV_HOLD_LINES ? left : SIV_HOLD_LINES;
    // A good start also leaves a text in error_text. siv_report leaves SIV_INIT out of its
    // warnings, so this one is not shown as a problem.
    set_error("Alustus Ok, _P_SIV1, Ver 1.04");
    return SIV_OK;
}

void siv_report()
{
    // Looks at the return code first and then at the text: an error is shown and dumped, a text
    // without an error code is shown as a warning, and an empty text shows nothing.
    const siv_area& p = siv_prms;
    char text[256];
    if (p.return_code == SIV_ERROR) {
        std::snprintf(text, sizeof text, "%s Error: _p_siv1: t=%d p=%d %.61s %s ",
                      "SIV_3: ", p.function_code, p.return_code, p.error_text, DUMP_FILE);
        // Waits for a key, so the dump below is written after the user has seen the message. The
        // mode "w" replaces the dump of an earlier error.
        error_note(text);
        siv_dump_prms(DUMP_FILE, "w");
    } else if (p.error_text[0] != '\0' && p.function_code != SIV_INIT &&
               p.return_code != SIV_HOLD_FULL) {
        // A full hold does not come here even when it carries a text. The precision .61 limits how
        // much of error_text is read.
        std::snprintf(text, sizeof text, "Warning: _p_siv1: t=%d p=%d %.61s ", p.function_code,
                      p.return_code, p.error_text);
        kit::error_show(text, false, true);
    }
}

void siv_dump_prms(const char* file, const char* mode)
{
    // The whole text is gathered in s and written by a single call at the end; the order of the
    // add calls is the order of lines in the file.
    const siv_area& p = siv_prms;
    std::string s;
    char line[200];
    // Formats one line into the shared buffer and appends it. A result over 199 characters would
    // be cut and lose its newline; the longest field here takes 133.
    auto add = [&](const char* fmt, auto... v) {
        std::snprintf(line, sizeof line, fmt, v...);
        s += line;
    };
    s += "SIVUTULOSTUKSEN PARAM.ALUE \n";
    add("%.133s \n", p.current_line);
    add("Toim. koodi %d \n", p.function_code);
    add("Paluu koodi %d \n", p.return_code);
    add("Virheteksti %.61s \n", p.error_text);
    add("VaiheKdi    %d \n", p.phase);
    add("Rivilaskuri %d \n", p.line_counter);
    add("Sivulaskuri %d \n", p.page_counter);
    add("Rivejä jälj %d \n", p.lines_left);
    add("Viim. rivi  %d \n", p.last_line);
    s += "\n";
    add("Tdsto       %.31s \n", p.file_name);
    add("Rivin pituu %d \n", p.row_length);
    add("Sivun pituu %d \n", p.page_length);
    add("Top Skip    %d \n", p.top_skip);
    add("Title lines %d \n", p.title_lines);
    add("Title skip  %d \n", p.title_skip);
    add("Head. lines %d \n", p.heading_lines);
    add("Head. skip  %d \n", p.heading_skip);
    add("Blnk lin af %d \n", p.blank_line_after);
    add("Foot. lines %d \n", p.footer_lines);
    add("Foot. skip  %d \n", p.footer_skip);
    add("Bottom skip %d \n", p.bottom_skip);
    add("Pageno row  %d \n", p.pageno_row);
    add("Pageno col  %d \n", p.pageno_col);
    add("Left margin %d \n", p.left_margin);
    add("FF code     %d (0=riveillä, 1=FF) \n", p.formfeed);
    add("Open code   %d (0=w, 1=wa) \n", p.open_code);
    add("Init-String '%.39s'\n", p.init_string);
    // Only a mode starting with 'a' appends; null or another mode replaces the file.
    kit::write_text_file_utf8(file, s, mode != nullptr && mode[0] == 'a');
}
