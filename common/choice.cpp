/*
 * Finds help and choice files by name, loads them, and looks up keyed values in memory files. For
 * loading, the name is resolved case-blind and test-opened, then the file is scanned for its size
 * and finally registered as help or read into a memory file of that size. The two lookups select a
 * section, find the row of the key, cut the value out of it and clear the selection. That
 * selection is state kept in the memory file, so each way out after a successful select has to
 * clear it.
 */
#include "common/choice.h"

#include "common/strings.h"
#include "kit/charset.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Longest row the kit's reader gives is 255 characters.
constexpr int ROW_BUF = 300;

// The readable regular file of that name (also case-blind, as files copied
// from DOS may be upper case); empty when none.
std::string readable_file(const char* name)
{
    std::string path = kit::find_file_nocase(name);
    if (path.empty())
        return path;
    // Opened just to test that it is a regular file within the size limit; the descriptor is
    // closed at once and the callers get the path.
    int fd = kit::open_regular_file(path, kit::text_file_limit(path));
    if (fd < 0)
        return std::string();
    ::close(fd);
    return path;
}

// readable_file(name), or empty after telling that the file (of that kind)
// is not there.
std::string readable_or_note(const char* name, const char* kind)
{
    std::string path = readable_file(name);
    if (path.empty()) {
        char text[300];
        // readable_file gives an empty path both for a missing file and for one it could not open,
        // so the name is looked up again to choose the message.
        if (kit::find_file_nocase(name).empty())
            std::snprintf(text, sizeof text, "VIRHE: %s'%s' ei löydy ", kind, name);
        else  // there, but a FIFO, a device or too large
            std::snprintf(text, sizeof text, "VIRHE: %s", kit::file_fault());
        error_note(text);
    }
    return path;
}

// The value of a keyed row: after the key's length, leading blanks skipped,
// one trailing newline and trailing blanks cut.
std::string row_value(const char* row, const char* key)
{
    size_t klen = std::strlen(key);
    size_t rlen = std::strlen(row);
    // A row shorter than the key, such as the empty buffer after a failed read, gives an empty
    // value instead of reading past its end.
    size_t i = klen < rlen ? klen : rlen;
    while (i < rlen && row[i] == ' ')
        ++i;
    // The newline goes before the blanks, since blanks in front of it would otherwise stay. With
    // key "TL1" the row "TL1  Kassa  \n" gives "Kassa".
    size_t end = rlen;
    if (end > i && row[end - 1] == '\n')
        --end;
    while (end > i && row[end - 1] == ' ')
        --end;
    return std::string(row + i, end - i);
}

}  // namespace

kit::MemFile* load_help_file(const char* name)
{
    std::string path = readable_or_note(name, "help-tiedosto ");
    if (path.empty())
        return nullptr;
    int rows = 0, widest = 0;
    // A file that cannot be scanned or has no rows gives nullptr without a note from here.
    if (!kit::mf_scan(path.c_str(), &rows, &widest) || rows <= 0)
        return nullptr;
    return kit::help_register_file(path.c_str(), rows);
}

kit::MemFile* load_choice_file(const char* name)
{
    std::string path = readable_or_note(name, "");
    if (path.empty())
        return nullptr;
    int rows = 0, widest = 0;
    // The scan comes first because mf_create needs the number of rows and the widest row before
    // anything is read.
    if (!kit::mf_scan(path.c_str(), &rows, &widest))
        return nullptr;
    if (rows <= 0 || widest <= 0) {
        char text[300];
        std::snprintf(text, sizeof text, "VIRHE: choice-list '%s' rivi=%d ja sarake=%d  ", name,
                      rows, widest);
        error_note(text);
        return nullptr;
    }
    kit::MemFile* mf = kit::mf_create(rows, widest);
    if (mf == nullptr)
        return nullptr;
    // On success the caller owns the memory file and frees it with mf_free; a failed read frees it
    // here.
    if (kit::mf_read(mf, path.c_str()) < 0) {
        kit::mf_free(mf);
        return nullptr;
    }
    return mf;
}

short GetPrivateMfpString(const char* section, const char* key, const char* def, char* out,
                          short size, kit::MemFile* mf)
{
    // The default goes in first, so a missing file, section or key can return without touching out
    // again.
    copy_max(out, def ? def : "", size);
    if (mf == nullptr || kit::mf_select(mf, section) != 0)
        return 0;
    short result = 0;
    int row = kit::mf_find(mf, key);
    if (row >= 0) {
        char buf[ROW_BUF];
        buf[0] = '\0';
        // Clears an older error, so that the test of kit::error() after the read concerns this
        // row.
        kit::reset_error();
        if (kit::mf_get_row(mf, row, buf, sizeof buf) < 0 || kit::error() != 0) {
            char text[256];
            std::snprintf(text, sizeof text, "GetPrivateMfpString: SK_ERR=%d, %s, %s, oletus %s",
                          kit::error(), section, key, def ? def : "");
            text[78] = '\0';
            kit::error_timed(text, 150);
        }
        std::string v = row_value(buf, key);
        copy_max(out, v.c_str(), size);
        // Measured on out after the cut: with size 5 the value "Kassakone" gives "Kassa" and 5.
        result = static_cast<short>(std::strlen(out));
    }
    kit::mf_clear_selection(mf);
    return result;
}

short chon_selitys(kit::MemFile* mf, const char* section, const char* key, char* out, short size)
{
    out[0] = '\0';
    if (key == nullptr || key[0] == '\0')
        return 1;
    // The key itself is the fallback text, so the not-found returns below leave something to show.
    // A found row overwrites it, even with an empty value.
    copy_max(out, key, size);
    if (mf == nullptr || kit::mf_select(mf, section) != 0)
        return 1;
    int row = kit::mf_find(mf, key);
    if (row < 0) {
        // The section was selected above, so this early return must clear it too.
        kit::mf_clear_selection(mf);
        return 1;
    }
    char buf[ROW_BUF];
    buf[0] = '\0';
    kit::reset_error();
    if (kit::mf_get_row(mf, row, buf, sizeof buf) < 0 || kit::error() != 0) {
        char text[400];
        std::snprintf(text, sizeof text, "%s%s SK_ERR=%d ryhmä=%s, rivi=%s, rownr=%d",
                      "VIEWS_3: ", "chon_selitys", kit::error(), section, key, row);
        error_note(text);
    }
    std::string v = row_value(buf, key);
    copy_max(out, v.c_str(), size);
    kit::mf_clear_selection(mf);
    return 0;
}
