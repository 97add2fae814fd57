// Check Dimension: two points at the ends of a dimension whose true length is known, measured through
// the calibration in force and compared with it, changing nothing unless the user asks.
#include "core/session/Session.h"

#include "calibration/ScaleLimits.h"
#include "core/measuring/MeasuringMap.h"
#include "platform/Numbers.h"

#include <cmath>

namespace kestrava {

namespace {

// Every number in the message except the percentage goes through here, so the measured length, the
// true length and the scale are all cut to the same six digits and can be compared by eye.
std::string Shown(double value) {
    return numbers::General(numbers::RoundedToDigits(value, 6));
}

} // namespace

// Returns as soon as the capture has begun; the comparison happens later in the first callback,
// once both points and the length are in. The second callback runs instead when the capture is
// given up. Each must put the window background back to grey and redraw the plan, because nothing
// else here undoes the white set before Begin.
void Session::CheckDimension() {
    if (!digitiser_.Running) {
        services_.Dialogs.Message("You must start communications with the digitiser before checking a dimension",
                                  "START not pressed");
        return;
    }
    // The same capture_ serves Calculate Scale and Calculate Slope, so a request made while one of
    // them is waiting for points is dropped instead of replacing its callbacks.
    if (capture_.Active()) return;
    services_.Hooks.SetWindowBackground(colours::White);
    CaptureTexts texts{"Check Dimension",
                       "Checks the scale in force against a dimension of the drawing whose true length is known.",
                       "1) Using the digitiser, set a point at one end of the dimension.",
                       "2) Now set a point at its other end.",
                       "3) Please enter the dimension's true length (in ",
                       ") then press <Enter> (or click on OK). Nothing is changed unless you ask."};
    capture_.Begin(
        services_.ScaleDialog, texts, [this] { return model_.Text("TxtUnits"); },
        [this](const CaptureResult& r) {
            services_.Hooks.SetWindowBackground(colours::WindowGrey);
            // This is the plain distance in tablet counts, with no scale or fit applied. It is the
            // divisor when the new scale is worked out below, so zero has to be turned away first.
            const double counts = std::hypot(r.Second.X - r.First.X, r.Second.Y - r.First.Y);
            if (counts == 0) {
                services_.Dialogs.Message("The two points are at the same place, so nothing can be checked with "
                                          "them.",
                                          "Check Dimension");
                RedrawPlan();
                return;
            }
            // The length comes from the map of the calibration in force, so a control-point fit
            // takes part in it. The call also fills in an area, which a single dimension has no
            // use for.
            double metres = 0, area = 0;
            SegmentUpdateThrough(r.First.X, r.First.Y, r.Second.X, r.Second.Y, MeasuringMap(calibration_), metres,
                                 area);
            const std::string unit = model_.Text("TxtUnits");
            const double measured = metres * calibration_.UnitsPerMetre();
            // The sign says which way the measurement is out: 10.1 measured against a true 10
            // gives +1, shown as "1.00 % long.", and 9.9 gives -1, shown as "1.00 % short."
            const double error = (measured - r.Value) / r.Value * 100;
            const bool fit = calibration_.ActiveFit() != nullptr;
            const std::string inForce = fit ? "the control-point fit" : "the scale in force (1:" + Shown(calibration_.Scale()) + ")";
            std::string text = "Measured with " + inForce + ": " + Shown(measured) + " " + unit + "\r\nTrue length: " +
                               Shown(r.Value) + " " + unit + "\r\n";
            // Anything smaller would be printed as 0.00 % with two decimals, so it is reported as
            // agreement instead.
            if (std::abs(error) < 0.005)
                text += "The two agree to within 0.01 %.";
            else
                text += "The measurement is " + numbers::Fixed(std::abs(error), 2) + " % " +
                        (error > 0 ? "long." : "short.");
            // The scale this dimension gives, as Calculate Scale would work it out.
            const double scale = r.Value / counts * digitiser_.Resolution * 1000 / calibration_.UnitsPerMetre();
            // For example, 10 m over 1000 counts at 10 counts per mm is 100 mm of paper, which
            // gives 10 / 1000 * 10 * 1000 / 1 = 100, or 1:100. When the result is not usable the
            // comparison is still shown, but without the offer to recalibrate.
            if (!UsableScale(scale)) {
                services_.Dialogs.Message(text, "Check Dimension");
                RedrawPlan();
                return;
            }
            text += "\r\n\r\nRecalibrate from this dimension? The scale becomes 1:" + Shown(scale) +
                    (fit ? " in place of the control-point fit." : ".");
            // Only a Yes touches the calibration. The fit is left before the scale is set, so that
            // the new scale takes its place, and ScaleChosen comes last, when the calibration
            // already holds the new value.
            if (services_.Dialogs.Message(text, "Check Dimension", MessageButtons::YesNo) == MessageResult::Yes) {
                calibration_.LeaveFit();
                calibration_.SetScale(scale);
                calibration_.MarkScaleCalculated(false);
                ScaleChosen(ScaleOrigin::Dimension);
            }
            RedrawPlan();
        },
        [this] {
            services_.Hooks.SetWindowBackground(colours::WindowGrey);
            RedrawPlan();
        });
}

} // namespace kestrava
