/*
 * Works out how uncertain a traced figure's length, area, volume and derived value are, and puts
 * that into words. Variances are gathered in metres from two sources, the figure's own points and
 * the calibration's fit, and are added before the square root is taken. The result is then scaled
 * to the units shown. The text functions multiply by the coverage factor and round, so the stored
 * uncertainties stay at one standard deviation.
 */
#include "core/uncertainty/FigurePrecision.h"

#include "calibration/Calibration.h"
#include "calibration/UnitTable.h"
#include "core/figures/FigureLetters.h"
#include "core/uncertainty/CoverageSetting.h"
#include "core/measuring/MeasuringMap.h"
#include "platform/Numbers.h"

#include <array>
#include <cctype>
#include <cmath>

namespace kestrava {

// Walks back to the last point marked End, then to the one before it. With End at indexes 3 and 7
// of ten points, the figure is points 4 to 7; 8 and 9 belong to a figure not yet ended and are
// passed over. With no End at all the figure comes back empty.
TracedFigure LastTracedFigure(const PointList& list) {
    const auto& points = list.Points();
    TracedFigure figure;
    std::size_t end = points.size();
    while (end > 0 && !points[end - 1].End) --end;
    if (end == 0) return figure;
    std::size_t begin = end - 1;
    while (begin > 0 && !points[begin - 1].End) --begin;
    for (std::size_t i = begin; i < end; ++i) figure.Points.push_back({points[i].X, points[i].Y});
    const auto& first = figure.Points.front();
    const auto& last = figure.Points.back();
    // Closed means the last point repeats the first exactly, with at least one more point between
    // them; a near miss counts as a line.
    figure.Outline = figure.Points.size() > 2 && first.X == last.X && first.Y == last.Y;
    return figure;
}

namespace {

// Drops the closing point, which repeats the first and would otherwise count as one more corner.
// The figure must have points: end() - 1 is invalid on an empty list.
std::vector<CountPoint> Vertices(const TracedFigure& figure) {
    return {figure.Points.begin(), figure.Points.end() - 1};
}

// Signed area in square counts: the sign tells the direction of tracing, and the caller squares it
// away. For (0,0), (4,0), (4,3) the terms are 0, 6 and 0. The modulo supplies the side back to the
// first corner.
double CountArea(const std::vector<CountPoint>& vertices) {
    double area = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const CountPoint& a = vertices[i];
        const CountPoint& b = vertices[(i + 1) % vertices.size()];
        area += (a.X * b.Y - b.X * a.Y) / 2;
    }
    return area;
}

// Variances in metres: a line's length, an outline's area as well.
struct Variances {
    double Length = 0;
    double Area = 0;
};

// The figure's own points, each off along each axis by an error of standard deviation u counts: to
// first order, the second-order share of the area, and the lengthening that noise gives a line,
// which counts against the length as its square.
Variances PointVariances(const TracedFigure& figure, double u, const LinearMap& map) {
    Variances v;
    const Lengthening longer = PolylineLengthening(figure.Points, u, u, map);
    v.Length = PolylineLengthVariance(figure.Points, u, u, map) + longer.Variance + longer.Bias * longer.Bias;
    if (figure.Outline) {
        const std::vector<CountPoint> vertices = Vertices(figure);
        v.Area = OutlineAreaVariance(vertices, u, u, map) + OutlineAreaSecondOrderVariance(vertices.size(), u, u, map);
    }
    return v;
}

// The fit's share, common to every point: each segment's length moves with the matrix along the
// segment's own direction, the area with the determinant.
Variances FitVariances(const TracedFigure& figure, const MapCovariance& cov, const LinearMap& map) {
    Variances v;
    // How fast the total length changes with A, B, C and D, in that order. The segments are summed
    // before the variance is taken because they share one matrix error, which adds up along the
    // line instead of averaging out. With A = D = 0.1, B = C = 0 and a segment of (30, 40) counts,
    // the direction is (0.6, 0.8) and g gains 18, 24, 24, 32.
    std::array<double, 4> g{};
    for (std::size_t i = 1; i < figure.Points.size(); ++i) {
        const double cx = figure.Points[i].X - figure.Points[i - 1].X, cy = figure.Points[i].Y - figure.Points[i - 1].Y;
        const double mx = map.A * cx + map.B * cy, my = map.C * cx + map.D * cy;
        const double length = std::hypot(mx, my);
        // A repeated point has no direction; dividing by its zero length would turn the whole sum
        // into NaN.
        if (length == 0) continue;
        const double ex = mx / length, ey = my / length;
        g[0] += ex * cx, g[1] += ex * cy, g[2] += ey * cx, g[3] += ey * cy;
    }
    v.Length = cov.Of(g);
    if (figure.Outline) {
        const double area = CountArea(Vertices(figure));
        // The area in metres is the count area times A·D - B·C, and these four are that
        // determinant's derivatives in the same order as g.
        v.Area = area * area * cov.Of({map.D, -map.C, -map.B, map.A});
    }
    return v;
}

// Standard deviations scale as their quantities do: by perMetre once for length, twice for area,
// three times for volume. An area deviation of 0.5 m² at 10 units a metre, slope factor 1 and
// depth 2 gives 50, and a volume of 50 * 2 * 10 = 1000. Depth, slope and rate are taken as exact.
// A rate per area or volume sets Derived for outlines only.
FigureUncertainty InShownUnits(const Variances& v, bool outline, const Calibration& calibration) {
    const double perMetre = calibration.UnitsPerMetre();
    FigureUncertainty result;
    result.Length = std::sqrt(v.Length) * perMetre;
    const std::string& per = calibration.RatePer();
    if (per == "Length") result.Derived = result.Length * calibration.Rate();
    if (!outline) return result;
    const double area = std::sqrt(v.Area) * perMetre * perMetre * calibration.SlopeFactor();
    result.Area = area;
    result.Volume = area * calibration.Depth() * perMetre;
    if (per == "Area") result.Derived = area * calibration.Rate();
    else if (per == "Volume") result.Derived = *result.Volume * calibration.Rate();
    return result;
}

} // namespace

