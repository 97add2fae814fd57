#pragma once
#include "core/figures/FigureTable.h"
#include "core/sheets/SheetBook.h"

#include <string>
#include <vector>

namespace kestrava {

// One sheet as the Sheets window and the report list it: its file, page, scale, and the count and
// totals of its figures in the units the table shows (lines count no area).
struct SheetTotal {
    int Index = -1; // in the book; -1 for the job's total
    std::string File, Page, Scale;
    bool Shown = false;
    bool Missing = false;
    int Figures = 0;
    double Length = 0;
    double Area = 0;
};

struct SheetTotals {
    std::vector<SheetTotal> Sheets;
    SheetTotal Job; // every figure of the job, whichever sheet it is on
};

SheetTotals TotalsBySheet(const SheetBook& book, const std::vector<Figure>& figures, const TableUnits& units);

// The Sheet column's names, by sheet id; empty while the job is only the tablet area, so that a job
// without a drawing is listed, copied and exported as it always was.
FigureSheets FigureSheetNames(const SheetBook& book);

// "12.5": a total as the list shows a figure's value, to the same digits.
std::string ShownTotal(double value);

} // namespace kestrava
