// Scale regions: rectangles of a sheet with a scale of their own, set by the user or stated by the
// drawing. A figure is measured at the scale of the region holding its first point, else at the sheet's.
#include "core/session/Session.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// A stated region covering this share of the page or more is the page's own scale.
constexpr double WholePageShare = 0.9;

const char* const RegionTitle = "New Scale Region";

// The separator goes in only once there is text, so a single part comes back unchanged.
std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

// Rounds to whole millimetres, halves away from zero: 12.5 gives 13.
std::string Mm(double value) { return std::to_string(static_cast<long long>(std::lround(value))); }

} // namespace

// Takes tablet counts back through the drawing's placement to millimetres on the paper, the
// measure regions are kept in. There is no answer on the bare tablet area or when the placement
// cannot be inverted; callers then treat the point as lying in no region.
std::optional<FitPoint> Session::SheetMm(const TabletPoint& counts) const {
    if (sheets_.Current().IsTabletArea()) return std::nullopt;
    const PlaneTransform& placement = desk_.State().PaperToCounts;
    if (!placement.Invertible()) return std::nullopt;
    return placement.ApplyInverse({counts.X, counts.Y});
}

// Undoes what MayStartFigure did for a figure begun in a region: the sheet's scale returns and the
// box names it again. It must run before the next figure starts, or the region's scale would be
// remembered as the sheet's. ScaleChosen empties scaleBeforeRegion_, so a scale chosen during the
// trace stays.
void Session::FigureEnded() {
    if (!scaleBeforeRegion_) return;
    calibration_.SetScale(*scaleBeforeRegion_);
    scaleBeforeRegion_.reset();
    ShowSheetScale();
}

// On the bare tablet area the empty list still goes to the plan, which clears the regions of the
// sheet shown before.
void Session::ShowRegions() {
    std::vector<PlanRegion> shown;
    const Sheet& sheet = sheets_.Current();
    if (!sheet.IsTabletArea()) {
        const PlaneTransform& placement = desk_.State().PaperToCounts;
        for (const ScaleRegion& r : sheet.Regions) {
            PlanRegion p;
            // All four corners are placed one by one, in order round the rectangle, because a
            // registered drawing may lie turned on the tablet.
            const FitPoint corners[] = {{r.LeftMm, r.TopMm}, {r.RightMm, r.TopMm}, {r.RightMm, r.BottomMm},
                                        {r.LeftMm, r.BottomMm}};
            for (std::size_t i = 0; i < 4; ++i) {
                const FitPoint c = placement.Apply(corners[i]);
                p.Corners[i] = {c.X, c.Y};
            }
            p.Text = ScaleText(r.Scale.Denominator);
            shown.push_back(std::move(p));
        }
    }
    plan_.SetRegions(std::move(shown));
}

void Session::TakeStatedScales(const PageScales& stated) {
    Sheet& sheet = sheets_.Current();
    const double pageArea = sheet.Drawing.WidthMm * sheet.Drawing.HeightMm;
    const PageScaleRegion* whole = nullptr;
    auto area = [](const PageScaleRegion& r) { return (r.RightMm - r.LeftMm) * (r.BottomMm - r.TopMm); };
    // The largest region over the share becomes the sheet's scale; the rest stay regions. On a
    // page of 800 by 500 mm the limit is 360000 square mm, so a region of 780 by 480 (374400)
    // passes. A page without a size has no such region.
    for (const PageScaleRegion& r : stated.Regions)
        if (pageArea > 0 && area(r) >= WholePageShare * pageArea && (!whole || area(r) > area(*whole))) whole = &r;
    std::vector<std::string> regionScales;
    for (const PageScaleRegion& r : stated.Regions) {
        if (&r == whole) continue;
        // The number follows the regions already held: with two on the sheet, an unnamed one
        // becomes Region 3. The page's own region was skipped and does not count.
        const std::string name = r.Name.empty() ? "Region " + std::to_string(sheet.Regions.size() + 1) : r.Name;
        sheet.Regions.push_back({r.LeftMm, r.TopMm, r.RightMm, r.BottomMm, {r.Denominator, ScaleOrigin::Drawing, r.Ratio},
                                 name});
        regionScales.push_back(ScaleText(r.Denominator) + " in " + name);
    }
    std::vector<std::string> said;
    if (whole) {
        calibration_.LeaveFit();
        // Set before ScaleChosen, which reads the denominator back from calibration_ to store it
        // on the sheet.
        calibration_.SetScale(whole->Denominator);
        ScaleChosen(ScaleOrigin::Drawing, whole->Ratio);
        said.push_back("Scale from the drawing: " + ScaleText(whole->Denominator) +
                       (regionScales.empty() ? "" : ", " + Joined(regionScales, ", ")));
    } else if (!regionScales.empty()) {
        said.push_back("Scale from the drawing: " + Joined(regionScales, ", "));
    }
    // The full stop parts the scale text from the notes and is left off when no note follows.
    if (!said.empty() && !stated.Notes.empty()) said.back() += ".";
    said.insert(said.end(), stated.Notes.begin(), stated.Notes.end());
    if (!said.empty()) model_.SetText("TxtStatus", Joined(said, " "));
    if (!stated.Regions.empty()) {
        ShowRegions();
        ShowPlan();
    }
}

