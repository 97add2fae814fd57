#pragma once
#include "platform/DisplayModel.h"
#include "platform/Profile.h"

namespace kestrava {

// View > Snap (its check mark in the model) and View > Snap Settings...: how far from the pointer a
// press is moved, in screen pixels, and whether a tablet's presses snap too. Kept in the "[Snap]"
// section of the settings file, each key written only once the user changed it or found it there, so
// a settings file that never used snapping stays as it was.
class SnapSettings {
public:
    static constexpr const char* MenuItem = "MnuSnap";
    static constexpr double DefaultRadiusPx = 8;
    static constexpr double SmallestRadiusPx = 1;
    static constexpr double LargestRadiusPx = 50;

    explicit SnapSettings(DisplayModel& model) : model_(model) {}

    bool On() const { return model_.Checked(MenuItem); }
    void Toggle();
    double RadiusPx() const { return radiusPx_; }
    bool TabletPresses() const { return tablet_; }
    // The dialog's OK: the radius is kept within SmallestRadiusPx and LargestRadiusPx.
    void Set(double radiusPx, bool tabletPresses);

    void Load(const Profile& profile);
    void Save(Profile& profile) const;

private:
    DisplayModel& model_;
    double radiusPx_ = DefaultRadiusPx;
    bool tablet_ = false;
    bool onInFile_ = false, radiusInFile_ = false, tabletInFile_ = false;
};

} // namespace kestrava
