// Figures with hostile texts (quotes, separators, line breaks, formula starts, broken UTF-8) and
// numbers (NaN, infinities, the largest and the smallest doubles) written as CSV in each of its forms
// and read back by an RFC 4180 reader: every line has the header's fields, every text reads back as
// the cell held it (an apostrophe before a formula start; blanks for tabs and line breaks on the
// clipboard), every number as a plain number of its value, a number that is not finite as nothing.
#include "FuzzInput.h"

#include "core/figures/FigureCsv.h"
#include "core/figures/FigureTable.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kestrava;
using fuzz::Check;

using Row = std::vector<std::string>;

// Reads the text as RFC 4180 records ending in CR LF; a quote opens a field only at its start.
std::vector<Row> ReadCsv(const std::string& text, char separator) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    std::size_t i = 0;
    bool fieldStarted = false;
    while (i < text.size()) {
        const char c = text[i];
        if (!fieldStarted && c == '"') {
            ++i;
            for (;;) {
                Check(i < text.size()); // a quoted field runs to its closing quote
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            fieldStarted = true;
            // After the closing quote only a separator or the end of the line may follow.
            Check(i < text.size() && (text[i] == separator || text[i] == '\r'));
            continue;
        }
        if (c == separator) {
            row.push_back(field);
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == '\r') {
            Check(i + 1 < text.size() && text[i + 1] == '\n');
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            fieldStarted = false;
            i += 2;
        } else {
            Check(c != '\n' && c != '"'); // unquoted fields hold no line break and no quote
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    Check(row.empty() && field.empty()); // the text ends with a line end
    return rows;
}

// Clipboard rows: tab-separated, one line a row, nothing quoted.
std::vector<Row> ReadRows(const std::string& text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            row.push_back(field);
            field.clear();
        } else if (c == '\r') {
            Check(i + 1 < text.size() && text[i + 1] == '\n');
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            Check(c != '\n');
            field += c;
        }
    }
    Check(row.empty() && field.empty());
    return rows;
}

bool RunAsFormula(const std::string& t) { return !t.empty() && std::string_view("=+-@\t\r").find(t[0]) != std::string_view::npos; }

std::string ExpectedText(const std::string& cell, const CsvForm& form) {
    std::string text = RunAsFormula(cell) ? "'" + cell : cell;
    if (form.Separator == '\t')
        for (char& c : text)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

void CheckNumber(const std::string& field, const FigureCell& cell, const CsvForm& form) {
    if (!cell.Number || !std::isfinite(*cell.Number)) {
        Check(field.empty());
        return;
    }
    std::string plain = field;
    for (char& c : plain) {
        Check(c != form.Separator && c != '"' && c != ' ');
        if (c == form.Decimal) c = '.';
        else Check(c != '.' && c != ','); // one decimal mark, the form's own, and no thousands separator
    }
    double back = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), back);
    Check(ec == std::errc() && end == plain.data() + plain.size());
    const double v = *cell.Number;
    Check(std::isfinite(back));
    Check(back == v || std::abs(back - v) <= 1e-14 * std::abs(v));
}

std::string Hostile(fuzz::Input& in) {
    static const char* const texts[] = {"=1+2", "+SUM(A1)", "-3", "@x", "\tx", "\rx", "a,b", "a;b", "\"q\"",
                                        "line\r\nbreak", "", "Metres", "Sq.M", "\xe2\x89\x88", "\xff\xfe"};
    const std::uint8_t how = in.Byte();
    if (how < 128) return texts[how % (sizeof texts / sizeof texts[0])];
    return in.Text();
}

std::optional<double> Maybe(fuzz::Input& in) {
    if (in.Flag()) return std::nullopt;
    return in.Number();
}

Figure MakeFigure(fuzz::Input& in) {
    Figure f;
    f.Letter = 65 + static_cast<int>(in.Byte()) * 257 % 2000;
    f.Kind = in.Flag() ? FigureKind::Outline : FigureKind::Line;
    f.Length = in.Number();
    f.Area = Maybe(in);
    f.Volume = Maybe(in);
    f.Derived = Maybe(in);
    f.Calibration.Scale = in.Number();
    f.Calibration.Units = Hostile(in);
    f.Calibration.UnitsPerMetre = in.Number();
    f.Calibration.Slope = Hostile(in);
    f.Calibration.Depth = in.Number();
    if (in.Flag()) f.Calibration.FitPoints.push_back({});
    f.Time = Hostile(in);
    for (int n = in.Byte() % 6; n > 0; --n) f.Issues.push_back(static_cast<QualityIssue>(in.Pick(5)));
    f.Uncertainty.Length = in.Number();
    f.Uncertainty.Area = Maybe(in);
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    TableUnits units;
    units.UnitsPerMetre = in.Number();
    units.Length = Hostile(in);
    units.Area = Hostile(in);
    units.Volume = Hostile(in);
    units.Derived = Hostile(in);
    std::vector<Figure> figures;
    for (int n = in.Byte() % 8; n > 0 && in.More(); --n) figures.push_back(MakeFigure(in));

    const std::vector<FigureColumn> columns = FigureColumns(units);
    for (const CsvForm form : {Rfc4180Csv, SpreadsheetCsv(','), SpreadsheetCsv('.'), ClipboardRows(','),
                               ClipboardRows('.')}) {
        const std::string text = FiguresText(figures, units, form);
        const std::vector<Row> rows = form.Separator == '\t' ? ReadRows(text) : ReadCsv(text, form.Separator);
        Check(rows.size() == figures.size() + 1);
        Check(rows[0].size() == columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const FigureColumn& col = columns[c];
            Check(rows[0][c] == ExpectedText(col.Unit.empty() ? col.Title : col.Title + " [" + col.Unit + "]", form));
        }
        for (std::size_t r = 0; r < figures.size(); ++r) {
            const std::vector<FigureCell> cells = FigureRow(figures[r], units);
            Check(rows[r + 1].size() == cells.size());
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (cells[c].IsNumber) CheckNumber(rows[r + 1][c], cells[c], form);
                else Check(rows[r + 1][c] == ExpectedText(cells[c].Text, form));
            }
        }
    }
    return 0;
}