void Session::NewScaleRegion() {
    if (!digitiser_.Running) {
        services_.Dialogs.Message("You must start communications with the digitiser before marking a scale region",
                                  "START not pressed");
        return;
    }
    // The first condition that holds gives the message. A fit is refused here because
    // MayStartFigure passes over the regions while one is in force.
    const std::string refusal =
        sheets_.Current().IsTabletArea()
            ? "A scale region is a part of a drawing's sheet: open the drawing first (File > Open Drawing)."
        : calibration_.ActiveFit()
            ? "A control-point fit is in force on this sheet and measures every part of it, so a scale region "
              "would not be used. Set a scale for the sheet first to mark regions."
        : digitiser_.MeasureStatus == "Measuring" ? "Finish or cancel the figure being traced first."
                                                  : std::string();
    if (!refusal.empty()) {
        services_.Dialogs.Message(refusal, RegionTitle);
        return;
    }
    // With either already active the request is dropped without a message, and the status text
    // stays as it is.
    if (corners_.Active() || capture_.Active()) return;
    model_.SetText("TxtStatus", "Drag a rectangle over the region, or press at two opposite corners");
    corners_.Begin([this](const TabletPoint& a, const TabletPoint& b) { RegionCornersTaken(a, b); },
                   [this] { model_.SetText("TxtStatus", "Waiting"); });
}

void Session::RegionCornersTaken(const TabletPoint& first, const TabletPoint& second) {
    model_.SetText("TxtStatus", "Waiting");
    const std::optional<FitPoint> a = SheetMm(first), b = SheetMm(second);
    if (!a || !b) return;
    // The corners may come in any order: (120, 80) and (40, 200) give left 40, top 80, right 120,
    // bottom 200. Top is the smaller Y.
    ScaleRegion region{std::min(a->X, b->X), std::min(a->Y, b->Y), std::max(a->X, b->X), std::max(a->Y, b->Y), {}, {}};
    // Written as a negation so that an area that is not a number is refused too, along with
    // anything of one square millimetre or less.
    if (!(region.AreaMm2() > 1)) {
        services_.Dialogs.Message("The two corners lie on one line, so they mark no region.", RegionTitle);
        return;
    }
    const Sheet& sheet = sheets_.Current();
    // Finds the lowest free number: after Region 2 of three is deleted, the next is Region 2
    // again, not a second Region 3.
    int number = 1;
    while (std::any_of(sheet.Regions.begin(), sheet.Regions.end(), [&](const ScaleRegion& r) {
        return r.Name == "Region " + std::to_string(number);
    }))
        ++number;
    region.Name = "Region " + std::to_string(number);
    const int chosen = services_.Dialogs.Choose(
        region.Name + " of " + SheetName(sheet) + " (" + Mm(region.RightMm - region.LeftMm) + " by " +
            Mm(region.BottomMm - region.TopMm) + " mm): figures starting in it are measured at its own scale. "
            "How shall it be set?",
        RegionTitle, {"Type a scale", "Calculate from two points"});
    if (chosen == 0) {
        // The typed scale is set in calibration_ itself, so it is read off and the sheet's put
        // back before the region is added. With the sheet at 100 and 20 typed, the region gets 20
        // and the sheet stays at 100.
        const double before = calibration_.Scale();
        bool set = false;
        ModalGuard([&] { set = calibration_.UserDefinedScale(); }, false);
        if (!set) return;
        const double scale = calibration_.Scale();
        calibration_.SetScale(before);
        AddRegion(std::move(region), ScaleOrigin::Entered, scale);
    } else if (chosen == 1) {
        // The region is captured by copy, so the callback does not depend on this method's local
        // still being there.
        CalculateScale([this, region](double scale) { AddRegion(region, ScaleOrigin::TwoPoints, scale); });
    }
}

void Session::AddRegion(ScaleRegion region, ScaleOrigin origin, double scale) {
    region.Scale = {scale, origin, {}};
    sheets_.Current().Regions.push_back(std::move(region));
    ShowRegions();
    // Redrawn directly, since NewScaleRegion lets no region be marked before Start. The other
    // callers of ShowRegions here can run earlier and go through ShowPlan.
    RedrawPlan();
}

void Session::DeleteScaleRegion() {
    Sheet& sheet = sheets_.Current();
    if (sheet.Regions.empty()) {
        services_.Dialogs.Message("This sheet has no scale regions.", "Delete Scale Region");
        return;
    }
    std::vector<std::string> choices;
    // Built in the order of sheet.Regions, so the index chosen is also the index to erase.
    for (const ScaleRegion& r : sheet.Regions)
        choices.push_back(r.Name + ", " + ScaleText(r.Scale.Denominator) + ", " + Mm(r.RightMm - r.LeftMm) + " by " +
                          Mm(r.BottomMm - r.TopMm) + " mm at " + Mm(r.LeftMm) + ", " + Mm(r.TopMm) + " mm");
    const int chosen = services_.Dialogs.Choose(
        "Which scale region of " + SheetName(sheet) +
            " shall be deleted? Figures traced in it keep the scale they were measured at.",
        "Delete Scale Region", choices);
    // An answer outside the list deletes nothing.
    if (chosen < 0 || chosen >= static_cast<int>(sheet.Regions.size())) return;
    sheet.Regions.erase(sheet.Regions.begin() + chosen);
    ShowRegions();
    ShowPlan();
}

} // namespace kestrava
