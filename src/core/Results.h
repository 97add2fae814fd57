#pragma once
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"

#include <string>

namespace kestrava {

class Calibration;
class CutFill;
class PlanView;
class PointList;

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
    void FinishOutline(double runningLength, double runningArea, double firstX, double firstY);
    void AddToAccumulators() { Accumulate(+1); }
    void SubtractFromAccumulators() { Accumulate(-1); }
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

private:
    void Accumulate(int sign);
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
};

} // namespace kestrava
