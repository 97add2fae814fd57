#pragma once
#include "calibration/DistanceFit.h"
#include "calibration/FitCovariance.h"
#include "calibration/PointFit.h"
#include "calibration/UnitTable.h"
#include "digitiser/DigitiserState.h"
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"
#include "platform/SettingsRecord.h"

#include <functional>
#include <string>
#include <utility>

namespace kestrava {

// Turns tablet counts into real-world quantities: unit, scale, slope, depth and rate. The persisted
// values (unit name as requested, scale, depth, rate, what it applies to, its description) live in the
// settings record; the derived factors live here.
class Calibration {
public:
    Calibration(SettingsRecord& settings, DigitiserState& digitiser, DisplayModel& model, Dialogs& dialogs);

    double MetresPerCount() const { return metresPerCount_; }
    double UnitsPerMetre() const { return unitsPerMetre_; }
    const std::string& UnitName() const { return unitName_; }
    double Scale() const { return settings_.Scale; }
    double SlopeFactor() const { return slopeFactor_; }
    double Depth() const { return settings_.Depth; }
    double Rate() const { return settings_.Rate; }
    const std::string& RatePer() const { return settings_.RatePer; }
    const std::string& UnitText() const;
    // The length unit of typed coordinates and distances (metres while areas are in hectares).
    const UnitRow& CoordinateUnit() const;

    // Lines per millimetre from a resolution text and its unit flag ("LPI" divides by 25.4).
    static double ResolutionPerMm(const std::string& text, const std::string& lpiOrLpmm);

    void SetUnits(const std::string& name);
    // Told the ratio new / old of UnitsPerMetre whenever SetUnits changes it, so that what is kept in
    // display units can follow.
    void SetUnitChangeListener(std::function<void(double ratio)> listener) {
        unitChanged_ = std::move(listener);
    }
    void SetScale(double scale);
    // Scale = current scale, new resolution: used when the tablet configuration is accepted.
    void RecomputeMetresPerCount();
    void UnitsMenu(int index);
    // Items 2 to 12; items 0 and 1 are the calculation and the typed scale.
    void ScaleMenu(int index);
    // False when nothing was set (cancelled, or a reply that is not a usable scale).
    bool UserDefinedScale();
    // Moves the Scale menu's check marks after a calculated scale.
    void MarkScaleCalculated(bool startRefused);

    // A control-point fit from tablet counts to metres in force instead of a scale: lengths and areas
    // are measured through it, the scale is its mean scale. Refused (false, nothing changed) when the
    // points cannot fix a transform or the scale it stands for could not be typed (beyond MaxScale);
    // two used points give a similarity, more an affine fit.
    bool UseFit(std::vector<ControlPair> countsToMetres);
    // The same from pairs of points with their real distance in metres (no coordinates known).
    bool UseDistanceFit(std::vector<DistancePair> countsMetres);
    // Back to the scale alone (the Scale menu's other items): the scale stays the fit's mean scale
    // until they set their own.
    void LeaveFit();
    // The fit in force, or null.
    const FitResult* ActiveFit() const { return fit_.Ok ? &fit_ : nullptr; }
    const std::vector<ControlPair>& FitPoints() const { return fitPoints_; }
    const std::vector<DistancePair>& FitDistancePairs() const { return fitDistances_; }
    // How well the fit in force knows its matrix, for points pressed good to `pressSigmaCounts` along
    // each axis and typed values good to `typedSigmaMetres`; all zero without a fit.
    MapCovariance ActiveFitCovariance(double pressSigmaCounts, double typedSigmaMetres) const;
    // sqrt(|determinant|) of the fit in metres per count: the length of a count on average.
    double FitMetresPerCount() const;
    // Whether a fit from counts to metres stands for a scale that could be typed, at this resolution.
    bool UsableFitScale(const PlaneTransform& countsToMetres) const;

    void SetSlope(double degrees, const std::string& text);
    // Items 1 to 14 (item 0, the calculation, needs the two-point capture); the check mark moves to
    // the item in every case.
    void SlopeMenu(int index);
    void CheckSlopeItem(int index);
    // A slope from the two-point calculation: factor from the angle, two decimals shown.
    void SetCalculatedSlope(double radians);
    // Another sheet's depth in metres put in force: the depth box and whether volumes show follow, and
    // nothing else (no history line, unlike start-up).
    void RestoreDepth(double metres);
    // A reopened job's slope: its factor and the text the slope box showed, exactly.
    void RestoreSlope(double factor, const std::string& text);
    // Cut and fill allows no slope: warns once and sets none, leaving the menu marks alone.
    void ResetSlopeForCutFill();

    // The depth dialog's OK: option 0 mm, 1 cm, 2 metres, 3 inches. Returns true when the depth is 0
    // (the volume window is then hidden by the caller).
    bool DepthDialogOk(int option, const std::string& typed);
    // A depth typed into the main window's depth box, in metres.
    void DepthTyped(const std::string& typed);
    // The rate dialog's OK: option 0 Length, 1 Area, 2 Volume, 3 CutFill. Returns false (with a message)
    // when the rate text is not a number, so the dialog stays open.
    bool RateDialogOk(int option, const std::string& rateText, const std::string& description);
    // FrmCost, LblCost and the three menu captions from the rate description.
    void ApplyRateCaptions();
    // Start-up: depth and rate boxes, the volume box, the rate caption and the first derived line.
    void ApplyStartupDepthAndRate();

    static constexpr int DepthOptions = 4;
    static constexpr int RateOptions = 4;
    static const char* DepthPrompt(int option);
    static const char* RatePrompt(int option);

private:
    void ApplyRatePer(int option);
    void ShowFitScale();

    SettingsRecord& settings_;
    DigitiserState& digitiser_;
    DisplayModel& model_;
    Dialogs& dialogs_;
    double metresPerCount_ = 0;
    FitResult fit_;
    std::vector<ControlPair> fitPoints_;
    std::vector<DistancePair> fitDistances_;
    double unitsPerMetre_ = 1;
    std::string unitName_ = "Metres";
    double slopeFactor_ = 1.0;
    std::function<void(double)> unitChanged_;
};

} // namespace kestrava