// Uses the calibration stored with the figure, not the active one, and counts only the points'
// share.
FigureUncertainty ReshapedFigureUncertainty(const Figure& figure, double accuracyCounts) {
    const FigureCalibration& c = figure.Calibration;
    TracedFigure traced;
    for (const TabletPoint& p : figure.Points) traced.Points.push_back({p.X, p.Y});
    // The closing point is added below where it is absent: the last side belongs to the length,
    // and Vertices would otherwise drop a real corner.
    traced.Outline = figure.Kind == FigureKind::Outline && traced.Points.size() > 2;
    if (traced.Outline && (traced.Points.front().X != traced.Points.back().X ||
                           traced.Points.front().Y != traced.Points.back().Y))
        traced.Points.push_back(traced.Points.front());
    // Without a segment or a positive resolution (NaN fails the test too) nothing can be worked
    // out, so the figure keeps the uncertainty it has.
    if (traced.Points.size() < 2 || !(c.Resolution > 0)) return figure.Uncertainty;
    // Metres a count, the same on both axes: scale 500 and resolution 10 give 0.05.
    const Variances v = PointVariances(traced, AxisUncertainty(accuracyCounts), LinearMap::Uniform(c.Scale / 1000 / c.Resolution));
    const double perMetre = c.UnitsPerMetre;
    FigureUncertainty result;
    result.Length = std::sqrt(v.Length) * perMetre;
    if (c.RatePer == "Length") result.Derived = result.Length * c.Rate;
    if (traced.Outline) {
        const double area = std::sqrt(v.Area) * perMetre * perMetre * c.SlopeFactor;
        result.Area = area;
        result.Volume = area * c.Depth * perMetre;
        if (c.RatePer == "Area") result.Derived = area * c.Rate;
        else if (c.RatePer == "Volume") result.Derived = *result.Volume * c.Rate;
    }
    return result;
}

// The two shares are treated as independent, so deviations of 0.03 and 0.04 combine to 0.05, not
// 0.07. The same holds for what FitShareOf and PointShareOf return: they add as squares.
FigureUncertainty FigureUncertaintyOf(const TracedFigure& figure, double accuracyCounts, const Calibration& calibration) {
    const double u = AxisUncertainty(accuracyCounts);
    const LinearMap map = MeasuringMap(calibration);
    const Variances points = PointVariances(figure, u, map);
    const Variances fit = FitVariances(figure, calibration.ActiveFitCovariance(u, 0), map);
    return InShownUnits({points.Length + fit.Length, points.Area + fit.Area}, figure.Outline, calibration);
}

FigureUncertainty FitShareOf(const TracedFigure& figure, double accuracyCounts, const Calibration& calibration) {
    const double u = AxisUncertainty(accuracyCounts);
    const LinearMap map = MeasuringMap(calibration);
    return InShownUnits(FitVariances(figure, calibration.ActiveFitCovariance(u, 0), map), figure.Outline, calibration);
}

// Takes the deviation along each axis as it is, without AxisUncertainty.
FigureUncertainty PointShareOf(const TracedFigure& figure, double sigmaCounts, const Calibration& calibration) {
    return InShownUnits(PointVariances(figure, sigmaCounts, MeasuringMap(calibration)), figure.Outline, calibration);
}

