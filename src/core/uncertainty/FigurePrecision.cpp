#include "core/uncertainty/FigurePrecision.h"

#include "calibration/Calibration.h"
#include "calibration/UnitTable.h"
#include "core/figures/FigureLetters.h"
#include "core/measuring/MeasuringMap.h"
#include "platform/Numbers.h"

#include <cmath>

namespace kestrava {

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
    figure.Outline = figure.Points.size() > 2 && first.X == last.X && first.Y == last.Y;
    return figure;
}

FigureUncertainty FigureUncertaintyOf(const TracedFigure& figure, double accuracyCounts, const Calibration& calibration) {
    const double u = AxisUncertainty(accuracyCounts);
    const LinearMap map = MeasuringMap(calibration);
    const double perMetre = calibration.UnitsPerMetre();
    const FitResult* fit = calibration.ActiveFit();
    const double areaShare = fit ? fit->RelativeDeterminantUncertainty : 0;

    FigureUncertainty result;
    const double lengthMetres = [&] {
        double length = 0;
        for (std::size_t i = 1; i < figure.Points.size(); ++i) {
            const double cx = figure.Points[i].X - figure.Points[i - 1].X, cy = figure.Points[i].Y - figure.Points[i - 1].Y;
            length += std::hypot(map.A * cx + map.B * cy, map.C * cx + map.D * cy);
        }
        return length;
    }();
    // A mean scale carries half the relative uncertainty of the area it is the root of.
    const double lengthCalibration = areaShare / 2 * lengthMetres;
    result.Length =
        std::sqrt(PolylineLengthVariance(figure.Points, u, u, map) + lengthCalibration * lengthCalibration) * perMetre;
    const std::string& per = calibration.RatePer();
    if (!figure.Outline) {
        if (per == "Length") result.Derived = result.Length * calibration.Rate();
        return result;
    }
    std::vector<CountPoint> vertices(figure.Points.begin(), figure.Points.end() - 1);
    double countArea = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const CountPoint& a = vertices[i];
        const CountPoint& b = vertices[(i + 1) % vertices.size()];
        countArea += (a.X * b.Y - b.X * a.Y) / 2;
    }
    const double areaMetres = std::fabs(countArea * map.Determinant());
    const double areaCalibration = areaShare * areaMetres;
    const double areaUncertainty =
        std::sqrt(OutlineAreaVariance(vertices, u, u, map) + areaCalibration * areaCalibration) * perMetre * perMetre *
        calibration.SlopeFactor();
    result.Area = areaUncertainty;
    result.Volume = areaUncertainty * calibration.Depth() * perMetre;
    if (per == "Length") result.Derived = result.Length * calibration.Rate();
    else if (per == "Area") result.Derived = areaUncertainty * calibration.Rate();
    else if (per == "Volume") result.Derived = *result.Volume * calibration.Rate();
    return result;
}

std::string PlusMinusText(double uncertainty, double value, const std::string& unit) {
    std::string text = "\u00b1" + numbers::General(numbers::RoundedToDigits(uncertainty, 2)) + " " + unit;
    if (value != 0) text += " (" + numbers::Fixed2(std::fabs(uncertainty / value) * 100) + " %)";
    return text;
}

FigureUncertainty InOtherUnits(FigureUncertainty u, double ratio) {
    u.Length *= ratio;
    if (u.Area) *u.Area *= ratio * ratio;
    if (u.Volume) *u.Volume *= ratio * ratio * ratio;
    return u;
}

std::string PlusMinusDetails(const FigureUncertainty& u, const FigureValues& v, const UnitRow& unit,
                             const std::string& source) {
    std::string text = u.Tracings > 1
                           ? "Mean of " + std::to_string(u.Tracings) + " tracings, one standard deviation of the mean:"
                           : "One standard deviation, from " + source + ":";
    text += "\nLength " + PlusMinusText(u.Length, v.Length, unit.LengthHeader);
    if (u.Area) text += "\nArea " + PlusMinusText(*u.Area, v.Area, unit.AreaHeader);
    if (u.Volume && v.Volume != 0) text += "\nVolume " + PlusMinusText(*u.Volume, v.Volume, unit.VolumeHeader);
    if (u.Derived && v.Derived != 0) text += "\nDerived " + PlusMinusText(*u.Derived, v.Derived, "");
    return text;
}

std::string FigureUncertaintyLine(const Figure& f, const TableUnits& units) {
    const double k = f.Calibration.UnitsPerMetre > 0 ? units.UnitsPerMetre / f.Calibration.UnitsPerMetre : 1;
    std::string line = FigureName(f.Letter) + ": ";
    if (f.Area && f.Uncertainty.Area)
        line += "area " + PlusMinusText(*f.Uncertainty.Area * k * k, *f.Area * k * k, units.Area) + ", ";
    line += "length " + PlusMinusText(f.Uncertainty.Length * k, f.Length * k, units.Length);
    if (f.Uncertainty.Tracings > 1) line += ", mean of " + std::to_string(f.Uncertainty.Tracings) + " tracings";
    return line;
}

} // namespace kestrava
