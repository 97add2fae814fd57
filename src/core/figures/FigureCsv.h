#pragma once
#include "core/figures/FigureTable.h"

#include <string>
#include <vector>

namespace kestrava {

// How figures are written as delimited text. Numbers are plain ("1234.5", never "1,234.5"), with
// `Decimal` as their decimal mark; units go in the header ("Area [Sq.M]"); lines end in CR LF.
struct CsvForm {
    char Separator = ',';
    char Decimal = '.';
    // Quote every text field (RFC 4180 form); otherwise only those that need it.
    bool QuoteTexts = true;
};

// The comma form of RFC 4180.
inline constexpr CsvForm Rfc4180Csv{',', '.', true};
// The form a spreadsheet of a locale with `decimal` as its decimal mark reads: ";" where the decimal
// mark is a comma.
CsvForm SpreadsheetCsv(char decimal);
// Tab-separated rows for the clipboard; tabs and line breaks inside a text become blanks.
CsvForm ClipboardRows(char decimal);

// The header line and one line per figure, in UTF-8.
// With `sheets`, each line names its figure's sheet; with `items`, its item.
std::string FiguresText(const std::vector<Figure>& figures, const TableUnits& units, const CsvForm& form,
                        const FigureSheets& sheets = {}, const FigureItems& items = {});
// Any table of columns and cells in the same form: its header line and one line a row.
std::string TableText(const std::vector<FigureColumn>& columns, const std::vector<std::vector<FigureCell>>& rows,
                      const CsvForm& form);

} // namespace kestrava
