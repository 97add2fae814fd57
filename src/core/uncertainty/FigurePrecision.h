#pragma once
#include "core/figures/FigureTable.h"
#include "core/uncertainty/FigureUncertainty.h"
#include "core/figures/PlusMinus.h"
#include "core/geometry/PointList.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

class Calibration;
struct UnitRow;

struct FigureValues {
    double Length = 0, Area = 0, Volume = 0, Derived = 0;
};

// What one figure is made of for the uncertainty: its points in counts, in tracing order, an outline
// with its first point repeated at the end.
struct TracedFigure {
    std::vector<CountPoint> Points;
    bool Outline = false;
};

// The last figure of the point list (the points after the previous end mark up to the last one).
TracedFigure LastTracedFigure(const PointList& points);

// The uncertainty of a figure traced with points good to `accuracyCounts` (a tablet's accuracy or the
// mouse's pixel, in counts), measured through the calibration in force: the points' share from their
// positions (to first order, the area's second-order share and the lengthening noise gives a line), the
// calibration's own from its fit (none for a typed scale), added as variances.
FigureUncertainty FigureUncertaintyOf(const TracedFigure& figure, double accuracyCounts, const Calibration& calibration);

// The uncertainty of a finished figure measured with a scale (no fit), over its points as they are now
// (after its corners were edited): the points' share alone, each good to `accuracyCounts`.
FigureUncertainty ReshapedFigureUncertainty(const Figure& figure, double accuracyCounts);

// Its two shares apart, for a figure traced more than once: the fit's alone, the same for every
// tracing, and the points' alone, here for points off by `sigmaCounts` along each axis (the least the
// instrument's resolution allows, say).
FigureUncertainty FitShareOf(const TracedFigure& figure, double accuracyCounts, const Calibration& calibration);
FigureUncertainty PointShareOf(const TracedFigure& figure, double sigmaCounts, const Calibration& calibration);

// The same uncertainty in a unit `ratio` times as many to the metre (the derived value's stays).
FigureUncertainty InOtherUnits(FigureUncertainty u, double ratio);

// "±2.0 Sq.M (0.20 %) 1 s.d." for an area, "±0.12 M (0.050 %) 1 s.d." for a length: the uncertainty
// times the coverage factor (1 or 2), and its share of the value, each to at most two significant
// digits and never in powers of ten, then what it stands for; the unit text as the history headers
// have it.
std::string PlusMinusText(double uncertainty, double value, const std::string& unit, int coverage);
// The value rounded to the plus-minus's last digit before it: "100.0 ±2.0 Sq.M (2.0 %) 1 s.d.".
std::string ValuePlusMinusText(double uncertainty, double value, const std::string& unit, int coverage);

// Every value's plus-minus on lines of its own, with what they come from, for a tooltip. `values` are
// the figure's length, area, volume and derived value as shown.
std::string PlusMinusDetails(const FigureUncertainty& u, const FigureValues& values, const UnitRow& unit,
                             const std::string& source, int coverage);

// "A: area 100.00 ±0.11 Sq.M (0.11 %) 1 s.d., length 40.00 ±0.11 M (0.28 %) 1 s.d." for a report, in
// the table's units; "mean of 3 tracings" added where the figure was traced more than once.
std::string FigureUncertaintyLine(const Figure& figure, const TableUnits& units, int coverage);

} // namespace kestrava
