/*
 * Turns tablet presses into measured figures, one reading per pass. Start opens the link where one
 * is needed and ContinueStart prepares calibration and plan; then NextPass reads a point, OnPoint
 * hands it to ProcessPoint, and AfterPress asks for the next pass. The shared MeasureStatus text
 * steers this, going from Waiting to Measuring, on to LFinished or Finished, and back to Waiting.
 * ProcessPoint stores points and sums length and area while a figure is open; AfterPress decides
 * whether the ended figure is recorded, taken as something else or dropped.
 */
#include "core/measuring/MeasuringLoop.h"

#include "calibration/Calibration.h"
#include "core/figures/FigureLetters.h"
#include "core/figures/OutlineQuality.h"
#include "core/geometry/ArcGeometry.h"
#include "core/geometry/Geometry.h"
#include "core/measuring/MeasuringMap.h"
#include "core/view/PlanView.h"
#include "core/geometry/PointList.h"
#include "core/measuring/QualityGuard.h"
#include "core/measuring/Results.h"
#include "core/measuring/ShellHooks.h"
#include "platform/Numbers.h"

#include <cmath>

namespace kestrava {

namespace {
const char* const HistoryBoxes[] = {"TxtLHist", "TxtAHist", "TxtVHist", "TxtCFHist"};
} // namespace

MeasuringLoop::MeasuringLoop(Parts parts, std::function<void()> exitProgram)
    : p_(parts), exitProgram_(std::move(exitProgram)) {
    // The listener captures this, so the loop must live as long as the reader can still call it.
    p_.Reader.SetPortFailureListener([this] { DropOpenFigure(); });
}

// The tablet is gone under an open figure: the presses after Reset Tablet must not finish it into a
// figure the user never traced. Finished figures stay.
void MeasuringLoop::DropOpenFigure() {
    // AbandonFigure takes back points and boxes but leaves the drawn segments on the plan, hence
    // the redraw when something was dropped.
    if (AbandonFigure()) p_.Plan.Redraw();
}

// ProcessPoint reads the flag at the press that ends a figure, so a change made while tracing
// decides how the open figure ends.
void MeasuringLoop::SetLengthMode(bool on) {
    lengthMode_ = on;
    p_.Model.SetChecked("MnuLengthMode", on);
}

void MeasuringLoop::Start() {
    // A second start would set a second chain of reads going beside the first.
    if (p_.State.Running) return;
    if (p_.Settings.Emulation == "Format7") {
        p_.Hooks.UseCrossPointer();
        ContinueStart();
        return;
    }
    // While an earlier open is still under way its callback will continue the start. A failed open
    // changes nothing here, so Start can be tried again.
    if (p_.Link.IsPriming()) return;
    p_.Link.OpenAndPrime(true, [this](bool ok) {
        if (ok) ContinueStart();
    });
}

void MeasuringLoop::ContinueStart() {
    p_.Model.SetEnabled("Command1", false);
    p_.Model.SetText("Command1", "WAIT");
    p_.Model.SetEnabled("MnuTablet", false);
    p_.Model.SetEnabled("MnuTabletReset", true);
    p_.Results.CheckAutoCopyAreas();
    p_.Calibration.ApplyRateCaptions();
    p_.Model.SetText("TxtStatus", "SetUnits");
    // Before Start only a job opened from its file can have figures; their histories stay.
    std::vector<std::string> histories;
    if (p_.Points.Count() > 0)
        for (const char* name : HistoryBoxes) histories.push_back(p_.Model.Text(name));
    // The history texts are read before this call and written back straight after it, so nothing
    // it does to those boxes lasts when points are already loaded.
    p_.Calibration.SetUnits(p_.Settings.Units);
    for (std::size_t i = 0; i < histories.size(); ++i) p_.Model.SetText(HistoryBoxes[i], histories[i]);
    p_.Model.SetText("TxtStatus", "SetScale");
    p_.Calibration.SetScale(p_.Settings.Scale);
    p_.Hooks.ShowHistoryWindows(true);
    p_.Plan.Prepare();
    // Set before the reader is asked for anything, because NextPass and OnPoint give up while it
    // is false.
    p_.State.Running = true;
    p_.State.MeasureStatus = "Waiting";
    p_.Model.SetText("TxtStatus", "Waiting");
    p_.Reader.WaitForRelease([this] {
        p_.State.StartButton = 0;
        NextPass();
    });
}

// Passes are chained, not looped: AfterPress calls this again when a press has been dealt with.
// Clearing Running therefore ends the chain here or in OnPoint.
void MeasuringLoop::NextPass() {
    if (!p_.State.Running) return;
    p_.Reader.Read(ReadMode::Normal, [this](DigitiserPoint p) { OnPoint(p); });
}

void MeasuringLoop::OnPoint(DigitiserPoint p) {
    if (!p_.State.Running) return;
    p_.Model.SetText("TxtX", numbers::Fixed1(p.X));
    p_.Model.SetText("TxtY", numbers::Fixed1(p.Y));
    // Copied into the callback, which runs after this method has returned and p is gone.
    const int b = p.B;
    ProcessPoint(p, [this, b] { AfterPress(b); });
}

// Runs for ignored readings too. Those leave the status at Waiting or Measuring, so no ending
// branch is taken and the next pass is simply asked for.
void MeasuringLoop::AfterPress(int b) {
    if (countPressed_) {
        countPressed_ = false;
        NextPass();
        return;
    }
    if (b > 0) {
        p_.Results.ShowCurrentLength(runningLength_);
        // This is a reference to the live state, so it changes as soon as DropFigure or a branch
        // below writes Waiting. That is why ended is worked out once, up front.
        const std::string& status = p_.State.MeasureStatus;
        bool finished = false;
        std::vector<QualityIssue> issues;
        const int letter = p_.Results.FigureLetter();
        const bool ended = status == "LFinished" || status == "Finished";
        std::optional<std::string> otherwise;
        if (ended && TakenOtherwise) otherwise = TakenOtherwise(status == "Finished", ClosedPoints());
        if (otherwise) {
            // DropFigure ends the figure itself.
            DropFigure(static_cast<int>(ClosedPoints().size()));
            p_.Plan.Redraw();
            // Written after DropFigure, which puts its own Waiting into the box.
            p_.Model.SetText("TxtStatus", *otherwise);
            NextPass();
            return;
        }
        if (ended && RepeatTracing && RepeatTracing(status == "Finished")) {
            p_.State.StartButton = 0;
            p_.State.MeasureStatus = "Waiting";
            p_.Model.SetText("TxtStatus", "Waiting");
        } else if (status == "LFinished") {
            p_.Results.FinishLine(runningLength_, startPoint_.X, startPoint_.Y);
            // Three points are the least that can have sides: start, one corner and the closing
            // copy of the start. Pressing the start twice stores only two, so it goes on to the
            // next branch, where FinishOutline gives it no letter.
            finished = true;
        } else if (status == "Finished" && ClosedPoints().size() > 2 && !p_.Results.CountsAsArea(runningArea_)) {
            // Sides that enclose no area (loops that cancel out, a line out and back): nothing is
            // recorded, the plan and boxes go back to before it, and the status says why, rather than
            // leaving lines without a letter. A second press on the first point stays a silent drop.
            const std::vector<TabletPoint> closed = ClosedPoints();
            // The points are copied and checked first because DropFigure takes them off the list.
            const std::vector<QualityIssue> found = CheckOutline(closed, closingGap_, p_.State.Resolution);
            DropFigure(static_cast<int>(closed.size()));
            p_.Plan.Redraw();
            p_.Model.SetText("TxtStatus", QualityGuard::NotRecordedText(found));
        } else if (status == "Finished") {
            std::optional<std::vector<QualityIssue>> checked;
            // Without a guard the outline is taken unchecked and issues stays empty. With one, an
            // empty optional means the user declined, while an empty list means nothing was found.
            if (guard_) checked = guard_->Check(ClosedPoints(), closingGap_, p_.State.Resolution);
            if (guard_ && !checked) {
                // Not accepted: as if it had never been traced.
                DropFigure(static_cast<int>(ClosedPoints().size()));
                p_.Plan.Redraw();
            } else {
                if (checked) issues = *checked;
                p_.Results.FinishOutline(runningLength_, runningArea_, startPoint_.X, startPoint_.Y, issues);
                finished = true;
            }
        }
        // An unchanged letter shows that FinishOutline returned early because the area was too
        // small.
        if (finished && p_.Results.FigureLetter() != letter && FigureFinished) FigureFinished();
        if (finished) {
            p_.State.StartButton = 0;
            p_.State.MeasureStatus = "Waiting";
            // An outline too small to count is dropped without a word, as it always was.
            const bool lettered = p_.Results.FigureLetter() != letter;
            // Results has already moved on to the next letter, so the name comes from the one read
            // before finishing.
            p_.Model.SetText("TxtStatus", issues.empty() || !lettered
                                              ? std::string("Waiting")
                                              : QualityGuard::StatusText(FigureName(letter), issues));
        }
        if (ended && FigureEnded) FigureEnded();
    }
    NextPass();
}

bool MeasuringLoop::ProcessPoint(DigitiserPoint p, const std::function<void()>& then) {
    auto& s = p_.State;
    // There is no release to wait for on an ignored reading, so the callback runs at once.
    if (!s.Running || p.X < 0.1 || p.Y < 0.1 || p.B < 1 || p.B > 100) {
        if (then) then();
        return false;
    }
    if (CountPress(p, then)) return true;
    TabletPoint point{p.X, p.Y};
    const double r = s.Resolution;
    bool arcMiddle = false;
    if (s.MeasureStatus == "Measuring") {
        // Asked before the status can change below, since ArcWaitsForEnd is true only while it
        // reads Measuring.
        const bool arcEnds = ArcWaitsForEnd();
        // The test is made on each axis alone, so the catch area is a square. With a resolution of
        // 10, a press 19 counts off in both X and Y closes the outline, though it lies about 27
        // counts away; 20 off on either axis does not.
        const bool closes = std::fabs(startPoint_.X - p.X) < 2 * r && std::fabs(startPoint_.Y - p.Y) < 2 * r;
        // Taken from the raw press, before point is replaced by the start and the distance is
        // lost. A press 3 and 4 counts off gives a gap of 5. A line ended by another button has no
        // gap.
        if (closes || (p.B != s.StartButton && !lengthMode_))
            closingGap_ = std::hypot(p.X - startPoint_.X, p.Y - startPoint_.Y);
        if (closes) {
            // Within 2 mm of the start: an outline, also in length mode, with its whole area sum.
            point = startPoint_;
            s.MeasureStatus = "Finished";
        } else if (p.B != s.StartButton) {
            if (lengthMode_) {
                s.MeasureStatus = "LFinished";
                runningArea_ = 0;
            } else {
                point = startPoint_;
                s.MeasureStatus = "Finished";
            }
        }
        // Arming lasts for one press. If that press ends the figure, there is no end point to
        // come, so it is handled as an ordinary one.
        arcMiddle = arcArmed_ && s.MeasureStatus == "Measuring";
        arcArmed_ = false;
        if (arcEnds) {
            const auto& list = p_.Points.Points();
            // ArcWaitsForEnd has made sure of two open points: the last is the arc's middle, the
            // one before it the arc's beginning.
            const TabletPoint from{list[list.size() - 2].X, list[list.size() - 2].Y};
            const TabletPoint through{list.back().X, list.back().Y};
            if (s.MeasureStatus == "LFinished") {
                // The line ends on the arc's middle point: that last piece is straight.
                p_.Points.SetLastArc(false);
                AddSegment(from.X, from.Y, through.X, through.Y);
                p_.Plan.DrawSegment(from.X, from.Y, through.X, through.Y);
            } else {
                // When this press closes the outline, point is already the start, so the arc
                // itself forms the closing side.
                AddArc(from, through, point);
                p_.Plan.DrawArc(from.X, from.Y, through.X, through.Y, point.X, point.Y);
            }
        } else if (s.MeasureStatus == "LFinished" || arcMiddle) {
            // An arc's middle point adds nothing until its end is pressed.
            p_.Plan.EraseRubberBand();
        } else {
            AddSegment(s.PreviousPoint.X, s.PreviousPoint.Y, point.X, point.Y);
            p_.Plan.DrawSegment(s.PreviousPoint.X, s.PreviousPoint.Y, point.X, point.Y);
        }
    } else if (s.MeasureStatus == "Waiting") {
        if (MayStartFigure && !MayStartFigure(point)) {
            // Waiting for the release keeps the same held press from being offered again. The
            // press counts as handled, since the callback still runs.
            p_.Reader.WaitForRelease(then);
            return true;
        }
        s.MeasureStatus = "Measuring";
        // The reader latches any press, also one ignored above; the figure belongs to this press's button.
        s.StartButton = p.B;
        // Must come before the boxes are overwritten below, because DropFigure puts these texts
        // back.
        RememberBoxes();
        p_.Model.SetText("TxtArea", "Measuring");
        p_.Model.SetText("TxtVolume", "Measuring");
        if (numbers::Read(p_.Model.Text("TxtCutandFill")) != 0) p_.Model.SetText("TxtCutandFill", "0");
        startPoint_ = point;
        closingGap_ = 0;
        runningArea_ = 0;
        runningLength_ = 0;
    }
    s.PreviousPoint = point;
    if (s.MeasureStatus != "LFinished") {
        // On a full list the callback is not run, so no further pass follows.
        if (!RoomForPoint()) return true;
        p_.Points.Add(point.X, point.Y);
        // Only the middle point carries the arc flag; its end is stored as a plain point.
        // ArcWaitsForEnd and RemoveLastPoint rely on this.
        p_.Points.SetLastArc(arcMiddle);
    }
    // For a line this marks the last corner pressed earlier, as the ending press added no point.
    // ClosedPoints finds the figure by these marks.
    if (s.MeasureStatus == "Finished" || s.MeasureStatus == "LFinished") p_.Points.MarkEnd();
    if (p_.Settings.Beeps == "ON") p_.Sound.Beep();
    p_.Model.SetText("TxtStatus", arcMiddle ? std::string("Arc: press its end") : s.MeasureStatus);
    p_.Reader.WaitForRelease(then);
    return true;
}

void MeasuringLoop::AddArc(const TabletPoint& from, const TabletPoint& through, const TabletPoint& to) {
    if (p_.Calibration.ActiveFit())
        ArcUpdateThrough(from.X, from.Y, through.X, through.Y, to.X, to.Y, MeasuringMap(p_.Calibration),
                         runningLength_, runningArea_);
    else
        ArcUpdate(from.X, from.Y, through.X, through.Y, to.X, to.Y, p_.Calibration.MetresPerCount(), runningLength_,
                  runningArea_);
}

bool MeasuringLoop::ArcWaitsForEnd() const {
    const auto& list = p_.Points.Points();
    // The count is tested before list.back(), which needs a list that is not empty.
    return p_.State.MeasureStatus == "Measuring" && p_.Points.OpenCount() >= 2 && list.back().Arc;
}

bool MeasuringLoop::ArmArc() {
    if (!p_.State.Running || p_.State.MeasureStatus != "Measuring" || arcArmed_ || ArcWaitsForEnd()) return false;
    arcArmed_ = true;
    p_.Model.SetText("TxtStatus", "Arc: press a point on it");
    return true;
}

// Has to be called before the point is added. Past the warning count the message comes with each
// further point, but the point is still accepted.
bool MeasuringLoop::RoomForPoint() {
    if (p_.Points.Count() + 1 > PointList::MaximumCount) {
        p_.Dialogs.Message("Ooops! You didn't take heed of the warning! Shutting down for you own good.");
        exitProgram_();
        return false;
    }
    if (p_.Points.Count() + 1 > PointList::WarningCount)
        p_.Dialogs.Message("Warning - Approaching the maximum number of measurements. Please RESET "
                           "ACCUMULATORS (under Edit pull-down menu) after finishing this measurement.");
    return true;
}

void MeasuringLoop::RememberBoxes() {
    // The number is saved beside the text because Results holds it apart from the box, and
    // ShowCurrentLength overwrites both.
    currentLengthBefore_ = p_.Results.CurrentLength();
    lengthBefore_ = p_.Model.Text("TxtLength");
    areaBefore_ = p_.Model.Text("TxtArea");
    volumeBefore_ = p_.Model.Text("TxtVolume");
    cutFillBefore_ = p_.Model.Text("TxtCutandFill");
}

void MeasuringLoop::AddSegment(double x1, double y1, double x2, double y2) {
    // Through a control-point fit when one is in force; else by the scale, exactly as always.
    if (p_.Calibration.ActiveFit())
        SegmentUpdateThrough(x1, y1, x2, y2, MeasuringMap(p_.Calibration), runningLength_, runningArea_);
    else
        SegmentUpdate(x1, y1, x2, y2, p_.Calibration.MetresPerCount(), runningLength_, runningArea_);
}

// Takes the point off the list, rebuilds the sums and leaves redrawing the plan to the caller.
bool MeasuringLoop::RemoveLastPoint() {
    auto& s = p_.State;
    if (Counting()) return RemoveLastMarker();
    if (!s.Running || s.MeasureStatus != "Measuring") return false;
    const int open = p_.Points.OpenCount();
    if (open <= 1) return AbandonFigure();
    p_.Points.RemoveLast();
    // Summed again in tracing order, so the figure ends exactly as if the point had never been set.
    const auto& list = p_.Points.Points();
    // With 10 points stored and 4 of them open, 9 are left after the removal and the figure starts
    // at 9 - 3 = 6.
    const std::size_t first = list.size() - static_cast<std::size_t>(open - 1);
    runningLength_ = 0;
    runningArea_ = 0;
    for (std::size_t i = first + 1; i < list.size(); ++i) {
        if (!list[i].Arc) {
            AddSegment(list[i - 1].X, list[i - 1].Y, list[i].X, list[i].Y);
        } else if (i + 1 < list.size()) {
            // An arc takes three points, so its end is skipped afterwards: for start, middle, end
            // the loop does one arc at index 1 and stops. A middle point without an end adds
            // nothing, just as while tracing.
            AddArc({list[i - 1].X, list[i - 1].Y}, {list[i].X, list[i].Y}, {list[i + 1].X, list[i + 1].Y});
            ++i;
        }
    }
    arcArmed_ = false;
    // The next segment is measured from here, so it must follow the list back.
    s.PreviousPoint = {list.back().X, list.back().Y};
    p_.Results.ShowCurrentLength(runningLength_);
    return true;
}

bool MeasuringLoop::AbandonFigure() {
    auto& s = p_.State;
    if (!s.Running || (s.MeasureStatus != "Measuring" && s.MeasureStatus != "Counting")) return false;
    DropFigure(p_.Points.OpenCount());
    return true;
}

std::vector<TabletPoint> MeasuringLoop::ClosedPoints() const {
    const auto& list = p_.Points.Points();
    // Walks back until the point before is an end mark; the figure's own mark is not tested. With
    // marks at 3 and 7 it stops at 4 and returns points 4 to 7. An empty list gives an empty
    // result.
    std::size_t first = list.empty() ? 0 : list.size() - 1;
    while (first > 0 && !list[first - 1].End) --first;
    std::vector<TabletPoint> points;
    for (std::size_t i = first; i < list.size(); ++i) points.push_back({list[i].X, list[i].Y});
    return points;
}

// The caller gives the count because an open figure is counted by OpenCount and a closed one by
// ClosedPoints. RememberBoxes must have run for this figure. The callback comes last, so that it
// finds the state back at Waiting.
void MeasuringLoop::DropFigure(int count) {
    auto& s = p_.State;
    for (int n = count; n > 0; --n) p_.Points.RemoveLast();
    runningLength_ = 0;
    runningArea_ = 0;
    p_.Results.SetCurrentLength(currentLengthBefore_);
    p_.Model.SetText("TxtLength", lengthBefore_);
    p_.Model.SetText("TxtArea", areaBefore_);
    p_.Model.SetText("TxtVolume", volumeBefore_);
    p_.Model.SetText("TxtCutandFill", cutFillBefore_);
    s.StartButton = 0;
    s.MeasureStatus = "Waiting";
    arcArmed_ = false;
    p_.Model.SetText("TxtStatus", "Waiting");
    if (FigureEnded) FigureEnded();
}

} // namespace kestrava
