#pragma once
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"

#include <string>
#include <vector>

namespace kestrava {

class Calibration;
class CutFill;
class FigureBook;
class PlanView;
class PointList;
struct Figure;
enum class FigureKind;
enum class QualityIssue;

struct Measurement {
    double Length = 0;
    double Area = 0;
    double Volume = 0;
    double Derived = 0;
};

// What finished figures measure, and what is kept of them: the last figure, the four accumulators,
// the figure letters, the history lines, and the clipboard copies.
class Results {
public:
    Results(DisplayModel& model, Clipboard& clipboard, Calibration& calibration, CutFill& cutFill, PlanView& plan,
            PointList& points);

    // The length so far of the figure being traced, shown on every press.
    void ShowCurrentLength(double runningLength);
    // The figure's first point, where its letter is printed when it is finished.
    void FinishLine(double runningLength, double firstX, double firstY);
    // `issues`: what the closing check found, kept with the figure's record.
    void FinishOutline(double runningLength, double runningArea, double firstX, double firstY,
                       const std::vector<QualityIssue>& issues = {});
    // A count of the markers stored since the last end mark: lettered at the last marker, "n/a" in
    // every history window (its number is in the list), nothing for the accumulators.
    void FinishCount(double lastX, double lastY);
    // Whether an outline of this signed running area (square metres) is large enough to be lettered.
    bool CountsAsArea(double runningArea) const;
    // False when there was nothing to add or subtract.
    bool AddToAccumulators() { return Accumulate(+1); }
    bool SubtractFromAccumulators() { return Accumulate(-1); }
    // The numbers and texts of a reset (the question and the rest of the reset are the session's).
    void Reset();
    // The unit changed by `ratio` (new units per old unit): the accumulators, the figure awaiting Add
    // or Subtract and the result boxes become the same quantities in the new unit, so that no total
    // mixes units. Derived values are not in a unit of length and stay.
    void ChangeUnits(double ratio);

    // Copy Data items, by control name ("MnuPasteL" ... "MnuPasteAllCost"). False for other names.
    bool Copy(const std::string& item);
    // AutoCopy items ("MnuAutoPasteL" ...): at most one checked.
    void ToggleAutoCopy(const std::string& item);
    void CheckAutoCopyAreas();

    double CurrentLength() const { return currentLength_; }
    double CurrentArea() const { return currentArea_; }
    double CurrentVolume() const { return currentVolume_; }
    double CurrentDerived() const { return last_.Derived; }
    const Measurement& LastMeasurement() const { return last_; }
    const Measurement& Accumulated() const { return acc_; }
    int FigureLetter() const { return letter_; }

    // Finished figures are recorded in `book` from now on.
    void SetFigureBook(FigureBook* book) { book_ = book; }
    // Takes a figure's values out of the accumulators (sign -1) or puts them back (+1), as it had been
    // counted there; nothing for a figure never added or subtracted.
    void Recount(const Figure& figure, int sign);
    // The values of `figure` changed by `change` (in the figure's units; a cut-out's are negative): the
    // accumulators it was counted in follow, and so does the pending Add or Subtract when it is the
    // figure that counts (`pending`).
    void Adjust(const Figure& figure, const Measurement& change, bool pending);
    // An abandoned figure: the current length is what it was before the figure began.
    void SetCurrentLength(double length) { currentLength_ = length; }
    // The pending Add or Subtract counts nothing (its figure was deleted).
    void ForgetLast() { last_ = {}; }
    // It counts this figure again, in the unit now in force (the figure's deletion was undone).
    void PendAgain(const Figure& figure);
    // A reopened job: everything the boxes show is restored by the caller.
    struct State {
        double CurrentLength = 0, CurrentArea = 0, CurrentVolume = 0;
        Measurement Last, Accumulated;
        int Letter = 65;
    };
    State Saved() const { return {currentLength_, currentArea_, currentVolume_, last_, acc_, letter_}; }
    void Restore(const State& state);

private:
    bool Accumulate(int sign);
    void RecordFigure(FigureKind kind, double firstX, double firstY, const std::vector<QualityIssue>& issues = {});
    void ShowAccumulators();
    std::string NextLetter() const;
    void PrintLetter(double x, double y);
    void CopyNumber(double value);

    DisplayModel& model_;
    Clipboard& clipboard_;
    Calibration& calibration_;
    CutFill& cutFill_;
    PlanView& plan_;
    PointList& points_;
    double currentLength_ = 0;
    double currentArea_ = 0;
    double currentVolume_ = 0;
    Measurement last_;
    Measurement acc_;
    int letter_ = 65;
    FigureBook* book_ = nullptr;
};

} // namespace kestrava
