#include "core/figures/FigureCsv.h"

#include "platform/Numbers.h"

namespace kestrava {

namespace {

std::string Field(const std::string& text, const CsvForm& form) {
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
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string NumberField(const FigureCell& cell, const CsvForm& form) {
    if (!cell.Number) return "";
    std::string text = numbers::General(*cell.Number);
    for (char& c : text)
        if (c == '.') c = form.Decimal;
    return text;
}

} // namespace

CsvForm SpreadsheetCsv(char decimal) { return {decimal == ',' ? ';' : ',', decimal, false}; }

CsvForm ClipboardRows(char decimal) { return {'\t', decimal, false}; }

std::string FiguresText(const std::vector<Figure>& figures, const TableUnits& units, const CsvForm& form) {
    std::string text;
    const std::string sep(1, form.Separator);
    bool first = true;
    for (const FigureColumn& column : FigureColumns(units)) {
        if (!first) text += sep;
        first = false;
        text += Field(column.Unit.empty() ? column.Title : column.Title + " [" + column.Unit + "]", form);
    }
    text += "\r\n";
    for (const Figure& f : figures) {
        first = true;
        for (const FigureCell& cell : FigureRow(f, units)) {
            if (!first) text += sep;
            first = false;
            text += cell.IsNumber ? NumberField(cell, form) : Field(cell.Text, form);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace kestrava
