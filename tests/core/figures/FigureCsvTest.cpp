#include "core/figures/FigureCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace kestrava::testing {
namespace {

// The cells of a CSV line of the RFC form (no line breaks inside fields here).
std::vector<std::string> Cells(const std::string& line, char separator) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == separator && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

std::vector<std::string> Line(const std::string& text, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = text.find("\r\n", start) + 2;
    return Cells(text.substr(start, text.find("\r\n", start) - start), ',');
}

// A spreadsheet runs a cell that begins with =, +, -, @, a tab or a carriage return as a formula; such
// texts (a rate description, a unit, a slope, anything typed) are written with an apostrophe before
// them, in every form. Numbers, negative ones too, stay numbers.
TEST(FigureCsv, TextsThatASpreadsheetWouldRunAreWrittenAsText) {
    Figure f;
    f.Letter = 'A';
    f.Length = -2.5;
    f.Derived = 3;
    f.Calibration.Scale = 100;
    f.Calibration.Units = "@SUM(A1:A9)";
    f.Calibration.Slope = "=1+1";
    f.Time = "+HYPERLINK(\"http://x\")";
    TableUnits units;
    units.Derived = "=HYPERLINK(\"http://x\",\"Cost\")";
    const std::vector<Figure> figures{f};

    const std::string rfc = FiguresText(figures, units, Rfc4180Csv);
    EXPECT_EQ(Line(rfc, 0)[5], "'=HYPERLINK(\"http://x\",\"Cost\")");
    const auto row = Line(rfc, 1);
    EXPECT_EQ(row[0], "A");
    EXPECT_EQ(row[2], "-2.5");
    EXPECT_EQ(row[7], "'@SUM(A1:A9)");
    EXPECT_EQ(row[8], "'=1+1");
    EXPECT_EQ(row[10], "'+HYPERLINK(\"http://x\")");
    for (const CsvForm& form : {SpreadsheetCsv(','), ClipboardRows('.')}) {
        const std::string text = FiguresText(figures, units, form);
        EXPECT_NE(text.find("'=1+1"), std::string::npos) << text;
        EXPECT_NE(text.find("'@SUM"), std::string::npos) << text;
    }
    for (const char* start : {"-x", "\tx", "\rx"}) {
        f.Calibration.Slope = start;
        const std::string text = FiguresText({f}, units, Rfc4180Csv);
        EXPECT_NE(text.find(std::string("\"'") + start), std::string::npos) << text;
    }
}

// As a program reading the file takes the number, whatever this process's locale.
double ReadBack(const std::string& cell) {
    double v = 0;
    const auto result = std::from_chars(cell.data(), cell.data() + cell.size(), v);
    return result.ec == std::errc() && result.ptr == cell.data() + cell.size() ? v : 0;
}

// CSV never holds a word such as inf for a number, and the largest numbers read back as themselves.
TEST(FigureCsv, EveryNumberReadsBackAsItself) {
    Figure f;
    f.Letter = 'A';
    f.Length = std::numeric_limits<double>::max();
    f.Area = -std::numeric_limits<double>::max();
    f.Volume = std::numeric_limits<double>::infinity();
    f.Derived = std::numeric_limits<double>::quiet_NaN();
    f.Calibration.Scale = 100;
    const auto row = Line(FiguresText({f}, TableUnits{}, Rfc4180Csv), 1);
    EXPECT_EQ(ReadBack(row[2]), std::numeric_limits<double>::max()) << row[2];
    EXPECT_EQ(ReadBack(row[3]), -std::numeric_limits<double>::max()) << row[3];
    EXPECT_EQ(row[4], "");
    EXPECT_EQ(row[5], "");
}

// The Sheet column follows the figure's name once the job has a drawing, and names the figure's own
// sheet; without sheet names the lines are those of a job without a drawing, column for column.
TEST(FigureCsv, TheSheetColumnNamesEachFiguresSheetOnlyWhenTheJobHasOne) {
    Figure a;
    a.Letter = 'A';
    a.Sheet = 1;
    a.Length = 40;
    Figure b = a;
    b.Letter = 'B';
    b.Sheet = 2;
    b.Length = 20;
    const TableUnits units;
    const std::string plain = FiguresText({a, b}, units, Rfc4180Csv);
    const FigureSheets names{{1, "plan, \"east\".pdf page 1"}, {2, "site.tif"}};
    const std::string withSheets = FiguresText({a, b}, units, Rfc4180Csv, names);

    std::vector<std::string> header = Line(plain, 0);
    EXPECT_EQ(Line(plain, 1)[0], "A");
    EXPECT_EQ(std::find(header.begin(), header.end(), "Sheet"), header.end());
    header.insert(header.begin() + 1, "Sheet");
    EXPECT_EQ(Line(withSheets, 0), header);
    for (int line : {1, 2}) {
        std::vector<std::string> row = Line(plain, line);
        row.insert(row.begin() + 1, line == 1 ? "plan, \"east\".pdf page 1" : "site.tif");
        EXPECT_EQ(Line(withSheets, line), row) << "line " << line;
    }
    // A figure whose sheet is not named (a job's sheet that is gone) keeps its place with an empty cell.
    b.Sheet = 9;
    EXPECT_EQ(Line(FiguresText({b}, units, Rfc4180Csv, names), 1)[1], "");
}

// The Item column follows the figure's name (and its sheet) once the job has items; a line of a length
// item with a height shows its wall area as its area. A job without items is written as it always was.
TEST(FigureCsv, TheItemColumnNamesEachFiguresItemOnlyWhenTheJobHasItems) {
    Figure a;
    a.Letter = 'A';
    a.Item = 2;
    a.Length = 20;
    Figure b = a;
    b.Letter = 'B';
    b.Item = 0;
    const TableUnits units;
    const FigureItems items{{1, {"Screed", std::nullopt}}, {2, {"Skirting", 0.1}}};
    const std::string plain = FiguresText({a, b}, units, Rfc4180Csv);
    for (const FigureSheets& sheets : {FigureSheets{}, FigureSheets{{0, "site.tif"}}}) {
        const std::size_t at = sheets.empty() ? 1 : 2;
        const std::string base = FiguresText({a, b}, units, Rfc4180Csv, sheets);
        const std::string withItems = FiguresText({a, b}, units, Rfc4180Csv, sheets, items);
        std::vector<std::string> header = Line(base, 0);
        header.insert(header.begin() + static_cast<std::ptrdiff_t>(at), "Item");
        EXPECT_EQ(Line(withItems, 0), header);
        std::vector<std::string> rowA = Line(base, 1), rowB = Line(base, 2);
        EXPECT_EQ(rowA[at + 2], "");
        rowA[at + 2] = "2"; // 20 m x 0.1 m
        rowA.insert(rowA.begin() + static_cast<std::ptrdiff_t>(at), "Skirting");
        rowB.insert(rowB.begin() + static_cast<std::ptrdiff_t>(at), "");
        EXPECT_EQ(Line(withItems, 1), rowA);
        EXPECT_EQ(Line(withItems, 2), rowB);
    }
    EXPECT_EQ(Line(plain, 0).size(), FigureColumns(units).size());
}

} // namespace
} // namespace kestrava::testing
