#pragma once
#include "calibration/FitRows.h"
#include "calibration/PointFit.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// "1:500.3": the scale N that a fit's units per count stand for, to six significant digits.
std::string FitScaleText(double unitsPerCount, double unitsPerMetre, double countsPerMm);
// "2.000°".
std::string FitAngleText(double radians);
// "2 degrees of freedom": what a fit's standard error is estimated from.
std::string DegreesOfFreedomText(int degrees);

// One control point: where it was pressed (tablet counts) and, once typed, its real-world coordinates
// in the current unit.
struct ControlPointRow {
    FitPoint Counts;
    std::optional<FitPoint> Real;
    bool Used = true;
};

// The points of a control-point calibration while the user places them, and the fit of those that
// have coordinates, refitted after every change: what the dialog shows and what it hands on.
class ControlPointTable : public FitRows<ControlPointRow> {
public:
    // countsPerMm: the tablet's resolution; accuracyMm: how far a press may be off on the paper.
    ControlPointTable(double countsPerMm, double unitsPerMetre, double accuracyMm, std::string unitText);

    void Add(double x, double y);
    // Typed coordinates; text that is not a number leaves the point without coordinates.
    void SetReal(int row, const std::string& x, const std::string& y);
    void SetUsed(int row, bool used);
    void Remove(int row);

    // The fit of the rows with coordinates, in the current unit (refused until there are enough).
    const FitResult& Fit() const { return fit_; }
    // The row's residual, or nothing when it has no coordinates or there is no fit.
    const FitResidual* Residual(int row) const;
    // The row with the longest residual among those used.
    int WorstRow() const;
    // Residual in paper millimetres.
    double PaperMm(const FitResidual& r) const { return r.SourceLength / countsPerMm_; }
    double RmsPaperMm() const { return fit_.SourceRms / countsPerMm_; }

    // Lines for the user: the shape of the fit ("Scale along X 1:500.3, along Y 1:499.1 ..."), or why
    // there is none.
    std::vector<std::string> Summary() const;
    // What should make the user look again before accepting: scatter beyond the tablet's accuracy, a
    // fit with nothing left over to check it.
    std::vector<std::string> Warnings() const;
    bool CanAccept() const { return fit_.Ok; }
    // The rows with coordinates, counts to metres, for the calibration.
    std::vector<ControlPair> PairsInMetres() const;

private:
    void Refit();

    FitResult fit_;
};

} // namespace kestrava
