/*
 * Collects pairs of presses with the typed distance between them and keeps a distance fit of the
 * complete ones. Press, SetDistance, SetUsed and Remove change rows_ and then call Refit, which
 * renews fitted_ and fit_ together; the other methods read from these. A row takes part once it
 * has both its second point and a distance, so fit indexes and row numbers can differ and are
 * translated through fitted_. Distances stay in the display unit until PairsInMetres.
 */
#include "calibration/DistancePairTable.h"

#include "calibration/ControlPointTable.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestrava {

DistancePairTable::DistancePairTable(double countsPerMm, double unitsPerMetre, double accuracyMm, std::string unitText)
    : FitRows(countsPerMm, unitsPerMetre, accuracyMm, std::move(unitText)) {
    Refit();
}

void DistancePairTable::Press(double x, double y) {
    // A last row without a second point is completed by this press; otherwise the press starts a
    // new row. Only the last row can therefore be half done.
    if (!rows_.empty() && !rows_.back().Second) rows_.back().Second = FitPoint{x, y};
    else rows_.push_back({{x, y}, std::nullopt, std::nullopt, true});
    Refit();
}

// The sign is not tested here: a distance of 0 is stored, and FitDistances then refuses the whole
// fit with a reason naming the row, unless the row is unused.
void DistancePairTable::SetDistance(int row, const std::string& text) {
    DistanceRow* r = At(row);
    if (!r) return;
    // A distance that would overflow in metres is no more a distance than words are.
    if (numbers::IsNumber(text) && std::isfinite(numbers::Read(text) / unitsPerMetre_)) r->Distance = numbers::Read(text);
    else r->Distance.reset();
    Refit();
}

void DistancePairTable::SetUsed(int row, bool used) {
    if (DistanceRow* r = At(row)) {
        r->Used = used;
        Refit();
    }
}

void DistancePairTable::Remove(int row) {
    if (EraseAt(row)) Refit();
}

void DistancePairTable::Refit() {
    fitted_.clear();
    std::vector<DistancePair> pairs;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const DistanceRow& r = rows_[i];
        if (!r.Second || !r.Distance) continue;
        fitted_.push_back(static_cast<int>(i));
        pairs.push_back({r.First, *r.Second, *r.Distance, r.Used});
    }
    fit_ = FitDistances(pairs);
    // The fit numbers the pairs it was given; the user knows them by their rows.
    const std::size_t at = fit_.Reason.find("pair ");
    // The digit test tells "pair 2" from "pair of points" in the reason for having no used pair,
    // which has no number to translate.
    if (!fit_.Ok && at != std::string::npos && at + 5 < fit_.Reason.size() && std::isdigit(static_cast<unsigned char>(fit_.Reason[at + 5]))) {
        const std::size_t end = fit_.Reason.find(' ', at + 5);
        // If the first row is incomplete, "pair 2" gives index 1, which is row 2, and the text
        // becomes "pair 3".
        const int index = std::stoi(fit_.Reason.substr(at + 5, end - at - 5)) - 1;
        fit_.Reason.replace(at + 5, end - at - 5, std::to_string(RowOfFitted(index) + 1));
    }
}

std::optional<double> DistancePairTable::Residual(int row) const {
    const int index = FittedIndex(row);
    // An unused but complete row still has a residual; its sign is kept, positive when the typed
    // distance is longer than the fitted one.
    if (!fit_.Ok || index < 0) return std::nullopt;
    return fit_.Residuals[static_cast<std::size_t>(index)];
}

double DistancePairTable::PaperMm(double residual) const {
    return std::fabs(residual) / std::sqrt(std::fabs(fit_.Transform.Determinant())) / countsPerMm_;
}

int DistancePairTable::WorstRow() const {
    return fit_.Ok ? RowOfFitted(fit_.WorstPair) : -1;
}

std::vector<std::string> DistancePairTable::Summary() const {
    if (!fit_.Ok) {
        if (fitted_.empty())
            return {"Press the two ends of a known distance, then type the distance in " + unitText_ +
                    ". One pair gives one scale; three or more in different directions give a scale along each "
                    "axis and the skew."};
        return {fit_.Reason};
    }
    const TransformShape shape = DecomposeTransform(fit_.Transform);
    std::vector<std::string> lines;
    lines.push_back("Distance fit of " + std::to_string(fit_.UsedPairs) + (fit_.UsedPairs == 1 ? " pair." : " pairs."));
    // A one-parameter transform has the same scale on both axes and no skew, so ScaleX speaks for
    // all directions.
    if (fit_.Parameters == 1)
        lines.push_back("Scale " + FitScaleText(shape.ScaleX, unitsPerMetre_, countsPerMm_) + " in every direction.");
    else
        lines.push_back("Scale along X " + FitScaleText(shape.ScaleX, unitsPerMetre_, countsPerMm_) + ", along Y " +
                        FitScaleText(shape.ScaleY, unitsPerMetre_, countsPerMm_) + ", ratio " +
                        numbers::Fixed(shape.Ratio, 5) + ", skew " + FitAngleText(shape.SkewRadians) + ".");
    // The residuals' squares shared among the degrees of freedom the fit leaves: the error of one distance.
    if (fit_.HasCheck())
        lines.push_back("Standard error of one distance " + numbers::Fixed(PaperMm(fit_.Rms), 3) + " mm on the paper (" +
                        numbers::Fixed(fit_.Rms, 3) + " " + unitText_ + "), from " +
                        DegreesOfFreedomText(fit_.DegreesOfFreedom) + ".");
    return lines;
}

std::vector<std::string> DistancePairTable::Warnings() const {
    std::vector<std::string> warnings;
    if (!fit_.Ok) return warnings;
    if (fit_.HasCheck() && PaperMm(fit_.Rms) > 2 * accuracyMm_)
        warnings.push_back("The standard error is more than twice the tablet's accuracy (" +
                           numbers::General(accuracyMm_) + " mm): look at the pair marked worst.");
    // One pair for one scale, or three pairs for two scales and a skew, leave no degrees of
    // freedom; two pairs sharing one scale leave one.
    if (!fit_.HasCheck())
        warnings.push_back("These distances have no check on themselves: one more distance would show how well "
                           "they agree.");
    // With fewer than three used pairs one scale is all that is tried, so it needs no warning;
    // from three on it means the fuller fit was given up.
    if (fit_.Parameters == 1 && fit_.UsedPairs >= 3)
        warnings.push_back("The pairs run in too few directions to tell the scales along X and Y apart: one scale "
                           "is fitted.");
    return warnings;
}

std::vector<DistancePair> DistancePairTable::PairsInMetres() const {
    std::vector<DistancePair> pairs;
    // Half-done rows and rows without a distance are left out, by the same test as in Refit, so
    // the calibration gets the pairs that were fitted here.
    for (const DistanceRow& r : rows_)
        if (r.Second && r.Distance) pairs.push_back({r.First, *r.Second, *r.Distance / unitsPerMetre_, r.Used});
    return pairs;
}

} // namespace kestrava
