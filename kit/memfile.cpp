#include "kit/memfile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kit/charset.h"
#include "kit/config.h"
#include "kit/core_internal.h"
#include "kit/kit.h"

namespace kit {

struct MemFile {
    int capacity = 0;
    int width = 0;
    int used = 0;
    std::vector<char> data;  // capacity rows of width + 1 bytes
    bool selected = false;
    std::string section;
    int view_start = 0;
    int view_count = 0;

    char* at(int abs_row) { return data.data() + static_cast<std::size_t>(abs_row) * (width + 1); }
};

namespace {

constexpr int kMaxRow = 255;
constexpr long long kMaxCells = 32LL << 20;  // bytes of a memory file read from a file

// Lines of a text file as the memory-file reader sees them.
bool read_lines(const char* path, std::vector<std::string>* lines)
{
    std::string text;
    if (!path || !read_text_file(path, &text))
        return false;
    int tab = std::max(1, config().tab_width);
    lines->clear();
    std::string line;
    auto finish = [&] {
        if (static_cast<int>(line.size()) > kMaxRow)
            line.resize(kMaxRow);
        lines->push_back(std::move(line));
        line.clear();
    };
    for (char ch : text) {
        if (ch == '\n') {
            finish();
        } else if (ch == '\t') {
            int next = (static_cast<int>(line.size()) / tab + 1) * tab;
            if (next > kMaxRow + 1)
                next = kMaxRow + 1;
            line.append(next - line.size(), ' ');
        } else if (line.size() <= kMaxRow) {
            line.push_back(ch);
        }
    }
    if (!line.empty())
        finish();
    return true;
}

bool is_header(const char* row)
{
    return row[0] != 0 && row[0] == config().mf_chars[0];
}

// Section name of a header row: without a trailing ",X" option and blanks.
std::string header_name(const char* row)
{
    std::string n(row);
    while (!n.empty() && n.back() == ' ')
        n.pop_back();
    char sep = config().mf_chars[1];
    if (n.size() >= 3 && n[n.size() - 2] == sep)
        n.resize(n.size() - 2);
    return n;
}

bool in_view(const MemFile* mf, int row)
{
    if (row < 0)
        return false;
    if (mf->selected)
        return row < mf->view_count;
    return row < mf->capacity;
}

struct HelpState {
    MemFile* current = nullptr;
    std::vector<MemFile*> owned;
};
HelpState& H()
{
    static HelpState h;
    return h;
}

// A memory file of rows x widest holding the file; null when it cannot be
// made or read.
MemFile* create_and_read(const char* path, int rows, int widest)
{
    MemFile* mf = mf_create(rows, std::max(1, widest));
    if (!mf)
        return nullptr;
    if (mf_read(mf, path) < 0) {
        mf_free(mf);
        return nullptr;
    }
    return mf;
}

}  // namespace

bool mf_scan(const char* path, int* rows, int* widest)
{
    std::vector<std::string> lines;
    if (!read_lines(path, &lines)) {
        set_error(KE_NOT_FOUND);
        if (rows)
            *rows = 0;
        if (widest)
            *widest = 0;
        return false;
    }
    int w = 0;
    for (const auto& l : lines)
        w = std::max(w, static_cast<int>(l.size()));
    // Rows of the widest row's width: many empty rows and one long one
    // would take far more memory than the file has bytes.
    if (static_cast<long long>(lines.size()) * (w + 1) > kMaxCells) {
        set_error(KE_MEMORY);
        if (rows)
            *rows = 0;
        if (widest)
            *widest = 0;
        return false;
    }
    if (rows)
        *rows = static_cast<int>(lines.size());
    if (widest)
        *widest = w;
    reset_error();
    return true;
}

MemFile* mf_create(int rows, int width)
{
    if (rows < 0 || width < 0 || static_cast<long long>(rows) * (width + 1) > (1LL << 30)) {
        set_error(KE_MEMORY);
        return nullptr;
    }
    auto* mf = new (std::nothrow) MemFile;
    if (!mf) {
        set_error(KE_MEMORY);
        return nullptr;
    }
    try {
        mf->data.assign(static_cast<std::size_t>(rows) * (width + 1), 0);
    } catch (const std::bad_alloc&) {
        delete mf;
        set_error(KE_MEMORY);
        return nullptr;
    }
    mf->capacity = rows;
    mf->width = width;
    reset_error();
    return mf;
}

void mf_free(MemFile* mf)
{
    if (!mf)
        return;
    auto& h = H();
    if (h.current == mf)
        h.current = nullptr;
    h.owned.erase(std::remove(h.owned.begin(), h.owned.end(), mf), h.owned.end());
    delete mf;
}

int mf_read(MemFile* mf, const char* path)
{
    if (!mf)
        return -1;
    std::vector<std::string> lines;
    if (!read_lines(path, &lines)) {
        set_error(KE_NOT_FOUND);
        return -1;
    }
    std::fill(mf->data.begin(), mf->data.end(), 0);
    mf_clear_selection(mf);
    int n = std::min(mf->capacity, static_cast<int>(lines.size()));
    for (int i = 0; i < n; ++i) {
        std::size_t len = std::min<std::size_t>(lines[i].size(), mf->width);
        std::memcpy(mf->at(i), lines[i].data(), len);
    }
    mf->used = n;
    reset_error();
    return n;
}

MemFile* mf_load(const char* path)
{
    int rows = 0, widest = 0;
    if (!mf_scan(path, &rows, &widest) || rows <= 0)
        return nullptr;
    return create_and_read(path, rows, widest);
}

int mf_capacity(const MemFile* mf)
{
    return mf ? mf->capacity : 0;
}
int mf_width(const MemFile* mf)
{
    return mf ? mf->width : 0;
}
int mf_used(const MemFile* mf)
{
    return mf ? mf->used : 0;
}
int mf_rows(const MemFile* mf)
{
    if (!mf)
        return 0;
    return mf->selected ? mf->view_count : mf->used;
}

const char* mf_row(MemFile* mf, int row)
{
    if (!mf || !in_view(mf, row)) {
        set_error(KE_NOT_FOUND);
        return nullptr;
    }
    return mf->at(mf_view_start(mf) + row);
}

int mf_get_row(MemFile* mf, int row, char* out, int size)
{
    const char* r = mf_row(mf, row);
    if (!r) {
        if (out && size > 0)
            out[0] = 0;
        return -1;
    }
    reset_error();
    int len = static_cast<int>(std::strlen(r));
    if (!out || size <= 0)
        return len;
    int n = std::min(len, size - 1);
    std::memcpy(out, r, n);
    out[n] = 0;
    return n;
}

int mf_put_row(MemFile* mf, int row, const char* text)
{
    if (!mf || !in_view(mf, row)) {
        set_error(KE_NOT_FOUND);
        return -1;
    }
    int abs = mf_view_start(mf) + row;
    char* dst = mf->at(abs);
    std::memset(dst, 0, mf->width + 1);
    if (text) {
        std::size_t len = std::min<std::size_t>(std::strlen(text), mf->width);
        std::memcpy(dst, text, len);
    }
    mf->used = std::max(mf->used, abs + 1);
    reset_error();
    return 0;
}

int mf_select(MemFile* mf, const char* name)
{
    if (!mf || !name)
        return -1;
    for (int r = 0; r < mf->used; ++r) {
        const char* row = mf->at(r);
        if (!is_header(row) || header_name(row) != name)
            continue;
        int end = r + 1;
        while (end < mf->used && !is_header(mf->at(end)))
            ++end;
        mf->selected = true;
        mf->section = name;
        mf->view_start = r + 1;
        mf->view_count = end - (r + 1);
        return 0;
    }
    return -1;
}

void mf_clear_selection(MemFile* mf)
{
    if (!mf)
        return;
    mf->selected = false;
    mf->section.clear();
    mf->view_start = 0;
    mf->view_count = 0;
}

const char* mf_current_section(const MemFile* mf)
{
    return (mf && mf->selected) ? mf->section.c_str() : nullptr;
}

int mf_find(MemFile* mf, const char* prefix)
{
    if (!mf || !prefix)
        return -1;
    std::size_t n = std::strlen(prefix);
    int rows = mf_rows(mf);
    for (int r = 0; r < rows; ++r) {
        const char* row = mf->at(mf_view_start(mf) + r);
        if (std::strncmp(row, prefix, n) == 0)
            return r;
    }
    return -1;
}

int mf_view_start(const MemFile* mf)
{
    return (mf && mf->selected) ? mf->view_start : 0;
}

MemFile* help_register_file(const char* path, int rows)
{
    int scanned = 0, widest = 0;
    if (!mf_scan(path, &scanned, &widest))
        return nullptr;
    if (rows <= 0)
        rows = scanned;
    MemFile* mf = create_and_read(path, rows, widest);
    if (!mf)
        return nullptr;
    H().owned.push_back(mf);
    H().current = mf;
    return mf;
}

MemFile* help_file()
{
    return H().current;
}

MemFile* help_set_file(MemFile* mf)
{
    MemFile* old = H().current;
    H().current = mf;
    return old;
}

namespace detail {
void help_files_free()
{
    auto owned = H().owned;
    for (MemFile* mf : owned)
        mf_free(mf);
    H().owned.clear();
    H().current = nullptr;
}
}  // namespace detail

}  // namespace kit
