/*
 * Takes cut-outs off finished figures and keeps two stacks for undoing and redoing them. Add
 * checks the outline, works out one signed change in the figure's own units and passes it to
 * Apply, which updates the figure and has the results adjusted. The same change is stored, so Undo
 * applies its negative and Redo applies it again without recalculating. Each entry also holds the
 * book's deletion count, and an entry whose count no longer matches is not used.
 */
#include "core/cutouts/CutoutEdits.h"

#include "core/figures/Cutouts.h"
#include "core/figures/FigureLetters.h"
#include "platform/Numbers.h"

#include <cmath>

namespace kestrava {

std::optional<std::string> CutoutEdits::Add(int letter, std::vector<TabletPoint> points, double squareMetres,
                                             double metres) {
    Figure* figure = book_.FindLetter(letter);
    if (!figure) return "Figure " + FigureName(letter) + " is gone; choose a figure to add the cut-out to.";
    if (auto refusal = CutoutRefusal(*figure, points)) return refusal;
    const FigureCalibration& c = figure->Calibration;
    const double u = c.UnitsPerMetre;
    // Areas take the factor squared: 2 square metres in feet are 2 * 3.28084 * 3.28084, about
    // 21.53, before the slope factor.
    const double area = std::fabs(squareMetres) * u * u * c.SlopeFactor;
    const double length = metres * u;
    // A figure without an area counts as 0, so the area > left test below refuses any cut-out from
    // it.
    const double left = figure->Area.value_or(0);
    // An outline inside another holds less area; anything else is a number gone wrong, never a total.
    if (!std::isfinite(area) || !std::isfinite(length) || !(area > 0) || area > left)
        return std::string("The cut-out encloses no area that can be taken off, so it is not taken.");
    const bool edges = EdgesCount && EdgesCount(*figure);
    // Length grows while area and volume shrink, hence the signs; the extra u brings the volume to
    // the cube of the factor.
    Measurement change{edges ? length : 0, -area, -area * c.Depth * u, 0};
    if (c.RatePer == "Area") change.Derived = change.Area * c.Rate;
    else if (c.RatePer == "Volume") change.Derived = change.Volume * c.Rate;
    else if (c.RatePer == "Length") change.Derived = change.Length * c.Rate;
    // A figure with no derived value must not pass one on to the results or the history.
    if (!figure->Derived) change.Derived = 0;
    figure->Cutouts.push_back({std::move(points), area, length});
    Apply(*figure, change);
    done_.push_back({letter, book_.DeletionCount(), change});
    // A new cut-out ends the redo chain.
    undone_.clear();
    WriteHistories(FigureName(letter), change, "");
    book_.FigureChanged();
    return std::nullopt;
}

bool CutoutEdits::CanUndo() const {
    return !done_.empty() && done_.back().Deletions == book_.DeletionCount();
}

bool CutoutEdits::Undo() {
    if (!CanUndo()) return false;
    const Done d = done_.back();
    done_.pop_back();
    Figure* figure = book_.FindLetter(d.Letter);
    if (!figure || figure->Cutouts.empty()) return false;
    // The cut-out is copied here before it leaves the figure, so that Redo can put the same
    // outline back.
    undone_.push_back({d, figure->Cutouts.back()});
    figure->Cutouts.pop_back();
    const Measurement back{-d.Change.Length, -d.Change.Area, -d.Change.Volume, -d.Change.Derived};
    Apply(*figure, back);
    // The histories get the original change, not its negative: it only selects which lines to
    // write, as the " taken back" text replaces the value.
    WriteHistories(FigureName(d.Letter), d.Change, " taken back");
    book_.FigureChanged();
    return true;
}

bool CutoutEdits::Redo() {
    if (undone_.empty() || undone_.back().first.Deletions != book_.DeletionCount()) return false;
    auto [d, cut] = undone_.back();
    undone_.pop_back();
    Figure* figure = book_.FindLetter(d.Letter);
    if (!figure) return false;
    figure->Cutouts.push_back(std::move(cut));
    Apply(*figure, d.Change);
    done_.push_back(d);
    WriteHistories(FigureName(d.Letter), d.Change, "");
    book_.FigureChanged();
    return true;
}

void CutoutEdits::Apply(Figure& figure, const Measurement& change) {
    figure.Length += change.Length;
    if (figure.Area) figure.Area = *figure.Area + change.Area;
    if (figure.Volume) figure.Volume = *figure.Volume + change.Volume;
    if (figure.Derived) figure.Derived = *figure.Derived + change.Derived;
    const bool pending = book_.PendingIndex() >= 0 && book_.PendingIndex() == book_.IndexOfLetter(figure.Letter);
    results_.Adjust(figure, change, pending);
}

void CutoutEdits::WriteHistories(const std::string& name, const Measurement& change, const std::string& undone) {
    const std::string head = "cut-out of " + name;
    auto line = [&](const char* box, const std::string& value) {
        model_.AppendText(box, head + (undone.empty() ? ":" + value : undone) + "\r\n");
    };
    if (change.Length != 0) line("TxtLHist", numbers::History1(change.Length));
    line("TxtAHist", numbers::History1(change.Area));
    line("TxtVHist", numbers::History1(change.Volume));
    if (change.Derived != 0) line("TxtCostHist", numbers::History2(change.Derived));
}

} // namespace kestrava
