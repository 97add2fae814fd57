#pragma once
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrava {

class Calibration;

// Earthworks from successive contours: every outline after the base adds the frustum between it and
// the previous contour; an optional spot height above the last contour adds a cone.
class CutFill {
public:
    static constexpr int Slots = 50; // base, further contours and the spot height

    CutFill(DisplayModel& model, Dialogs& dialogs, Calibration& calibration);

    int State() const { return state_; }
    int ContourIndex() const { return index_; }
    double Total() const { return total_; }

    // "&Start Cut and Fill". `switchOffLengthMode` is run at the end.
    void Start(const std::function<void()>& switchOffLengthMode);
    // "St&op Cut and Fill"; refused while a contour is being traced.
    void Stop(const std::string& measureStatus);
    // An outline finished while the mode is on; `letter` names the figure.
    void AddContour(double area, double volume, const std::string& letter);
    // Reset of the accumulators: total 0, mode off, menu items untouched.
    void Reset();
    // The unit changed by `ratio` (new / old units per metre): the contours kept for the next layer
    // and the total are converted, so that a run never mixes two units.
    void ChangeUnits(double ratio);

    // The whole run, for a job file.
    struct Run {
        int State = 0;
        int Index = 0;
        std::vector<double> Area, Volume, Slice;
        double Total = 0;
    };
    Run Saved() const { return {state_, index_, area_, volume_, slice_, total_}; }
    // Slots beyond those given stay 0; the boxes are the caller's.
    void Restore(const Run& run);

private:
    void ShowTotal();

    DisplayModel& model_;
    Dialogs& dialogs_;
    Calibration& calibration_;
    int state_ = 0;
    int index_ = 0;
    std::vector<double> area_ = std::vector<double>(Slots + 1, 0.0);
    std::vector<double> volume_ = std::vector<double>(Slots + 1, 0.0);
    std::vector<double> slice_ = std::vector<double>(Slots + 1, 0.0);
    double total_ = 0;
};

} // namespace kestrava
