#pragma once
#include "calibration/PointFit.h"
#include "platform/Profile.h"

#include <vector>

namespace kestrava {

// The settings file's two sections of its own beyond the 35 keys: "[Accuracy]" with the tablet's
// accuracy in millimetres, "[Control Points]" with the points of the control-point fit in force
// (tablet counts to metres; "Count=0" when none). A section is written only when it holds something
// other than the default or was in the file already, so a file that never had them stays as it was.
class FitSettings {
public:
    static constexpr double DefaultAccuracy = 0.25;

    void Load(const Profile& profile);
    double TabletAccuracy() const { return accuracy_; }
    const std::vector<ControlPair>& FitPoints() const { return points_; }

    // Writes without committing: the save of the 35 keys that follows commits the file.
    void Save(Profile& profile, double tabletAccuracy, const std::vector<ControlPair>& fitPoints);

private:
    double accuracy_ = DefaultAccuracy;
    std::vector<ControlPair> points_;
    bool hadAccuracy_ = false;
    bool hadPoints_ = false;
};

} // namespace kestrava
