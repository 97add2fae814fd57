/*
 * Adds up figure lengths and areas per sheet and for the whole job, and names the sheets for the
 * figure list. A first pass makes one entry per sheet in book order, so an index from the book
 * also addresses the totals; a second pass then adds each figure's table row.
 */
#include "core/sheets/SheetTotals.h"

#include <algorithm>

namespace kestrava {

namespace {

// The values are taken from the table's own row, so totals and list agree in every unit.
struct Columns {
    std::size_t Length = 0, Area = 0;
};

// Columns are found by key, so the sums don't depend on the table's column order.
Columns Find(const TableUnits& units) {
    const auto columns = FigureColumns(units);
    Columns c;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].Key == "length") c.Length = i;
        if (columns[i].Key == "area") c.Area = i;
    }
    return c;
}

void Add(SheetTotal& total, const std::vector<FigureCell>& row, const Columns& c) {
    ++total.Figures;
    // A cell without a number adds nothing, though its figure is still counted.
    total.Length += row[c.Length].Number.value_or(0);
    total.Area += row[c.Area].Number.value_or(0);
}

} // namespace

SheetTotals TotalsBySheet(const SheetBook& book, const std::vector<Figure>& figures, const TableUnits& units) {
    SheetTotals totals;
    for (std::size_t i = 0; i < book.Sheets().size(); ++i) {
        const Sheet& sheet = book.Sheets()[i];
        SheetTotal t;
        t.Index = static_cast<int>(i);
        t.File = SheetFile(sheet);
        t.Page = SheetPage(sheet);
        // This is the sheet's own scale; figures starting in a region may be measured at another.
        t.Scale = SheetScaleText(sheet.Calibration.Scale);
        t.Shown = t.Index == book.CurrentIndex();
        t.Missing = sheet.Missing;
        totals.Sheets.push_back(std::move(t));
    }
    const Columns c = Find(units);
    for (const Figure& f : figures) {
        const auto row = FigureRow(f, units);
        // Added before the sheet is looked up, so a figure whose sheet isn't in the book still
        // counts for the job.
        Add(totals.Job, row, c);
        int index = book.IndexOf(f.Sheet);
        // A figure of a job that had no sheets is on its one sheet.
        if (index < 0 && f.Sheet == 0 && book.Sheets().size() == 1) index = 0;
        if (index >= 0) Add(totals.Sheets[static_cast<std::size_t>(index)], row, c);
    }
    return totals;
}

FigureSheets FigureSheetNames(const SheetBook& book) {
    const auto& sheets = book.Sheets();
    // One drawing is enough for every sheet to be named, a tablet area among them included.
    if (std::all_of(sheets.begin(), sheets.end(), [](const Sheet& s) { return s.IsTabletArea(); })) return {};
    FigureSheets names;
    for (const Sheet& sheet : sheets) names[sheet.Id] = SheetName(sheet);
    return names;
}

std::string ShownTotal(double value) { return ShownCell({true, "", value, 1, 4}); }

} // namespace kestrava
