#pragma once
#include "core/measuring/Results.h"
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"
#include "digitiser/SerialLink.h"
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"
#include "platform/SettingsRecord.h"
#include "platform/Sound.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

class Calibration;
class PlanView;
class QualityGuard;
class PointList;
class Results;
class ShellHooks;

// The Start command and the measuring loop: every pass takes one point from the reader and turns
// presses into figures. Each pass is a state moved on by the reader's callbacks; nothing polls.
class MeasuringLoop {
public:
    struct Parts {
        kestrava::DigitiserState& State;
        kestrava::DigitiserReader& Reader;
        kestrava::SerialLink& Link;
        kestrava::SettingsRecord& Settings;
        kestrava::Calibration& Calibration;
        kestrava::Results& Results;
        kestrava::PlanView& Plan;
        kestrava::PointList& Points;
        kestrava::DisplayModel& Model;
        kestrava::Dialogs& Dialogs;
        kestrava::Sound& Sound;
        kestrava::ShellHooks& Hooks;
    };

    MeasuringLoop(Parts parts, std::function<void()> exitProgram);

    void Start();
    bool LengthMode() const { return lengthMode_; }
    void SetLengthMode(bool on);
    double RunningLength() const { return runningLength_; }
    double RunningArea() const { return runningArea_; }
    const TabletPoint& StartPoint() const { return startPoint_; }

    // One press handed to the point handler; `then` runs once the button is released (or at once when
    // the press is ignored). Returns false when the press was ignored.
    bool ProcessPoint(DigitiserPoint p, const std::function<void()>& then);

    // Asked when a press at this point would begin a figure: false ignores the press (what is missing is
    // asked for); true begins it, with whatever scale the owner put in force for it.
    std::function<bool(const TabletPoint& first)> MayStartFigure;
    // Runs whenever the figure being traced is over: finished, taken as another tracing, refused or
    // abandoned (after FigureFinished, so the figure was recorded with its own scale).
    std::function<void()> FigureEnded;
    // Runs after a figure was finished and lettered (not for an outline too small to count).
    std::function<void()> FigureFinished;
    // Asked when a figure is finished, before it is measured: true takes it as another tracing of the
    // last figure (outline true for an outline), so it gets no letter and no history lines of its own.
    std::function<bool(bool outline)> RepeatTracing;
    // Asked when a figure is finished, before anything else: a status text takes what was traced as
    // something other than a figure (a cut-out; `outline` false for a line), so its points leave the
    // plan and the boxes show what they showed before it; nothing lets it be a figure as always.
    std::function<std::optional<std::string>(bool outline, const std::vector<TabletPoint>& points)> TakenOtherwise;
    // Asked when a press would begin a figure: true makes it a count (the current item counts), whose
    // presses with its button each set a marker until Enter, Escape or another button ends it.
    std::function<bool()> CountsNow;
    // Ends the count being set: recorded with its markers, lettered. False when no count is open.
    bool EndCount();
    bool Counting() const;
    // Takes back the last point of the figure being traced (its first point abandons it). The
    // running length and area are summed again over what is left. False when no figure is open.
    bool RemoveLastPoint();
    // The A key: the next segment of the figure being traced is an arc through the next press, ending
    // at the one after it. False when no figure is open or an arc already waits for its points.
    bool ArmArc();
    bool ArcArmed() const { return arcArmed_; }
    // Drops the figure being traced: its points go, the boxes show what they showed before it began.
    bool AbandonFigure();
    // Outlines are checked as they close from now on.
    void SetQualityGuard(QualityGuard* guard) { guard_ = guard; }

private:
    void ContinueStart();
    void NextPass();
    void OnPoint(DigitiserPoint p);
    void AfterPress(int b);
    // Takes the last `count` points off and shows the boxes as they were before the figure began.
    void DropFigure(int count);
    // The points of the figure just closed (after the previous end mark, up to its own).
    std::vector<TabletPoint> ClosedPoints() const;
    void AddSegment(double x1, double y1, double x2, double y2);
    void AddArc(const TabletPoint& from, const TabletPoint& through, const TabletPoint& to);
    // The open figure's last point is an arc's middle point, its end still to come.
    bool ArcWaitsForEnd() const;
    void DropOpenFigure();
    // A press that begins, adds to or ends a count; false leaves the press to the tracing.
    bool CountPress(const DigitiserPoint& p, const std::function<void()>& then);
    void RememberBoxes();
    bool RemoveLastMarker();
    // Warns as the point list fills up; false (the program ends) when it has no room for one more.
    bool RoomForPoint();

    Parts p_;
    std::function<void()> exitProgram_;
    bool lengthMode_ = false;
    double runningLength_ = 0;
    double runningArea_ = 0;
    TabletPoint startPoint_;
    double closingGap_ = 0; // counts between the closing press and the start it was snapped to
    QualityGuard* guard_ = nullptr;
    bool arcArmed_ = false;
    bool countPressed_ = false; // the press now released was a count's: nothing is finished after it
    // What the boxes showed when the open figure began, for its abandonment.
    double currentLengthBefore_ = 0;
    std::string areaBefore_, volumeBefore_, cutFillBefore_, lengthBefore_;
};

} // namespace kestrava
