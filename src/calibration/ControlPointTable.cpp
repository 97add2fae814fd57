/*
 * Keeps the pressed control points with their typed coordinates and the fit through them. Every
 * change to a row ends in Refit, which rebuilds fitted_ and fit_ together from rows_; Residual,
 * WorstRow, Summary and Warnings then read that result without computing a new fit. Callers speak
 * of rows, while the fit numbers just the rows that have coordinates, so fitted_ translates
 * between the two. Coordinates and fit stay in the display unit until PairsInMetres converts them
 * for the calibration.
 */
#include "calibration/ControlPointTable.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrava {

std::string FitScaleText(double unitsPerCount, double unitsPerMetre, double countsPerMm) {
    return "1:" + numbers::General(numbers::RoundedToDigits(unitsPerCount / unitsPerMetre * 1000 * countsPerMm, 6));
}

std::string FitAngleText(double radians) { return numbers::Fixed(radians * 180 / std::numbers::pi, 3) + "\u00b0"; }

std::string DegreesOfFreedomText(int degrees) {
    return std::to_string(degrees) + (degrees == 1 ? " degree of freedom" : " degrees of freedom");
}

ControlPointTable::ControlPointTable(double countsPerMm, double unitsPerMetre, double accuracyMm, std::string unitText)
    : FitRows(countsPerMm, unitsPerMetre, accuracyMm, std::move(unitText)) {
    Refit();
}

void ControlPointTable::Add(double x, double y) {
    // The new row has no coordinates yet, so Refit passes over it until SetReal supplies them.
    rows_.push_back({{x, y}, std::nullopt, true});
    Refit();
}

void ControlPointTable::SetReal(int row, const std::string& x, const std::string& y) {
    ControlPointRow* r = At(row);
    if (!r) return;
    // Coordinates that would overflow in metres (1e306 miles) are no more a point than words are.
    const auto inMetres = [this](const std::string& t) {
        return numbers::IsNumber(t) && std::isfinite(numbers::Read(t) / unitsPerMetre_);
    };
    // Both coordinates must be usable, or the row loses the pair it had and drops out of the fit.
    // The values are kept in the display unit; the division above is just a test.
    if (inMetres(x) && inMetres(y)) r->Real = FitPoint{numbers::Read(x), numbers::Read(y)};
    else r->Real.reset();
    Refit();
}

void ControlPointTable::SetUsed(int row, bool used) {
    if (ControlPointRow* r = At(row)) {
        r->Used = used;
        Refit();
    }
}

void ControlPointTable::Remove(int row) {
    if (EraseAt(row)) Refit();
}

void ControlPointTable::Refit() {
    fitted_.clear();
    std::vector<ControlPair> pairs;
    int used = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Rows with coordinates go in even when not used, so that they get a residual too; fitted_
        // and pairs grow in step, which keeps their indexes equal.
        if (!rows_[i].Real) continue;
        fitted_.push_back(static_cast<int>(i));
        pairs.push_back({rows_[i].Counts, *rows_[i].Real, rows_[i].Used});
        used += rows_[i].Used ? 1 : 0;
    }
    // Unused rows do not count here: four rows with coordinates, two of them switched off, give a
    // similarity.
    fit_ = FitPairs(pairs, used >= 3 ? FitKind::Affine : FitKind::Similarity);
    // The fit numbers the points it was given; the user knows them by their rows.
    if (!fit_.Ok && fit_.FirstPoint >= 0) {
        // With rows 0, 2 and 3 fitted, the fit's point 1 is row 2, which the user sees as point 3.
        const int a = RowOfFitted(fit_.FirstPoint) + 1;
        const int b = RowOfFitted(fit_.SecondPoint) + 1;
        const std::size_t end = fit_.Reason.find(" are ");
        // Everything before " are " is replaced, so a reason that names two points must contain
        // that word; substr throws if it is not found.
        fit_.Reason = "Points " + std::to_string(a) + " and " + std::to_string(b) + fit_.Reason.substr(end);
    }
}

const FitResidual* ControlPointTable::Residual(int row) const {
    const int index = FittedIndex(row);
    if (!fit_.Ok || index < 0) return nullptr;
    // Points into fit_, so it must not be kept across a change to the table.
    return &fit_.Residuals[static_cast<std::size_t>(index)];
}

int ControlPointTable::WorstRow() const {
    return fit_.Ok ? RowOfFitted(fit_.WorstPoint) : -1;
}

std::vector<std::string> ControlPointTable::Summary() const {
    if (!fit_.Ok) {
        // Counts rows with coordinates, used or not: with two of them and one switched off, the
        // user reads the fit's own reason instead of this prompt.
        if (fitted_.size() < 2)
            return {"Press on a point of known coordinates (a grid crossing, a setting-out point), then type "
                    "its coordinates in " + unitText_ + ". Two points give a scale and a rotation, three or "
                    "more an affine fit."};
        return {fit_.Reason};
    }
    const TransformShape shape = DecomposeTransform(fit_.Transform);
    auto scale = [&](double s) { return FitScaleText(s, unitsPerMetre_, countsPerMm_); };
    std::vector<std::string> lines;
    lines.push_back(std::string(fit_.Kind == FitKind::Affine ? "Affine fit" : "Similarity fit") + " of " +
                    std::to_string(fit_.UsedPoints) + " points.");
    lines.push_back("Scale along X " + scale(shape.ScaleX) + ", along Y " + scale(shape.ScaleY) + ", ratio " +
                    numbers::Fixed(shape.Ratio, 5) + ".");
    lines.push_back("Rotation " + FitAngleText(shape.RotationRadians) + ", skew " + FitAngleText(shape.SkewRadians) +
                    ".");
    // Not the residuals' own root mean square: their squares are shared among the degrees of freedom
    // left once the fit has set its parameters, so that it estimates the error of one coordinate.
    if (fit_.HasCheck())
        lines.push_back("Standard error of one coordinate " + numbers::Fixed(RmsPaperMm(), 3) + " mm on the paper (" +
                        numbers::Fixed(fit_.Rms, 3) + " " + unitText_ + "), from " +
                        DegreesOfFreedomText(fit_.DegreesOfFreedom) + ".");
    return lines;
}

std::vector<std::string> ControlPointTable::Warnings() const {
    std::vector<std::string> warnings;
    if (!fit_.Ok) return warnings;
    if (fit_.HasCheck() && RmsPaperMm() > 2 * accuracyMm_)
        warnings.push_back("The standard error is more than twice the tablet's accuracy (" +
                           numbers::General(accuracyMm_) + " mm): look at the point marked worst.");
    // A third point makes the fit affine, which three points fix exactly again.
    if (fit_.Kind == FitKind::Affine && fit_.UsedPoints == 3)
        warnings.push_back("An affine fit of three points has no check on itself: a fourth point would show how "
                           "well they agree.");
    else if (!fit_.HasCheck())
        warnings.push_back("A fit of two points has no check on itself, and a third point gives an affine fit that "
                           "has none either: a fourth point would show how well they agree.");
    return warnings;
}

std::vector<ControlPair> ControlPointTable::PairsInMetres() const {
    std::vector<ControlPair> pairs;
    // At 3.28084 units per metre a typed 328.084 becomes 100. Unused rows go along with their
    // flag.
    for (const auto& r : rows_)
        if (r.Real) pairs.push_back({r.Counts, {r.Real->X / unitsPerMetre_, r.Real->Y / unitsPerMetre_}, r.Used});
    return pairs;
}

} // namespace kestrava
