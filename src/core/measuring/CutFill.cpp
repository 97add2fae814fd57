#include "core/measuring/CutFill.h"

#include "calibration/Calibration.h"
#include "calibration/FactorLimits.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {
const char* const Crlf = "\r\n";
}

CutFill::CutFill(DisplayModel& model, Dialogs& dialogs, Calibration& calibration)
    : model_(model), dialogs_(dialogs), calibration_(calibration) {}

void CutFill::Start(const std::function<void()>& switchOffLengthMode) {
    if (calibration_.Depth() < 0.0001) {
        dialogs_.Message("WARNING - A contour depth has not been specified. Please set the depth equal to the "
                         "contour interval then run 'Start Cut & Fill' again.",
                         "WARNING - No Depth Specified");
        return;
    }
    calibration_.ResetSlopeForCutFill();
    dialogs_.Message("Starting Cut & Fill mode now. Make sure your depth setting is correct. The next measurement "
                     "you take will be used as the base contour.",
                     "Start Cut & Fill Operations");
    state_ = 1;
    model_.SetEnabled("MnuCFStart", false);
    model_.SetEnabled("MnuCFStop", true);
    model_.SetVisible("LblCandF", true);
    model_.SetVisible("TxtCutandFill", true);
    if (switchOffLengthMode) switchOffLengthMode();
}

void CutFill::Stop(const std::string& measureStatus) {
    if (measureStatus == "Measuring") {
        dialogs_.Message("WARNING - Finish measuring your current contour before ending Cut & Fill mode!",
                         "WARNING - Still measuring");
        return;
    }
    // A run that has used every slot puts the spot height on the last one again.
    if (index_ < Slots) ++index_;
    const int i = index_;
    // Without a base in this run the cone stands on nothing, also when the clamp above lands beside an
    // earlier run's last contour.
    const double lastContour = state_ == 2 ? area_[i - 1] : 0;
    area_[i] = 0;
    volume_[i] = 0;
    state_ = 0;
    auto reply = dialogs_.Input("What is the distance of the final spot height (in " + model_.Text("TxtUnits") +
                                    ") from the last measured contour (select Cancel if not required) ?",
                                "Spot Height", "0");
    double h = numbers::Read(reply.value_or(""));
    if (h > 0 && UsableFactor(h)) {
        slice_[i] = lastContour * h / 3;
        total_ += slice_[i];
        model_.SetText("TxtCutandFill", numbers::Fixed1(total_));
        model_.AppendText("TxtCFHist", " +" + numbers::History1(slice_[i]) + Crlf);
        model_.SetText("TxtAccumCF", numbers::Fixed1(total_));
    } else {
        slice_[i] = 0;
    }
    model_.SetEnabled("MnuCFStart", true);
    model_.SetEnabled("MnuCFStop", false);
}

void CutFill::AddContour(double area, double volume, const std::string& letter) {
    if (state_ == 0) return;
    if (state_ == 1) {
        state_ = 2;
        index_ = 1;
        area_[1] = area;
        volume_[1] = 0;
        slice_[1] = 0;
        total_ = 0;
        model_.SetText("TxtCutandFill", numbers::Fixed1(0));
        model_.SetText("TxtCFHist", letter + ":Base" + Crlf);
        model_.SetText("TxtAccumCF", "");
        return;
    }
    // The last slot is kept for the spot height; contours beyond it replace the last contour slot.
    if (index_ < Slots - 1) ++index_;
    else area_[index_ - 1] = area_[index_];
    const int i = index_;
    area_[i] = area;
    volume_[i] = volume;
    const double d = calibration_.Depth();
    const double u = calibration_.UnitsPerMetre();
    const double a1 = area_[i - 1];
    const double a2 = area_[i];
    // The frustum of height d between the two areas. Its closed form holds for every pair, also for
    // areas a rounding step apart (the same outline traced again), where a ratio form would divide by
    // almost nothing.
    const double v = d / 3 * (a1 + a2 + std::sqrt(a1 * a2));
    slice_[i] = u * (v - d * a2);
    total_ += volume + slice_[i];
    model_.SetText("TxtCutandFill", numbers::Fixed1(total_));
    model_.AppendText("TxtCFHist", " +" + numbers::History1(slice_[i]) + Crlf + letter + ":" +
                                       numbers::History1(volume) + Crlf);
    model_.SetText("TxtAccumCF", numbers::Fixed1(total_));
}

void CutFill::Reset() {
    total_ = 0;
    state_ = 0;
    index_ = 0;
    ShowTotal();
    model_.SetText("TxtCFHist", "");
}

void CutFill::ChangeUnits(double ratio) {
    const double square = ratio * ratio, cube = square * ratio;
    for (double& a : area_) a *= square;
    for (double& v : volume_) v *= cube;
    for (double& s : slice_) s *= cube;
    total_ *= cube;
    // A box that is empty (the base just traced) stays empty.
    for (const char* box : {"TxtCutandFill", "TxtAccumCF"})
        if (numbers::IsNumber(model_.Text(box))) model_.SetText(box, numbers::Fixed1(total_));
}

void CutFill::ShowTotal() {
    model_.SetText("TxtCutandFill", numbers::Fixed1(total_));
    model_.SetText("TxtAccumCF", numbers::Fixed1(total_));
}

void CutFill::Restore(const Run& run) {
    state_ = run.State;
    index_ = std::clamp(run.Index, 0, Slots);
    auto copy = [](const std::vector<double>& from, std::vector<double>& to) {
        std::fill(to.begin(), to.end(), 0.0);
        std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
    };
    copy(run.Area, area_);
    copy(run.Volume, volume_);
    copy(run.Slice, slice_);
    total_ = run.Total;
}

} // namespace kestrava
