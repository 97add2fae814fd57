#pragma once
#include "calibration/PointFit.h"
#include "core/drawing/DrawingDesk.h"
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"
#include "platform/Sound.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrava {

// Registers the open drawing to the paper on a serial tablet, point by point: a click on the drawing
// on screen, then the puck pressed on the same point of the paper. Two points fix position, rotation
// and one scale; three or more a least-squares affine fit. While it runs it owns the digitiser input,
// so the measuring loop beneath takes none of its presses.
class DrawingRegistration {
public:
    enum class Step { Idle, Drawing, Puck };
    struct Pair {
        FitPoint PaperMm;
        FitPoint Counts;
    };

    DrawingRegistration(DigitiserReader& reader, DigitiserState& state, DrawingDesk& desk, Sound& sound);
    ~DrawingRegistration();

    // `changed` runs after every step, for the dialog to show where it stands.
    void Begin(std::function<void()> changed);
    Step CurrentStep() const { return step_; }
    bool Active() const { return step_ != Step::Idle; }
    // A click on the plan view at (x, y) counts: the point on the drawing. False when not waiting
    // for one (the click is then someone else's).
    bool DrawingClicked(double x, double y);
    // Drops the last pair, or the drawing point still waiting for its puck press.
    void RemoveLast();
    const std::vector<Pair>& Pairs() const { return pairs_; }
    // The fit of the pairs so far: refused with its reason when they are too few, coincide or lie on
    // one line. Residuals, and the standard error of one coordinate from them, in paper millimetres
    // (SourceLength, SourceRms).
    FitResult Fit() const;
    // Puts the fit in force and ends. False (nothing changes) while the fit is refused.
    bool Accept();
    void Cancel();

private:
    void ReadPuck();
    void End();
    void Changed();

    DigitiserReader& reader_;
    DigitiserState& state_;
    DrawingDesk& desk_;
    Sound& sound_;
    std::function<void()> changed_;
    std::vector<Pair> pairs_;
    FitPoint clicked_;
    Step step_ = Step::Idle;
    int owner_ = 0;
};

} // namespace kestrava
