#pragma once
#include "calibration/DistanceFit.h"
#include "calibration/PointFit.h"
#include "platform/Profile.h"

#include <vector>

namespace kestrava {

// The settings file's two sections of its own beyond the 35 keys: "[Accuracy]" with the tablet's
// accuracy in millimetres, "[Control Points]" with the points of the control-point fit in force
// (tablet counts to metres; "Count=0" when none) or the pairs of a distance fit ("Distances"). A section is written only when it holds something
// other than the default or was in the file already, so a file that never had them stays as it was.
class FitSettings {
public:
    static constexpr double DefaultAccuracy = 0.25;

    void Load(const Profile& profile);
    double TabletAccuracy() const { return accuracy_; }
    const std::vector<ControlPair>& FitPoints() const { return points_; }
    const std::vector<DistancePair>& FitDistances() const { return distances_; }

    // Writes without committing: the save of the 35 keys that follows commits the file.
    void Save(Profile& profile, double tabletAccuracy, const std::vector<ControlPair>& fitPoints,
              const std::vector<DistancePair>& fitDistances);

private:
    double accuracy_ = DefaultAccuracy;
    std::vector<ControlPair> points_;
    std::vector<DistancePair> distances_;
    bool hadAccuracy_ = false;
    bool hadPoints_ = false;
};

} // namespace kestrava
