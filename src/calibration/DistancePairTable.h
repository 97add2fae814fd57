#pragma once
#include "calibration/DistanceFit.h"
#include "calibration/FitRows.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// One pair: its two presses (tablet counts) and, once typed, the real distance between them in the
// current unit.
struct DistanceRow {
    FitPoint First;
    std::optional<FitPoint> Second;
    std::optional<double> Distance;
    bool Used = true;
};

// The pairs of a distance calibration while the user places them, refitted after every change: the
// second way of the control-point dialog, for drawings with known lengths but no coordinates.
class DistancePairTable : public FitRows<DistanceRow> {
public:
    DistancePairTable(double countsPerMm, double unitsPerMetre, double accuracyMm, std::string unitText);

    // A press ends the open pair, or begins a new one.
    void Press(double x, double y);
    // Typed distance; text that is not a number leaves the pair without one.
    void SetDistance(int row, const std::string& text);
    void SetUsed(int row, bool used);
    void Remove(int row);

    const DistanceFitResult& Fit() const { return fit_; }
    // The distance given less the fitted one, in the current unit; nothing for a pair not in the fit.
    std::optional<double> Residual(int row) const;
    double PaperMm(double residual) const;
    int WorstRow() const;
    std::vector<std::string> Summary() const;
    std::vector<std::string> Warnings() const;
    bool CanAccept() const { return fit_.Ok; }
    // The complete pairs in counts and metres, for the calibration.
    std::vector<DistancePair> PairsInMetres() const;

private:
    void Refit();

    DistanceFitResult fit_;
};

} // namespace kestrava
