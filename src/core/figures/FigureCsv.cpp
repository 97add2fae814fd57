/*
 * Writes tables of figures as delimited text. FiguresText builds the columns and rows, and
 * TableText joins them, sending texts through Field and numbers through NumberField. The form
 * passed along sets separator, decimal mark and quoting for the header and the rows alike.
 */
#include "core/figures/FigureCsv.h"

#include "core/figures/Cutouts.h"
#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace kestrava {

namespace {

// A spreadsheet runs a cell that begins with one of these as a formula.
bool RunAsFormula(const std::string& text) { return !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos; }

std::string Field(const std::string& cell, const CsvForm& form) {
    // The apostrophe makes it text: what the list shows, not what a formula of it would give.
    const std::string text = RunAsFormula(cell) ? "'" + cell : cell;
    // Tab-separated text is never quoted, whatever QuoteTexts says, so characters that would split
    // a cell or row are replaced instead.
    if (form.Separator == '\t') {
        std::string plain = text;
        for (char& c : plain)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        return plain;
    }
    const bool needs = text.find_first_of(std::string(1, form.Separator) + "\"\r\n") != std::string::npos;
    if (!form.QuoteTexts && !needs) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // A quote inside a quoted field is doubled: 5" pipe is written as "5"" pipe".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string NumberField(const FigureCell& cell, const CsvForm& form) {
    // A missing or non-finite value leaves an empty field; its separator is still written, so
    // later cells keep their columns.
    if (!cell.Number || !std::isfinite(*cell.Number)) return "";
    std::string text = numbers::General(*cell.Number);
    // Fifteen digits of a number near the largest double read back as infinity: all it needs, then.
    double back = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), back).ec != std::errc()) {
        char digits[32];
        // to_chars without a precision gives the shortest text that reads back as the same double,
        // which fits in 32 characters.
        const auto end = std::to_chars(digits, digits + sizeof digits, *cell.Number).ptr;
        text.assign(digits, end);
    }
    // Comes after the read-back, because from_chars accepts only a point as decimal mark.
    for (char& c : text)
        if (c == '.') c = form.Decimal;
    return text;
}

} // namespace

// With a decimal comma, a comma separator would clash with the numbers: 12,5 would need quotes to
// stay one cell.
CsvForm SpreadsheetCsv(char decimal) { return {decimal == ',' ? ';' : ',', decimal, false}; }

CsvForm ClipboardRows(char decimal) { return {'\t', decimal, false}; }

std::string TableText(const std::vector<FigureColumn>& columns, const std::vector<std::vector<FigureCell>>& rows,
                      const CsvForm& form) {
    std::string text;
    const std::string sep(1, form.Separator);
    bool first = true;
    for (const FigureColumn& column : columns) {
        if (!first) text += sep;
        first = false;
        text += Field(column.Unit.empty() ? column.Title : column.Title + " [" + column.Unit + "]", form);
    }
    text += "\r\n";
    for (const std::vector<FigureCell>& row : rows) {
        first = true;
        for (const FigureCell& cell : row) {
            if (!first) text += sep;
            first = false;
            // Numbers bypass Field, so a negative one keeps its leading minus and gets no
            // apostrophe.
            text += cell.IsNumber ? NumberField(cell, form) : Field(cell.Text, form);
        }
        text += "\r\n";
    }
    return text;
}

std::string FiguresText(const std::vector<Figure>& figures, const TableUnits& units, const CsvForm& form,
                        const FigureSheets& sheets, const FigureItems& items) {
    // Both flags are worked out over the whole list and handed to FigureRow and FigureColumns
    // alike. One figure with a cut-out gives every row the extra cells; differing flags would
    // shift cells away from their headings.
    const bool deductions = AnyCutouts(figures);
    const bool counts = AnyCounts(figures);
    std::vector<std::vector<FigureCell>> rows;
    for (const Figure& f : figures) rows.push_back(FigureRow(f, units, sheets, items, deductions, counts));
    return TableText(FigureColumns(units, sheets, items, deductions, counts), rows, form);
}

} // namespace kestrava
