// The count figures of the measuring loop: while a count item is current each press sets a numbered
// marker, and the count ends on Enter, Escape or a press with another button.
#include "core/measuring/MeasuringLoop.h"

#include "core/geometry/PointList.h"
#include "core/measuring/Results.h"
#include "core/view/PlanView.h"

#include <string>

namespace kestrava {

namespace {
std::string CountingText(int markers) { return "Counting: " + std::to_string(markers); }
} // namespace

// The status alone is not enough: the loop must be running as well.
bool MeasuringLoop::Counting() const { return p_.State.Running && p_.State.MeasureStatus == "Counting"; }

// False means the press has nothing to do with counting and is left to the caller; true means it
// was dealt with here, even if it set no marker. Without a CountsNow callback no count can begin.
bool MeasuringLoop::CountPress(const DigitiserPoint& p, const std::function<void()>& then) {
    auto& s = p_.State;
    const bool begins = s.MeasureStatus == "Waiting" && CountsNow && CountsNow();
    if (!begins && !Counting()) return false;
    const TabletPoint point{p.X, p.Y};
    if (begins) {
        if (MayStartFigure && !MayStartFigure(point)) {
            p_.Reader.WaitForRelease(then);
            return true;
        }
        s.MeasureStatus = "Counting";
        // Later presses are compared with this button, and a different one ends the count.
        s.StartButton = p.B;
        RememberBoxes();
        startPoint_ = point;
        closingGap_ = runningArea_ = runningLength_ = 0;
    } else if (p.B != s.StartButton) {
        // Another button ends the count; its press sets no marker.
        EndCount();
        countPressed_ = true;
        p_.Reader.WaitForRelease(then);
        return true;
    }
    if (!RoomForPoint()) return true;
    // OpenCount is read before the marker is added, so with 3 markers set this one is number 4.
    const int number = p_.Points.OpenCount() + 1;
    p_.Points.AddMarker(point.X, point.Y, number);
    s.PreviousPoint = point;
    p_.Plan.DrawMarker(point.X, point.Y, number);
    if (p_.Settings.Beeps == "ON") p_.Sound.Beep();
    p_.Model.SetText("TxtStatus", CountingText(number));
    countPressed_ = true;
    p_.Reader.WaitForRelease(then);
    return true;
}

bool MeasuringLoop::EndCount() {
    if (!Counting()) return false;
    auto& s = p_.State;
    p_.Points.MarkEnd();
    const auto& last = p_.Points.Points().back();
    // Kept from before FinishCount, because a changed letter is the sign that FigureFinished must
    // run. FigureEnded runs either way.
    const int letter = p_.Results.FigureLetter();
    p_.Results.FinishCount(last.X, last.Y);
    s.StartButton = 0;
    // Set before the callbacks, so Counting() is already false inside them and a nested EndCount
    // does nothing.
    s.MeasureStatus = "Waiting";
    if (p_.Results.FigureLetter() != letter && FigureFinished) FigureFinished();
    p_.Model.SetText("TxtStatus", "Waiting");
    if (FigureEnded) FigureEnded();
    return true;
}

bool MeasuringLoop::RemoveLastMarker() {
    const int open = p_.Points.OpenCount();
    // Taking the only marker away would leave a count without points, so the whole figure is
    // dropped instead.
    if (open <= 1) {
        DropFigure(open);
        return true;
    }
    p_.Points.RemoveLast();
    const auto& last = p_.Points.Points().back();
    p_.State.PreviousPoint = {last.X, last.Y};
    // `open` dates from before the removal: with 3 markers the third goes, the second becomes the
    // previous point and the status shows 2.
    p_.Model.SetText("TxtStatus", CountingText(open - 1));
    return true;
}

} // namespace kestrava
