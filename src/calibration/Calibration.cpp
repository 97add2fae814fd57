/*
 * Turns tablet counts into metres and metres into the chosen unit, and keeps the slope factor,
 * depth and rate that go with them. Each change is written to the shared settings and to the
 * display model's texts, ticks and visibility together. Metres per count come either from a scale
 * and the tablet resolution or from an active fit, and the fit wins while it lasts. A new scale
 * must therefore be preceded by LeaveFit, and a change of resolution followed by
 * RecomputeMetresPerCount. Input that is refused with a message leaves the values in force as they
 * were.
 */
#include "calibration/Calibration.h"

#include "calibration/FactorLimits.h"
#include "calibration/ScaleLimits.h"
#include "calibration/ScalePresets.h"
#include "calibration/ScaleText.h"
#include "calibration/SlopePresets.h"
#include "platform/Numbers.h"

#include <cmath>

namespace kestrava {

namespace {

constexpr double Pi = 3.14159265358979; // the program's own constant, kept for identical factors
const char* const Crlf = "\r\n";
const char* const Degree = "\u00b0";

// Builds the model's name for one item of a menu array: "MnuUnits1" and 3 give "MnuUnits1_3".
std::string Item(const char* array, int index) { return std::string(array) + "_" + std::to_string(index); }

struct DepthUnit {
    const char* Prompt;
    const char* MainCaption;
    double MetresPerUnit;
};
// The row number is the option number of the depth dialog, so the order matters; DepthDialogOk
// also relies on row 2 being metres.
constexpr DepthUnit DepthUnits[] = {
    {"Depth in Millimetres", "Depth(mm)", 0.001},
    {"Depth in Centimetres", "Depth(cm)", 0.01},
    {"Depth in Metres", "Depth(m)", 1},
    {"Depth in Inches", "Depth(in.)", 0.0254},
};

// RatePer is the word kept in the settings and compared at startup, so changing one would stop
// stored settings from matching. Suffix follows the rate in the cost history.
struct RateTarget {
    const char* Prompt;
    const char* MainCaption;
    const char* RatePer;
    const char* Suffix;
};
constexpr RateTarget RateTargets[] = {
    {"Rate/unit Length", "Rate/Length", "Length", "/len."},
    {"Rate/unit Area", "Rate/Area", "Area", "/area"},
    {"Rate/unit Volume", "Rate/Volume", "Volume", "/vol"},
    {"Rate/unit Cut&Fill volume", "Rate/CutFill", "CutFill", "/C&F"},
};

} // namespace

Calibration::Calibration(SettingsRecord& settings, DigitiserState& digitiser, DisplayModel& model, Dialogs& dialogs)
    : settings_(settings), digitiser_(digitiser), model_(model), dialogs_(dialogs) {}

// Read back from the text that SetUnits puts in the model, so there is no second copy to keep in
// step.
const std::string& Calibration::UnitText() const { return model_.Text("TxtUnits"); }

// A unit name that is not in the table counts as metres. The qualified call reaches the free
// function, which this member's name would otherwise hide.
const UnitRow& Calibration::CoordinateUnit() const {
    const UnitRow* row = FindUnit(unitName_);
    return kestrava::CoordinateUnit(row ? *row : *FindUnit("Metres"));
}

// Only "LPI" is converted; other text means the value is per millimetre already. 100 lines per
// inch give 100 / 25.4, about 3.937 per mm.
double Calibration::ResolutionPerMm(const std::string& text, const std::string& lpiOrLpmm) {
    double value = numbers::Read(text);
    return lpiOrLpmm == "LPI" ? value / 25.4 : value;
}

// An unknown name takes the Metres row, yet settings_.Units keeps the name as it was given while
// unitName_ holds the row's own.
void Calibration::SetUnits(const std::string& name) {
    for (int i = 0; i < static_cast<int>(UnitMenuNames.size()); ++i) model_.SetChecked(Item("MnuUnits1", i), false);
    const UnitRow* row = FindUnit(name);
    if (row == nullptr) row = FindUnit("Metres");
    // New units per old unit, so it must be taken before unitsPerMetre_ is overwritten. Going from
    // 1 unit per metre to 1000 gives 1000, the factor for figures already held in the old unit.
    const double ratio = row->UnitsPerMetre / unitsPerMetre_;
    unitsPerMetre_ = row->UnitsPerMetre;
    model_.SetText("LblLength", row->LengthCaption);
    model_.SetText("LblArea", row->AreaCaption);
    model_.SetText("LblVolume", row->VolumeCaption);
    model_.SetText("TxtUnits", row->UnitText);
    // Each history text is replaced by its heading alone, so earlier lines are dropped on every
    // call, even for the same unit. Cut and fill shares the volume heading.
    model_.SetText("TxtLHist", std::string(row->LengthHeader) + Crlf);
    model_.SetText("TxtAHist", std::string(row->AreaHeader) + Crlf);
    model_.SetText("TxtVHist", std::string(row->VolumeHeader) + Crlf);
    model_.SetText("TxtCFHist", std::string(row->VolumeHeader) + Crlf);
    if (row->MenuIndex >= 0) model_.SetChecked(Item("MnuUnits1", row->MenuIndex), true);
    unitName_ = row->Name;
    settings_.Units = name;
    // Comes last, so that the callback finds the new unit fully in place. Choosing the same unit
    // again gives exactly 1 and no call.
    if (ratio != 1 && unitChanged_) unitChanged_(ratio);
}

void Calibration::SetScale(double scale) {
    settings_.Scale = scale;
    RecomputeMetresPerCount();
    bool preset = false;
    for (int i = 0; i < static_cast<int>(ScalePresets.size()); ++i) {
        // Items with a scale of 0 stand for no fixed scale and must not match. The comparison is
        // exact, so 500.1 does not tick a preset of 500.
        bool match = ScalePresets[i].Scale != 0 && ScalePresets[i].Scale == scale;
        model_.SetChecked(Item("MnuScale1", i), match);
        preset = preset || match;
    }
    if (!preset) model_.SetChecked(Item("MnuScale1", ScaleUserDefinedItem), true);
    model_.SetText("TxtScale", ScaleBoxText(scale));
    // With a fit active, RecomputeMetresPerCount has already put the fit's scale back into the
    // settings, so the ticks and text just set are replaced to agree with it.
    if (ActiveFit()) ShowFitScale();
}

// Resolution is in counts per millimetre. At 1:500 and 10 counts per mm, one count is 500 / 1000 /
// 10 = 0.05 m; with a fit the same sum runs backwards, 0.05 * 1000 * 10 = 500.
void Calibration::RecomputeMetresPerCount() {
    // A fit knows its metres per count; the scale it stands for depends on the resolution.
    if (ActiveFit()) {
        metresPerCount_ = FitMetresPerCount();
        settings_.Scale = metresPerCount_ * 1000 * digitiser_.Resolution;
        return;
    }
    // A resolution of 0 or less would give an infinite or negative factor, so the last one stays
    // in force.
    if (digitiser_.Resolution > 0) metresPerCount_ = settings_.Scale / 1000 / digitiser_.Resolution;
}

// Members change only after the fit has been accepted, so a false return leaves the earlier
// calibration whole.
bool Calibration::UseFit(std::vector<ControlPair> countsToMetres) {
    int used = 0;
    for (const ControlPair& p : countsToMetres) used += p.Used ? 1 : 0;
    // Each pair gives two equations. An affine map has six unknowns and needs three pairs; a
    // similarity has four and manages with two.
    FitResult fit = FitPairs(countsToMetres, used >= 3 ? FitKind::Affine : FitKind::Similarity);
    if (!fit.Ok || !UsableFitScale(fit.Transform)) return false;
    fit_ = std::move(fit);
    fitPoints_ = std::move(countsToMetres);
    // Must be emptied: a non-empty fitDistances_ is what tells ActiveFitCovariance and
    // ShowFitScale that the fit came from distances.
    fitDistances_.clear();
    // Goes before ShowFitScale, which displays the settings_.Scale worked out here.
    RecomputeMetresPerCount();
    ShowFitScale();
    return true;
}

bool Calibration::UseDistanceFit(std::vector<DistancePair> countsMetres) {
    const DistanceFitResult d = FitDistances(countsMetres);
    if (!d.Ok || !UsableFitScale(d.Transform)) return false;
    // Measuring needs the linear part and its uncertainty alone; the rest says what it came from.
    FitResult fit;
    fit.Ok = true;
    fit.Refusal = FitRefusal::None;
    // Lengths do not change under a shift or a turn, so a full linear fit to them has three
    // parameters; fewer are treated as a similarity.
    fit.Kind = d.Parameters == 3 ? FitKind::Affine : FitKind::Similarity;
    fit.Transform = d.Transform;
    fit.UsedPoints = d.UsedPairs;
    fit.Parameters = d.Parameters;
    fit.DegreesOfFreedom = d.DegreesOfFreedom;
    fit.Rms = d.Rms;
    fit.WorstPoint = d.WorstPair;
    fit.RelativeDeterminantUncertainty = d.RelativeDeterminantUncertainty;
    fit_ = std::move(fit);
    // Only one of the two lists describes the active fit, so the points of an earlier one go.
    fitPoints_.clear();
    fitDistances_ = std::move(countsMetres);
    RecomputeMetresPerCount();
    ShowFitScale();
    return true;
}

void Calibration::LeaveFit() {
    if (!ActiveFit()) return;
    fit_ = {};
    fitPoints_.clear();
    fitDistances_.clear();
    model_.SetChecked("MnuScaleFit", false);
    model_.SetVisible("LblFit", false);
    model_.SetVisible("TxtFit", false);
    // The scale the fit stood for carries on as an ordinary one until the caller sets another,
    // which also restores the preset ticks and drops the approximate sign.
    SetScale(settings_.Scale);
}

// Without a fit the result is a default MapCovariance. The first sigma is in tablet counts, the
// second in metres.
MapCovariance Calibration::ActiveFitCovariance(double pressSigmaCounts, double typedSigmaMetres) const {
    if (!ActiveFit()) return {};
    if (!fitDistances_.empty())
        return DistanceFitCovariance(fit_.Transform, fit_.Parameters, fitDistances_, pressSigmaCounts, typedSigmaMetres);
    return PointFitCovariance(fit_, fitPoints_, pressSigmaCounts, typedSigmaMetres);
}

// A fit stands for the scale a typed one must keep to: beyond it totals could become infinite.
bool Calibration::UsableFitScale(const PlaneTransform& countsToMetres) const {
    // Tests the candidate before it is stored, at the present resolution: a determinant of 0.0025
    // is 0.05 m per count, which at 10 counts per mm means 1:500.
    return UsableScale(std::sqrt(std::fabs(countsToMetres.Determinant())) * 1000 * digitiser_.Resolution);
}

// The determinant is the factor for areas, so its root is the mean factor for lengths: stretches
// of 0.04 and 0.09 give 0.06. A mirrored fit has a negative determinant, hence fabs.
double Calibration::FitMetresPerCount() const { return std::sqrt(std::fabs(fit_.Transform.Determinant())); }

void Calibration::ShowFitScale() {
    for (int i = 0; i < static_cast<int>(ScalePresets.size()); ++i) model_.SetChecked(Item("MnuScale1", i), false);
    model_.SetChecked("MnuScaleFit", true);
    // The closing U+2248, "almost equal", marks the figure as rounded; settings_.Scale keeps the
    // full value.
    model_.SetText("TxtScale", "1:" + numbers::General(numbers::RoundedToDigits(settings_.Scale, 4)) + "\u2248");
    if (!fitDistances_.empty())
        model_.SetText("TxtFit", "Distance fit, " + std::to_string(fit_.UsedPoints) +
                                     (fit_.UsedPoints == 1 ? " pair" : " pairs"));
    else
        model_.SetText("TxtFit", std::string(fit_.Kind == FitKind::Affine ? "Affine" : "Similarity") + " fit, " +
                                     std::to_string(fit_.UsedPoints) + " points");
    model_.SetVisible("LblFit", true);
    model_.SetVisible("TxtFit", true);
}

void Calibration::UnitsMenu(int index) {
    if (index < 0 || index >= static_cast<int>(UnitMenuNames.size())) return;
    SetUnits(UnitMenuNames[index]);
    // SetUnits ticks the item only when the row found has a menu index; this ticks the one clicked
    // in either case.
    model_.SetChecked(Item("MnuUnits1", index), true);
}

void Calibration::ScaleMenu(int index) {
    if (index < 2 || index >= static_cast<int>(ScalePresets.size())) return;
    // First, because SetScale under an active fit would put the fit's scale back over the preset.
    LeaveFit();
    SetScale(ScalePresets[index].Scale);
}

// True only when a new scale is in force; a cancelled, empty or refused reply returns false and
// keeps the old scale or fit.
bool Calibration::UserDefinedScale() {
    auto reply = dialogs_.Input("Enter a scale.\r\nEg, type 75 for 1:75", "User Defined Scale", "1");
    if (!reply || reply->empty()) return false;
    std::string text = *reply;
    // "1:75" becomes "75", while a bare "1:" is too short to be cut and stays whole.
    if (text.size() > 2 && text.compare(0, 2, "1:") == 0) text = text.substr(2);
    // The number is read from the leading part ("1:" gives 1); only a reply with no number at all is refused.
    if (numbers::Read(text) == 0 && !numbers::IsNumber(text)) {
        dialogs_.Message("\"" + *reply + "\" is not a scale. Type the number N of the scale 1:N, for example 75.",
                         "User Defined Scale", MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    const double scale = numbers::Read(text);
    // 0 would drop every outline, a negative scale gives negative lengths, a huge one infinite totals.
    if (!UsableScale(scale)) {
        dialogs_.Message(ScaleRefusal(scale, "The scale"), "User Defined Scale", MessageButtons::Ok,
                         MessageIcon::Warning);
        return false;
    }
    // Waits until every check has passed, so that a refused reply does not cost the user the fit.
    LeaveFit();
    SetScale(scale);
    // Needed when the typed value equals a preset, since SetScale then ticks only that preset.
    model_.SetChecked(Item("MnuScale1", ScaleUserDefinedItem), true);
    return true;
}

// Meant to follow SetScale, which ticks the user-defined item for a scale that matches no preset.
// That tick moves to the calculate item, or stays beside it when startRefused is set.
void Calibration::MarkScaleCalculated(bool startRefused) {
    if (!startRefused) model_.SetChecked(Item("MnuScale1", ScaleUserDefinedItem), false);
    model_.SetChecked(Item("MnuScale1", ScaleCalculateItem), true);
}

// The factor turns a length on the plan into one along the slope: 60 degrees give 1 / cos 60 = 2.
// Angles up to 0.001, negative ones included, count as flat, and callers keep the angle below 90.
void Calibration::SetSlope(double degrees, const std::string& text) {
    if (degrees > 0.001) {
        slopeFactor_ = 1 / std::cos(degrees * Pi / 180);
        model_.SetText("TxtSlope", text);
    } else {
        slopeFactor_ = 1.0;
        model_.SetText("TxtSlope", std::string("0") + Degree);
    }
}

// Takes the factor as given instead of deriving it from the text, so the two must belong together.
void Calibration::RestoreSlope(double factor, const std::string& text) {
    slopeFactor_ = factor;
    model_.SetText("TxtSlope", text);
}

void Calibration::SlopeMenu(int index) {
    if (index < 1 || index >= static_cast<int>(SlopePresets.size())) return;
    if (index == SlopeUserDefinedItem) {
        auto reply = dialogs_.Input("Enter a slope in degrees\r\nfrom the horizontal", "User Defined Slope", "1");
        double v = numbers::Read(reply.value_or(""));
        // At 90 degrees the surface stands on edge and 1 / cos has no meaning: refused, slope kept.
        if (std::fabs(v) >= 90) {
            dialogs_.Message("A slope of " + numbers::General(v) + Degree +
                                 " cannot be corrected for. Type an angle of less than 90" + Degree +
                                 " from the horizontal.",
                             "User Defined Slope", MessageButtons::Ok, MessageIcon::Warning);
        } else if (v != 0) {
            // The sign does not affect the cosine but stays in the display: -30 gives the factor
            // 1.1547 and the text "-30.0" with the degree sign. A reply that reads as 0 keeps the
            // present slope.
            SetSlope(std::fabs(v), numbers::Fixed1(v) + Degree);
        }
    } else {
        SetSlope(SlopePresets[index].Angle, SlopePresets[index].Text);
    }
    CheckSlopeItem(index);
}

// Exactly one item ends up ticked; an index outside the table clears them all.
void Calibration::CheckSlopeItem(int index) {
    for (int i = 0; i < static_cast<int>(SlopePresets.size()); ++i) model_.SetChecked(Item("MnuSlope1", i), i == index);
}

// Takes radians, where SetSlope takes degrees: 0.5236 gives the factor 1.1547 and is shown as
// 30.00 degrees.
void Calibration::SetCalculatedSlope(double radians) {
    slopeFactor_ = 1 / std::cos(radians);
    model_.SetText("TxtSlope", numbers::Fixed2(radians * 180 / Pi) + Degree);
}

void Calibration::ResetSlopeForCutFill() {
    // The exact comparison works because SetSlope stores exactly 1.0 for a flat plan, so no
    // warning appears then.
    if (slopeFactor_ == 1.0) return;
    dialogs_.Message("WARNING - A slope correction is not valid for Cut & Fill work. The Slope Correction factor "
                     "will be reset to 0.",
                     "WARNING - Slope Reset");
    SetSlope(0, std::string("0") + Degree);
}

// Neither prompt lookup checks its option, so callers must pass a valid row number.
const char* Calibration::DepthPrompt(int option) { return DepthUnits[option].Prompt; }
const char* Calibration::RatePrompt(int option) { return RateTargets[option].Prompt; }

// Returns true when the depth was cleared and false when one was set. Clearing also hides the
// volume, which has no meaning without a depth.
bool Calibration::DepthDialogOk(int option, const std::string& typed) {
    double v = numbers::Read(typed);
    // A depth too large to compute with counts as no number, as "abc" does.
    if (!UsableFactor(v)) v = 0;
    if (v == 0) {
        settings_.Depth = 0;
        model_.SetVisible("LblVolume", false);
        model_.SetVisible("TxtVolume", false);
        model_.SetText("TxtDepth", "0.0");
        return true;
    }
    // The box keeps the number in the unit typed while the settings hold metres: 150 with option 0
    // shows 150 under "Depth(mm)" and stores 0.15.
    model_.SetText("TxtDepth", numbers::General(v));
    model_.SetVisible("LblVolume", true);
    model_.SetVisible("TxtVolume", true);
    if (option < 0 || option >= DepthOptions) option = 2;
    model_.SetText("LblDepth", DepthUnits[option].MainCaption);
    settings_.Depth = option == 2 ? v : v * DepthUnits[option].MetresPerUnit;
    return false;
}

// The number is stored as metres without conversion, and an emptied box stands for 1.0.
void Calibration::DepthTyped(const std::string& typed) {
    std::string text = typed.empty() ? std::string("1.0") : typed;
    // Text that is not a number keeps the depth in force and shows it again.
    if (numbers::IsNumber(text) && UsableFactor(numbers::Read(text))) settings_.Depth = numbers::Read(text);
    // Only the display is rounded: 2.34 is stored in full and shown as 2.3.
    model_.SetText("TxtDepth", numbers::Fixed1(settings_.Depth));
}

// False means the text starts with a number but is not one as a whole, such as "75abc"; nothing
// has changed then. Text that reads as 0 clears the rate and still returns true.
bool Calibration::RateDialogOk(int option, const std::string& rateText, const std::string& description) {
    // A rate too large to compute with counts as no number, as "abc" does.
    if (numbers::Read(rateText) == 0 || !UsableFactor(numbers::Read(rateText))) {
        settings_.Rate = 0;
        model_.SetText("TxtRate", "0.00");
        return true;
    }
    if (!numbers::IsNumber(rateText)) {
        dialogs_.Message("The rate \"" + rateText + "\" is not a number. Type the rate alone, for example 2.5.",
                         "Rate", MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    settings_.Rate = numbers::Read(rateText);
    // Must be set before ApplyRatePer, which copies this text into the cost history.
    model_.SetText("TxtRate", numbers::General(settings_.Rate));
    if (option < 0 || option >= RateOptions) option = 1;
    ApplyRatePer(option);
    // Stored before ApplyRateCaptions, which takes the description from the settings.
    settings_.RateDesc = description;
    ApplyRateCaptions();
    return true;
}

void Calibration::ApplyRatePer(int option) {
    model_.SetText("LblRate", RateTargets[option].MainCaption);
    settings_.RatePer = RateTargets[option].RatePer;
    // A rate text of "2.5" with option 1 adds the line "2.5/area", so the history shows which rate
    // the costs after it used.
    model_.AppendText("TxtCostHist", model_.Text("TxtRate") + RateTargets[option].Suffix + Crlf);
}

void Calibration::ApplyRateCaptions() {
    const std::string& d = settings_.RateDesc;
    model_.SetText("FrmCost", d);
    model_.SetText("LblCost", d);
    model_.SetText("MnuCostHist", d);
    model_.SetText("MnuPasteC", "Copy " + d);
    model_.SetText("MnuPasteAllCost", "Copy " + d + " History");
    model_.SetText("MnuAutoPasteC", "AutoCopy " + d);
}

// Sets the volume's visibility both ways, so restoring a depth of 0 also hides what an earlier
// depth had shown.
void Calibration::RestoreDepth(double metres) {
    settings_.Depth = metres;
    model_.SetText("TxtDepth", metres == 0 ? std::string("0.0") : numbers::General(metres));
    model_.SetVisible("LblVolume", metres > 0);
    model_.SetVisible("TxtVolume", metres > 0);
}

void Calibration::ApplyStartupDepthAndRate() {
    model_.SetText("TxtDepth", numbers::General(settings_.Depth));
    if (settings_.Depth > 0) {
        model_.SetVisible("LblVolume", true);
        model_.SetVisible("TxtVolume", true);
    }
    model_.SetText("TxtRate", numbers::General(settings_.Rate));
    // The rate text is already in place for the history line. The RatePer words differ, so at most
    // one row applies; an unknown word leaves the caption and history alone.
    for (int i = 0; i < RateOptions; ++i)
        if (settings_.RatePer == RateTargets[i].RatePer) ApplyRatePer(i);
}

} // namespace kestrava
