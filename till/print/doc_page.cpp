/*
 * Writes document lines to the open stream and keeps doc_settings.page_line in step, which is what
 * padding and page breaks rely on. Callers build a line with the placing and cutting functions;
 * the printing functions then add the margin, cut, write and count it. Without an open stream the
 * bytes are dropped but the lines are still counted. A layout must be loaded first, as margins and
 * rows come from it.
 */
#include "till/print/doc_page.h"

#include <algorithm>
#include <cstdio>

#include "common/views.h"

short layout_value(document_value v)
{
    return doc_settings.document_layout[v];
}

bool invoice_layout()
{
    return doc_settings.layout_kind == LAYOUT_INVOICE;
}

void place_at(std::string& line, int column, const std::string& text)
{
    column = std::clamp(column, 0, DOC_LINE_MAX);
    if (static_cast<int>(line.size()) < column)
        line.append(static_cast<size_t>(column) - line.size(), ' ');
    line += text;
}

void cut_at(std::string& line, int column)
{
    column = std::max(column, 0);
    if (static_cast<int>(line.size()) > column)
        line.resize(static_cast<size_t>(column));
}

void bring_to(std::string& line, int column)
{
    column = std::clamp(column, 0, DOC_LINE_MAX);
    line.resize(static_cast<size_t>(column), ' ');
}

std::string money_text(int64_t amount)
{
    static const char picture[] = "###.###@##";
    char out[sizeof picture];
    // Casting a larger amount to 32 bits would change its value, so the picture itself is returned
    // instead.
    if (amount < INT32_MIN || amount > INT32_MAX)
        return picture;  // as the picture shows an amount it cannot take
    format_amount(out, static_cast<int32_t>(amount), picture);
    return out;
}

std::string date_text(int32_t ymd)
{
    char out[16] = {};
    long_to_date(out, ymd, "DD.MM.YYYY");
    return out;
}

namespace {

void write_raw(const std::string& s)
{
    if (doc_settings.document_stream != nullptr)
        std::fwrite(s.data(), 1, s.size(), doc_settings.document_stream);
}

void count_lines(int n)
{
    // Summed as int and capped at 32767, since a short that turned negative would make pad_to_row
    // write thousands of lines.
    int v = doc_settings.page_line + n;
    doc_settings.page_line = static_cast<short>(std::min(v, 32767));
}

}  // namespace

void print_margined_line(int margin, std::string& text, int width)
{
    margin = std::clamp(margin, 0, DOC_LINE_MAX);
    width = std::max(width, 0);
    std::string line(static_cast<size_t>(margin), ' ');
    line += text;
    // Cutting comes before the newline is added, so a cut line still ends; margin 4 and width 80
    // cut at 84.
    cut_at(line, std::min(DOC_LINE_MAX, margin + width));
    line += '\n';
    write_raw(line);
    count_lines(static_cast<int>(std::count(line.begin(), line.end(), '\n')));
    text.clear();
}

void print_line(std::string& text)
{
    print_margined_line(layout_value(DL_VASEN_MARGIN), text, layout_value(DL_OIKEA_MARGIN));
}

void print_text(const std::string& text)
{
    std::string copy = text;
    print_line(copy);
}

void print_line_at(int margin, const std::string& text, int width)
{
    std::string copy = text;
    print_margined_line(margin, copy, width);
}

void print_empty_lines(int n)
{
    for (int i = 0; i < n; ++i) {
        write_raw("\n");
        count_lines(1);
    }
}

void pad_to_row(int row)
{
    while (doc_settings.page_line < row) {
        write_raw("\n");
        count_lines(1);
    }
}

void print_separator(char c)
{
    std::string line;
    place_at(line, layout_value(DL_SUMMA_POS), std::string(10, c == '-' ? '-' : '='));
    print_line(line);
}

void end_page()
{
    if (layout_value(DL_SIVUN_PITUUS) != 0)
        pad_to_row(layout_value(DL_SIVUN_PITUUS));
    cut_paper();
    // cut_paper adds its feed lines to page_line, so the reset has to come after it.
    doc_settings.page_line = 0;
}

int check_page_break(int n)
{
    if (layout_value(DL_SIVUN_PITUUS) == 0)
        return 0;
    // With TUOTE-VIIMRIV 46 and n 3 the page ends once 42 lines are counted.
    if (doc_settings.page_line >= layout_value(DL_TUOTE_VIIMRIV) - n - 1) {
        end_page();
        pad_to_row(layout_value(DL_TUOTE_RIVI));
        return 1;
    }
    return 0;
}
