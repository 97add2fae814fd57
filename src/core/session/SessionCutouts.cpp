/*
 * Subtracts a traced outline from an area figure already finished. AddCutout checks that the
 * highlighted figure can take one and arms the session by putting its letter in cutoutOf_.
 * TakeCutout spends that letter on the next trace handed to it and returns the text to report, or
 * nullopt when nothing was armed. ShownCutouts lists the outlines that belong with the shown
 * sheet.
 */
#include "core/figures/FigureLetters.h"
#include "core/session/Session.h"
#include "platform/Numbers.h"

namespace kestrava {

namespace {
const char* const CutoutTitle = "Add Cut-out to Figure";
} // namespace

void Session::AddCutout() {
    const int letter = plan_.Highlight();
    const Figure* figure = letter != 0 ? figures_.FindLetter(letter) : nullptr;
    std::string refusal;
    // The first refusal that applies is the one shown, and the null test has to come before the
    // branches that read the figure.
    if (!digitiser_.Running) refusal = "Start measuring first, then select the figure to cut out of.";
    else if (!figure) refusal = "Select a finished area figure in the figures list first.";
    else if (figure->Kind != FigureKind::Outline || !figure->Area)
        refusal = "Only an outline can have a cut-out; figure " + FigureName(letter) + " is a line.";
    else if (cutFill_.State() != 0) refusal = "Figures of cut and fill cannot have cut-outs.";
    else if (digitiser_.MeasureStatus != "Waiting") refusal = "Finish the figure being traced first.";
    if (!refusal.empty()) {
        services_.Dialogs.Message(refusal, CutoutTitle);
        return;
    }
    cutoutOf_ = letter;
    model_.SetText("TxtStatus", "Trace the cut-out of " + FigureName(letter));
}

std::optional<std::string> Session::TakeCutout(bool outline, const std::vector<TabletPoint>& points) {
    if (cutoutOf_ == 0) return std::nullopt;
    const int letter = cutoutOf_;
    // One outline a command: whatever was traced, the next is a figure again.
    cutoutOf_ = 0;
    // A letter no longer found skips the sheet test and leaves the answer to cutouts_.Add.
    const Figure* figure = figures_.FindLetter(letter);
    std::optional<std::string> refusal;
    if (!outline) refusal = "A cut-out is an outline: close it on its first point.";
    else if (figure && figure->Sheet != 0 && figure->Sheet != sheets_.Current().Id)
        refusal = "Figure " + FigureName(letter) + " is on another sheet; show it and add the cut-out there.";
    else refusal = cutouts_.Add(letter, points, loop_.RunningArea(), loop_.RunningLength());
    if (refusal) {
        services_.Dialogs.Message(*refusal, CutoutTitle);
        return "Cut-out not taken";
    }
    Did(EditKind::Cutout);
    const Figure* changed = figures_.FindLetter(letter);
    const Cutout& cut = changed->Cutouts.back();
    // Both areas are brought from the figure's units to those in force by the square of the ratio.
    // Measured at 1 unit per metre and shown at 100, k is 100 and an area of 2 reads 20000.
    const double was = changed->Calibration.UnitsPerMetre;
    const double k = was > 0 ? calibration_.UnitsPerMetre() / was : 1;
    return "Cut-out of " + FigureName(letter) + ": -" + numbers::Fixed1(cut.Area * k * k) + ", net " +
           numbers::Fixed1(changed->Area.value_or(0) * k * k);
}

PlanView::CutoutOutlines Session::ShownCutouts() const {
    PlanView::CutoutOutlines outlines;
    const int shown = sheets_.Current().Id;
    for (const Figure& f : figures_.Figures()) {
        // Sheet 0 ties a figure to no sheet, so its cut-outs show on each.
        if (f.Sheet != 0 && f.Sheet != shown) continue;
        for (const Cutout& c : f.Cutouts) outlines.push_back(c.Points);
    }
    return outlines;
}

} // namespace kestrava
