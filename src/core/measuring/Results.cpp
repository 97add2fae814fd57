/*
 * Turns the sums of a finished figure into lengths, areas, volumes and derived values in the
 * current unit, and shows, records and letters them. A Finish method fills last_, then
 * RecordFigure copies from it, then PrintLetter moves the letter on; this order matters because
 * recording reads both last_ and the letter. The figure in last_ waits until Accumulate adds it to
 * or takes it from the totals and clears it. The book's figures keep the unit they were measured
 * in, so methods that take one convert it before touching last_ or the totals.
 */
#include "core/measuring/Results.h"

#include "calibration/Calibration.h"
#include "core/measuring/CutFill.h"
#include "core/figures/FigureBook.h"
#include "core/figures/FigureLetters.h"
#include "core/view/PlanView.h"
#include "core/geometry/PointList.h"
#include "platform/Numbers.h"

#include <cmath>
#include <utility>

namespace kestrava {

namespace {
const char* const Crlf = "\r\n";
const char* const AutoCopyItems[] = {"MnuAutoPasteL", "MnuAutoPasteA", "MnuAutoPasteV", "MnuAutoPasteC"};
} // namespace

Results::Results(DisplayModel& model, Clipboard& clipboard, Calibration& calibration, CutFill& cutFill,
                 PlanView& plan, PointList& points)
    : model_(model), clipboard_(clipboard), calibration_(calibration), cutFill_(cutFill), plan_(plan),
      points_(points) {}

std::string Results::NextLetter() const { return FigureName(letter_); }

// The running length is in metres. The converted value is kept in full, and only the box gets the
// shortened text.
void Results::ShowCurrentLength(double runningLength) {
    currentLength_ = runningLength * calibration_.UnitsPerMetre();
    model_.SetText("TxtLength", numbers::Fixed1(currentLength_));
}

// Must be the last user of the letter for a figure: after the increment NextLetter names the
// following one. The letter is also stored with the figure's last point.
void Results::PrintLetter(double x, double y) {
    plan_.DrawLetter(NextLetter(), x, y);
    points_.SetLastLetter(letter_);
    ++letter_;
}

void Results::FinishLine(double runningLength, double firstX, double firstY) {
    ShowCurrentLength(runningLength);
    const std::string letter = NextLetter();
    model_.SetText("TxtArea", "n/a");
    model_.SetText("TxtVolume", "n/a");
    model_.AppendText("TxtLHist", letter + ":" + numbers::History1(currentLength_) + Crlf);
    model_.AppendText("TxtAHist", letter + ": n/a" + Crlf);
    model_.AppendText("TxtVHist", letter + ": n/a" + Crlf);
    double derived = 0;
    // A line can only be charged by length: 120 units at a rate of 2.5 give 300. With any other
    // basis the box shows n/a and derived stays 0.
    if (calibration_.RatePer() == "Length") {
        derived = currentLength_ * calibration_.Rate();
        model_.SetText("TxtCost", numbers::General(derived));
        model_.AppendText("TxtCostHist", letter + ":" + numbers::History2(derived) + Crlf);
    } else {
        model_.SetText("TxtCost", "n/a");
        model_.AppendText("TxtCostHist", letter + ": n/a" + Crlf);
    }
    // Filled before RecordFigure, which takes length and derived value from here.
    last_ = {currentLength_, 0, 0, derived};
    RecordFigure(FigureKind::Line, firstX, firstY);
    PrintLetter(firstX, firstY);
    if (model_.Checked("MnuAutoPasteL")) CopyNumber(currentLength_);
}

void Results::FinishCount(double lastX, double lastY) {
    const std::string letter = NextLetter();
    model_.SetText("TxtLength", "n/a");
    model_.SetText("TxtArea", "n/a");
    model_.SetText("TxtVolume", "n/a");
    model_.SetText("TxtCost", "n/a");
    // Every figure has its line in each history, so that the letters stay in step there.
    for (const char* history : {"TxtLHist", "TxtAHist", "TxtVHist", "TxtCostHist"})
        model_.AppendText(history, letter + ": n/a" + Crlf);
    currentLength_ = 0;
    // With a length of 0, Accumulate refuses the count, so it cannot enter the totals.
    last_ = {};
    RecordFigure(FigureKind::Count, lastX, lastY);
    PrintLetter(lastX, lastY);
}

// Uses the same formula as FinishOutline, so the loop can learn beforehand whether an outline will
// get a letter. The limit applies in the current unit: 0.0005 square metres fails with 1 unit per
// metre, but with 100 it becomes 5 and counts.
bool Results::CountsAsArea(double runningArea) const {
    const double u = calibration_.UnitsPerMetre();
    return std::fabs(runningArea * u * u) * calibration_.SlopeFactor() > 0.001;
}

void Results::FinishOutline(double runningLength, double runningArea, double firstX, double firstY,
                            const std::vector<QualityIssue>& issues) {
    ShowCurrentLength(runningLength);
    const double u = calibration_.UnitsPerMetre();
    // The sign of the sum is dropped, and the unit factor enters squared: a sum of -12 with u of 2
    // and a slope factor of 1 gives 48.
    currentArea_ = std::fabs(runningArea * u * u) * calibration_.SlopeFactor();
    if (!CountsAsArea(runningArea)) {
        // Too small to count: no letter, no lines, no boxes. Nothing of it is left to add but its length
        // and area; volume and derived value are 0 rather than an earlier figure's.
        last_ = {currentLength_, currentArea_, 0, 0};
        // What now waits in last_ has no entry in the book, so the book must not link the next
        // Accumulate to an earlier figure.
        if (book_) book_->NoPending();
        return;
    }
    const std::string letter = NextLetter();
    // The area is already in the current unit, so u is applied once more for the depth: 48 at a
    // depth of 0.5 with u of 2 gives 48.
    currentVolume_ = currentArea_ * calibration_.Depth() * u;
    model_.SetText("TxtArea", numbers::Fixed1(currentArea_));
    model_.SetText("TxtVolume", numbers::Fixed1(currentVolume_));
    if (cutFill_.State() != 0) cutFill_.AddContour(currentArea_, currentVolume_, letter);
    model_.AppendText("TxtLHist", letter + ":" + numbers::History1(currentLength_) + Crlf);
    model_.AppendText("TxtAHist", letter + ":" + numbers::History1(currentArea_) + Crlf);
    model_.AppendText("TxtVHist", letter + ":" + numbers::History1(currentVolume_) + Crlf);
    const std::string& per = calibration_.RatePer();
    const double rate = calibration_.Rate();
    // Stays 0 when the rate is charged by none of the four bases below.
    double derived = 0;
    if (per == "Length") derived = currentLength_ * rate;
    else if (per == "Area") derived = currentArea_ * rate;
    else if (per == "Volume") derived = currentVolume_ * rate;
    else if (per == "CutFill") derived = numbers::Read(model_.Text("TxtCutandFill")) * rate;
    model_.SetText("TxtCost", numbers::Fixed2(derived));
    // Takes the text from the box so that both show the same figures; last_ keeps the value
    // unshortened.
    model_.AppendText("TxtCostHist", letter + ":" + model_.Text("TxtCost") + Crlf);
    last_ = {currentLength_, currentArea_, currentVolume_, derived};
    RecordFigure(FigureKind::Outline, firstX, firstY, issues);
    PrintLetter(firstX, firstY);
    // Each copy replaces the clipboard, so the last checked item would win. ToggleAutoCopy leaves
    // at most one checked.
    if (model_.Checked("MnuAutoPasteA")) CopyNumber(currentArea_);
    if (model_.Checked("MnuAutoPasteL")) CopyNumber(currentLength_);
    if (model_.Checked("MnuAutoPasteV")) CopyNumber(currentVolume_);
    if (model_.Checked("MnuAutoPasteC")) CopyNumber(derived);
}

void Results::RecordFigure(FigureKind kind, double firstX, double firstY, const std::vector<QualityIssue>& issues) {
    if (!book_) return;
    const bool outline = kind == FigureKind::Outline;
    Figure f;
    f.Letter = letter_;
    f.Kind = kind;
    // The figure's points run from after the previous end mark to its own, the last stored point.
    const auto& list = points_.Points();
    // Looks for the previous end mark as the loop does for a closed figure, so the figure's points
    // must already be stored.
    std::size_t first = list.empty() ? 0 : list.size() - 1;
    while (first > 0 && !list[first - 1].End) --first;
    for (std::size_t i = first; i < list.size(); ++i) f.Points.push_back({list[i].X, list[i].Y});
    // A figure gets at least one point, even when the list is empty.
    if (f.Points.empty()) f.Points.push_back({firstX, firstY});
    f.Length = last_.Length;
    // Lines and counts leave area and volume unset, which readers here take as 0.
    if (outline) {
        f.Area = last_.Area;
        f.Volume = last_.Volume;
    }
    if (outline || (kind == FigureKind::Line && calibration_.RatePer() == "Length")) f.Derived = last_.Derived;
    const double mpc = calibration_.MetresPerCount();
    // A copy of the settings at this moment, so that later changes do not alter the figure. A
    // scale of 500 with 0.05 metres per count gives 500 / 1000 / 0.05 = 10; without a positive
    // count size the value is 0 and nothing is divided.
    f.Calibration = {mpc > 0 ? calibration_.Scale() / 1000 / mpc : 0, calibration_.Scale(), calibration_.UnitName(),
                     calibration_.UnitsPerMetre(), calibration_.SlopeFactor(), model_.Text("TxtSlope"),
                     calibration_.Depth(), calibration_.Rate(), calibration_.RatePer(), model_.Text("LblCost"),
                     calibration_.FitPoints(), calibration_.FitDistancePairs()};
    f.Issues = issues;
    book_->Record(std::move(f));
}

// Accumulated holds the sign the figure went into the totals with, 0 if it is not in them. Calling
// with -1 takes it out: a figure that had been subtracted gives -1 * -1 = 1 and is added back.
void Results::Recount(const Figure& figure, int sign) {
    if (figure.Accumulated == 0) return;
    const int s = sign * figure.Accumulated;
    // The figure keeps the unit it was measured in; the accumulators are in the unit now in force.
    const double was = figure.Calibration.UnitsPerMetre;
    // Going from 1 unit per metre to 100 makes k 100, so a length of 2 counts as 200 and an area
    // of 3 as 30000. Without a usable old unit the values are taken as they are.
    const double k = was > 0 ? calibration_.UnitsPerMetre() / was : 1;
    acc_.Length += s * figure.Length * k;
    acc_.Area += s * figure.Area.value_or(0) * k * k;
    acc_.Volume += s * figure.Volume.value_or(0) * k * k * k;
    acc_.Derived += s * figure.Derived.value_or(0);
    ShowAccumulators();
}

// Applies a change in a recorded figure wherever its values already sit: in last_ while it is
// pending, and in the totals if it was accumulated.
void Results::Adjust(const Figure& figure, const Measurement& change, bool pending) {
    const double was = figure.Calibration.UnitsPerMetre;
    const double k = was > 0 ? calibration_.UnitsPerMetre() / was : 1;
    const Measurement in{change.Length * k, change.Area * k * k, change.Volume * k * k * k, change.Derived};
    for (Measurement* m : {pending ? &last_ : nullptr, figure.Accumulated != 0 ? &acc_ : nullptr}) {
        if (!m) continue;
        // last_ holds the figure without a sign, the totals with it: when a subtracted figure
        // grows by 5, its total falls by 5.
        const int s = m == &acc_ ? figure.Accumulated : 1;
        m->Length += s * in.Length;
        m->Area += s * in.Area;
        m->Volume += s * in.Volume;
        m->Derived += s * in.Derived;
    }
    if (figure.Accumulated != 0) ShowAccumulators();
}

// Refills last_ from the book's figure in the current unit, so that the next Accumulate can take
// it again.
void Results::PendAgain(const Figure& figure) {
    const double was = figure.Calibration.UnitsPerMetre;
    const double k = was > 0 ? calibration_.UnitsPerMetre() / was : 1;
    last_ = {figure.Length * k, figure.Area.value_or(0) * k * k, figure.Volume.value_or(0) * k * k * k,
             figure.Derived.value_or(0)};
}

// Puts back the numbers only; no box is written here.
void Results::Restore(const State& state) {
    currentLength_ = state.CurrentLength;
    currentArea_ = state.CurrentArea;
    currentVolume_ = state.CurrentVolume;
    last_ = state.Last;
    acc_ = state.Accumulated;
    letter_ = state.Letter;
}

bool Results::Accumulate(int sign) {
    // Written as a negation so that a length that is not a number is refused too. The length
    // decides alone, whatever the area is.
    if (!(last_.Length > 0.001)) return false;
    acc_.Length += sign * last_.Length;
    acc_.Area += sign * last_.Area;
    acc_.Volume += sign * last_.Volume;
    acc_.Derived += sign * last_.Derived;
    // Cleared so that the same figure cannot be added twice.
    last_ = {};
    ShowAccumulators();
    if (book_) book_->Accumulated(sign);
    return true;
}

void Results::ShowAccumulators() {
    model_.SetText("TxtAccumL", numbers::Fixed1(acc_.Length));
    model_.SetText("TxtAccumA", numbers::Fixed1(acc_.Area));
    model_.SetText("TxtAccumV", numbers::Fixed1(acc_.Volume));
    model_.SetText("TxtAccumCost", numbers::Fixed2(acc_.Derived));
}

void Results::Reset() {
    acc_ = {};
    model_.SetText("TxtAccumL", "0.0");
    model_.SetText("TxtAccumA", "0.0");
    model_.SetText("TxtAccumV", "0.0");
    model_.SetText("TxtLHist", "");
    model_.SetText("TxtAHist", "");
    model_.SetText("TxtVHist", "");
    cutFill_.Reset();
    model_.SetText("TxtAccumCost", numbers::Fixed2(acc_.Derived));
    model_.SetText("TxtCostHist", "");
    // 65 is the character code of A, so lettering starts over. last_ is left alone, and a figure
    // still waiting can go into the emptied totals.
    letter_ = 65;
}

// The ratio is new units per old unit, applied once for lengths, squared for areas and cubed for
// volumes: 100 turns 2 into 200 and an area of 3 into 30000. Derived values are no measure of
// length and stay, as do the lines already in the histories.
void Results::ChangeUnits(double ratio) {
    const double k[] = {ratio, ratio * ratio, ratio * ratio * ratio};
    for (Measurement* m : {&last_, &acc_}) {
        m->Length *= k[0];
        m->Area *= k[1];
        m->Volume *= k[2];
    }
    currentLength_ *= k[0];
    currentArea_ *= k[1];
    currentVolume_ *= k[2];
    // A box that shows "Measuring" or "n/a" keeps it.
    const std::pair<const char*, double> shown[] = {
        {"TxtLength", currentLength_}, {"TxtArea", currentArea_}, {"TxtVolume", currentVolume_},
        {"TxtAccumL", acc_.Length},    {"TxtAccumA", acc_.Area},  {"TxtAccumV", acc_.Volume}};
    for (const auto& [box, value] : shown)
        if (numbers::IsNumber(model_.Text(box))) model_.SetText(box, numbers::Fixed1(value));
    cutFill_.ChangeUnits(ratio);
}

void Results::CopyNumber(double value) { clipboard_.SetText(numbers::Fixed2(value)); }

bool Results::Copy(const std::string& item) {
    // A total counts once it is beyond 0.01 in either direction; a total of 0.005 gives way to the
    // current figure, one of -3 is copied.
    auto totalOr = [](double total, double last) { return std::fabs(total) > 0.01 ? total : last; };
    if (item == "MnuPasteL") CopyNumber(totalOr(acc_.Length, currentLength_));
    else if (item == "MnuPasteA") CopyNumber(totalOr(acc_.Area, currentArea_));
    else if (item == "MnuPasteV") CopyNumber(totalOr(acc_.Volume, currentVolume_));
    else if (item == "MnuPasteCF") CopyNumber(totalOr(cutFill_.Total(), 0));
    else if (item == "MnuPasteC") {
        if (std::fabs(acc_.Derived) > 0.01) {
            CopyNumber(acc_.Derived);
        } else {
            const std::string& shown = model_.Text("TxtCost");
            // Text such as n/a is copied as it stands, a number with the same format as the other
            // copies.
            clipboard_.SetText(numbers::IsNumber(shown) ? numbers::Fixed2(numbers::Read(shown)) : shown);
        }
    } else if (item == "MnuPasteAllL") clipboard_.SetText(model_.Text("TxtLHist"));
    else if (item == "MnuPasteAllA") clipboard_.SetText(model_.Text("TxtAHist"));
    else if (item == "MnuPasteAllV") clipboard_.SetText(model_.Text("TxtVHist"));
    else if (item == "MnuPasteAllCF") clipboard_.SetText(model_.Text("TxtCFHist"));
    else if (item == "MnuPasteAllCost") clipboard_.SetText(model_.Text("TxtCostHist"));
    else return false;
    return true;
}

// Choosing the checked item switches automatic copying off; choosing another clears the rest
// first.
void Results::ToggleAutoCopy(const std::string& item) {
    if (model_.Checked(item)) {
        model_.SetChecked(item, false);
        return;
    }
    for (const char* name : AutoCopyItems) model_.SetChecked(name, false);
    model_.SetChecked(item, true);
}

void Results::CheckAutoCopyAreas() {
    for (const char* name : AutoCopyItems) model_.SetChecked(name, false);
    model_.SetChecked("MnuAutoPasteA", true);
}

} // namespace kestrava
