/*
 * Carries the snapping switch, radius and tablet choice between the menu model, this object and
 * the settings profile. Load takes each value and notes whether its key was there, Toggle and Set
 * note what changed, and Save writes just the noted keys.
 */
#include "core/snapping/SnapSettings.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

const char* const Section = "Snap";
const char* const OnKey = "Snap";
const char* const RadiusKey = "Radius";
const char* const TabletKey = "Tablet Presses";

// Clamping alone would let a NaN through. 0.2 becomes 1 and 80 becomes 50.
double Kept(double radiusPx) {
    if (!std::isfinite(radiusPx)) return SnapSettings::DefaultRadiusPx;
    return std::clamp(radiusPx, SnapSettings::SmallestRadiusPx, SnapSettings::LargestRadiusPx);
}

} // namespace

void SnapSettings::Toggle() {
    model_.SetChecked(MenuItem, !On());
    onInFile_ = true;
}

void SnapSettings::Set(double radiusPx, bool tabletPresses) {
    const double radius = Kept(radiusPx);
    // Compared after clamping: with 50 held, asking for 80 changes nothing and marks no key.
    if (radius != radiusPx_) radiusInFile_ = true;
    if (tabletPresses != tablet_) tabletInFile_ = true;
    radiusPx_ = radius;
    tablet_ = tabletPresses;
}

void SnapSettings::Load(const Profile& profile) {
    const auto on = profile.Read(Section, OnKey);
    onInFile_ = on.has_value();
    // Only the exact text OFF clears the mark; a missing key leaves snapping on.
    model_.SetChecked(MenuItem, !on || *on != "OFF");
    const auto radius = profile.Read(Section, RadiusKey);
    radiusInFile_ = radius.has_value();
    radiusPx_ = radius && numbers::IsNumber(*radius) ? Kept(numbers::Read(*radius)) : DefaultRadiusPx;
    const auto tablet = profile.Read(Section, TabletKey);
    tabletInFile_ = tablet.has_value();
    tablet_ = tablet && *tablet == "YES";
}

void SnapSettings::Save(Profile& profile) const {
    if (onInFile_) profile.Write(Section, OnKey, On() ? "ON" : "OFF");
    if (radiusInFile_) profile.Write(Section, RadiusKey, numbers::General(radiusPx_));
    if (tabletInFile_) profile.Write(Section, TabletKey, tablet_ ? "YES" : "NO");
}

} // namespace kestrava