namespace {

// The place of the last digit shown for an uncertainty of two significant digits: -2 for 0.20,
// 1 for 1200.
int LastDigitPlace(double rounded) {
    return static_cast<int>(std::floor(std::log10(std::fabs(rounded)))) - 1;
}

// A number to the place given, in fixed point whatever its size.
std::string AtPlace(double value, int place) {
    // Fixed point cannot drop digits left of the decimal point, so they are rounded away first:
    // 1234 at place 2 becomes 1200.
    if (place >= 0) {
        const double step = std::pow(10.0, place);
        return numbers::Fixed(std::round(value / step) * step, 0);
    }
    return numbers::Fixed(value, -place);
}

// At most two significant digits, trailing zeros kept, never in powers of ten.
std::string TwoDigits(double value, int& place) {
    const double rounded = numbers::RoundedToDigits(value, 2);
    // Zero, negative and non-finite numbers have no last digit to find; place 0 makes the value
    // beside them a whole number.
    if (!(rounded > 0) || !std::isfinite(rounded)) {
        place = 0;
        return "0";
    }
    // Taken from the rounded number: 0.996 becomes 1.0 with place -1, where the raw number would
    // give -2 and the text 1.00.
    place = LastDigitPlace(rounded);
    return AtPlace(rounded, place);
}

} // namespace

// The factor is applied before rounding: 0.123 m on a value of 50 with coverage 2 is 0.246, shown
// as 0.25 m and 0.49 %. A value of zero gets no percentage.
std::string PlusMinusText(double uncertainty, double value, const std::string& unit, int coverage) {
    int place = 0;
    const double expanded = uncertainty * coverage;
    std::string text = "\u00b1" + TwoDigits(expanded, place) + " " + unit;
    if (value != 0) text += " (" + TwoDigits(std::fabs(expanded / value) * 100, place) + " %)";
    return text + " " + CoverageName(coverage);
}

std::string ValuePlusMinusText(double uncertainty, double value, const std::string& unit, int coverage) {
    int place = 0;
    // Called for the place alone, coverage included, so that the value ends at the same digit as
    // its plus-minus: 12.3456 beside 0.25 reads 12.35.
    TwoDigits(uncertainty * coverage, place);
    return AtPlace(value, place) + " " + PlusMinusText(uncertainty, value, unit, coverage);
}

// Works on its own copy. A ratio of 100 multiplies length by 100, area by 10,000 and volume by
// 1,000,000; Derived is passed on unchanged.
FigureUncertainty InOtherUnits(FigureUncertainty u, double ratio) {
    u.Length *= ratio;
    if (u.Area) *u.Area *= ratio * ratio;
    if (u.Volume) *u.Volume *= ratio * ratio * ratio;
    return u;
}

std::string PlusMinusDetails(const FigureUncertainty& u, const FigureValues& v, const UnitRow& unit,
                             const std::string& source, int coverage) {
    const std::string words = CoverageWords(coverage);
    // The source is named only for a single tracing. Raising the first letter turns "one" into
    // "One" and leaves the 9 of "95 %" as it is.
    std::string text = u.Tracings > 1 ? "Mean of " + std::to_string(u.Tracings) + " tracings, " + words + " of the mean:"
                                      : std::string(1, static_cast<char>(std::toupper(words[0]))) + words.substr(1) +
                                            ", from " + source + ":";
    text += "\nLength " + ValuePlusMinusText(u.Length, v.Length, unit.LengthHeader, coverage);
    if (u.Area) text += "\nArea " + ValuePlusMinusText(*u.Area, v.Area, unit.AreaHeader, coverage);
    if (u.Volume && v.Volume != 0)
        text += "\nVolume " + ValuePlusMinusText(*u.Volume, v.Volume, unit.VolumeHeader, coverage);
    if (u.Derived && v.Derived != 0) text += "\nDerived " + ValuePlusMinusText(*u.Derived, v.Derived, "", coverage);
    return text;
}

std::string FigureUncertaintyLine(const Figure& f, const TableUnits& units, int coverage) {
    // From the figure's own unit to the table's: 1 and 100 units a metre give k = 100, so a length
    // of 2.5 shows as 250 and an area of 3 as 30,000. Value and uncertainty take the same factor,
    // which keeps the percentage. Without a positive stored unit the numbers are shown as held.
    const double k = f.Calibration.UnitsPerMetre > 0 ? units.UnitsPerMetre / f.Calibration.UnitsPerMetre : 1;
    std::string line = FigureName(f.Letter) + ": ";
    if (f.Area && f.Uncertainty.Area)
        line += "area " + ValuePlusMinusText(*f.Uncertainty.Area * k * k, *f.Area * k * k, units.Area, coverage) + ", ";
    line += "length " + ValuePlusMinusText(f.Uncertainty.Length * k, f.Length * k, units.Length, coverage);
    if (f.Uncertainty.Tracings > 1) line += ", mean of " + std::to_string(f.Uncertainty.Tracings) + " tracings";
    return line;
}

} // namespace kestrava
