// The session's side of sheets: a drawing opened becomes a sheet, and going to a sheet puts its
// calibration, drawing, figures and labels in force. Without a drawing the job is its one tablet sheet
// and nothing here shows.
#include "core/session/Session.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <utility>

namespace kestrava {

Sheet Session::ShownSheet() const {
    Sheet sheet = sheets_.Current();
    const auto& points = points_.Points();
    const std::size_t open = static_cast<std::size_t>(points_.OpenCount());
    sheet.Plan.assign(points.begin(), points.end() - static_cast<std::ptrdiff_t>(open));
    sheet.Labels = labels_.Labels();
    SheetCalibration& c = sheet.Calibration;
    if (c.Scale.Origin != ScaleOrigin::None) c.Scale.Denominator = calibration_.Scale();
    c.FitPoints = calibration_.FitPoints();
    c.FitDistances = calibration_.FitDistancePairs();
    c.SlopeFactor = calibration_.SlopeFactor();
    c.Slope = model_.Text("TxtSlope");
    c.Depth = calibration_.Depth();
    // The desk holds the shown drawing with its registration; a sheet whose drawing is not shown (its
    // file missing) keeps the one it has.
    if (!sheet.IsTabletArea() && desk_.State().Open()) sheet.Drawing = desk_.State();
    return sheet;
}

void Session::ParkSheet() {
    sheets_.Current() = ShownSheet();
}

void Session::UnparkSheet() {
    const Sheet& sheet = sheets_.Current();
    // Another sheet's lines are not this one's: the shell reads the page again when it shows it.
    snap_.DropLines();
    snapTarget_.reset();
    points_.Restore(sheet.Plan);
    labels_.Clear();
    for (const auto& l : sheet.Labels) labels_.Add(l.X, l.Y, l.Text);
    const SheetCalibration& c = sheet.Calibration;
    calibration_.LeaveFit();
    if (c.Scale.Origin != ScaleOrigin::None) calibration_.SetScale(c.Scale.Denominator);
    if (!c.FitPoints.empty()) calibration_.UseFit(c.FitPoints);
    else if (!c.FitDistances.empty()) calibration_.UseDistanceFit(c.FitDistances);
    if (!c.Slope.empty()) calibration_.RestoreSlope(c.SlopeFactor, c.Slope);
    if (c.Depth != calibration_.Depth()) calibration_.RestoreDepth(c.Depth);
    if (sheet.IsTabletArea()) {
        desk_.Close();
    } else {
        desk_.Open(sheet.Drawing);
        if (sheet.Drawing.Registered)
            desk_.Register(sheet.Drawing.PaperToCounts, sheet.Drawing.RegistrationRmsMm,
                           sheet.Drawing.RegistrationPoints);
    }
    plan_.SetHighlight(0);
    if (SheetShown) SheetShown(sheet);
    ShowSheetScale();
    DrawingChanged();
    ShowPlan();
    ShowSheetMenus();
    sheetListeners_.Tell();
}

void Session::ShowSheetMenus() {
    const int count = static_cast<int>(sheets_.Sheets().size());
    const int at = sheets_.CurrentIndex();
    model_.SetEnabled("MnuNextSheet", at + 1 < count);
    model_.SetEnabled("MnuPreviousSheet", at > 0);
    // The bare tablet area alone is the job without a drawing: nothing to close there.
    model_.SetEnabled("MnuCloseDrawing", count > 1 || !sheets_.Current().IsTabletArea());
}

FigureSheets Session::FigureSheetNames() const { return kestrava::FigureSheetNames(sheets_); }

bool Session::OpenSheet(DrawingState drawing, const PageScales& stated) {
    if (digitiser_.MeasureStatus == "Measuring") {
        services_.Dialogs.Message("Finish or cancel the figure being traced before opening another drawing.",
                                  "Open Drawing");
        return false;
    }
    if (std::exchange(jobDrawingPending_, false)) {
        // A reopened job's shown drawing: its figures were traced on it, its registration is the job's.
        ParkSheet();
        DrawingState& kept = sheets_.Current().Drawing;
        const DrawingState registration = kept;
        kept = std::move(drawing);
        if (registration.Registered) {
            kept.Registered = true;
            kept.PaperToCounts = registration.PaperToCounts;
            kept.RegistrationRmsMm = registration.RegistrationRmsMm;
            kept.RegistrationPoints = registration.RegistrationPoints;
        }
        UnparkSheet();
        return true;
    }
    ParkSheet();
    const SheetBook::Opening opening = sheets_.Open(drawing, [this](int id) {
        const Sheet* sheet = sheets_.ById(id);
        return (sheet && (!sheet->Plan.empty() || !sheet->Labels.empty())) ||
               std::any_of(figures_.Figures().begin(), figures_.Figures().end(),
                           [id](const Figure& f) { return f.Sheet == id; });
    });
    // A page shown again keeps its own registration and calibration. A new one lies on the tablet frame
    // until registered, with no scale and no slope of another sheet's; the depth in force stays.
    if (opening.Added) {
        Sheet& sheet = sheets_.Current();
        sheet.Drawing = drawing;
        sheet.Calibration.Slope = "0\u00b0";
        sheet.Calibration.SlopeFactor = 1;
        sheet.Calibration.Depth = calibration_.Depth();
    }
    UnparkSheet();
    if (opening.Added) TakeStatedScales(stated);
    return true;
}

bool Session::ShowSheet(int index) {
    if (index == sheets_.CurrentIndex()) return true;
    if (index < 0 || index >= static_cast<int>(sheets_.Sheets().size())) return false;
    if (digitiser_.MeasureStatus == "Measuring") {
        services_.Dialogs.Message("Finish or cancel the figure being traced before going to another sheet.",
                                  "Sheets");
        return false;
    }
    ParkSheet();
    sheets_.Show(index);
    UnparkSheet();
    return true;
}

bool Session::CloseSheet() {
    if (digitiser_.MeasureStatus == "Measuring") {
        services_.Dialogs.Message("Finish or cancel the figure being traced before closing the sheet.", "Close Sheet");
        return false;
    }
    const int id = sheets_.Current().Id;
    std::vector<int> letters;
    for (const Figure& f : figures_.Figures())
        if (f.Sheet == id) letters.push_back(f.Letter);
    if (!letters.empty()) {
        const std::string count = std::to_string(letters.size()) + (letters.size() == 1 ? " figure" : " figures");
        if (services_.Dialogs.Message(SheetName(sheets_.Current()) + " holds " + count +
                                          ". Close the sheet and delete its figures?",
                                      "Close Sheet", MessageButtons::YesNo, MessageIcon::Warning) != MessageResult::Yes)
            return false;
        for (int letter : letters) edits_.Delete(letter);
        figures_.ForgetDeletionsOnSheet(id);
    }
    points_.Restore({});
    labels_.Clear();
    sheets_.Close(sheets_.CurrentIndex());
    UnparkSheet();
    return true;
}

void Session::ScaleChosen(ScaleOrigin origin, const std::string& from) {
    // Set while a figure is traced in a region, it is the sheet's from now on: nothing to put back.
    scaleBeforeRegion_.reset();
    sheets_.Current().Calibration.Scale = {calibration_.Scale(), origin, from};
    ShowSheetScale();
    sheetListeners_.Tell();
}

void Session::ShowSheetScale() {
    const Sheet& sheet = sheets_.Current();
    // Without a drawing the calibration box stays as it always was: it names a fit only.
    if (sheet.IsTabletArea() || calibration_.ActiveFit()) return;
    const SheetScale& scale = sheet.Calibration.Scale;
    model_.SetText("TxtFit", SheetScaleText(scale));
    // The scale still in force inside is no scale of this sheet's: the box does not show it as one.
    if (scale.Origin == ScaleOrigin::None) model_.SetText("TxtScale", "1:?");
    model_.SetVisible("LblFit", true);
    model_.SetVisible("TxtFit", true);
}

bool Session::MayStartFigure(const TabletPoint& first) {
    const Sheet& sheet = sheets_.Current();
    // A fit in force on the sheet maps every point itself: it wins over the regions.
    if (!calibration_.ActiveFit()) {
        const std::optional<FitPoint> mm = SheetMm(first);
        if (const ScaleRegion* region = mm ? sheets_.RegionAt(mm->X, mm->Y) : nullptr) {
            scaleBeforeRegion_ = calibration_.Scale();
            calibration_.SetScale(region->Scale.Denominator);
            model_.SetText("TxtFit", ScaleText(region->Scale.Denominator) + " in " + region->Name);
            return true;
        }
    }
    if (sheet.Calibration.Scale.Origin != ScaleOrigin::None || calibration_.ActiveFit()) return true;
    // Asked once the press is over, from the event loop: not while the button is still down.
    if (!askingScale_) {
        askingScale_ = true;
        services_.Timers.StartOneShot(0, [this] {
            AskSheetScale();
            askingScale_ = false;
        });
    }
    return false;
}

void Session::AskSheetScale() {
    const Sheet& sheet = sheets_.Current();
    if (sheet.Calibration.Scale.Origin != ScaleOrigin::None || calibration_.ActiveFit()) return;
    std::vector<std::string> choices{"Calculate from two points", "Type a scale"};
    const std::vector<SheetBook::Offer> offers = sheets_.ScaleOffers();
    for (const SheetBook::Offer& offer : offers) choices.push_back(offer.Text);
    const int chosen = services_.Dialogs.Choose(
        SheetName(sheet) + " has no scale yet. Each sheet is measured at its own scale: how shall this one be set?",
        "Scale", choices);
    if (chosen == 0) {
        CalculateScale();
    } else if (chosen == 1) {
        // Cancelled, the sheet still has no scale and asks again at the next figure.
        UserDefinedScale();
    } else if (chosen >= 2 && chosen - 2 < static_cast<int>(offers.size())) {
        const SheetBook::Offer& offer = offers[static_cast<std::size_t>(chosen - 2)];
        calibration_.LeaveFit();
        calibration_.SetScale(offer.Scale.Denominator);
        ScaleChosen(ScaleOrigin::Sheet, offer.Scale.From);
    }
}

} // namespace kestrava
