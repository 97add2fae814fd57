#include "calibration/FitSettings.h"

#include "platform/Numbers.h"

#include <string>

namespace kestrava {

namespace {

const char* const AccuracySection = "Accuracy";
const char* const AccuracyKey = "Tablet Accuracy";
const char* const PointsSection = "Control Points";
const char* const CountKey = "Count";
// Beyond this many points a damaged file is not read further.
constexpr int MaximumPoints = 1000;

std::string PointKey(int index) { return "Point" + std::to_string(index + 1); }

// "x,y,X,Y,used": five numbers, the last 1 or 0. Nothing when the line does not hold five numbers.
std::optional<ControlPair> ReadPair(const std::string& text) {
    double v[5];
    std::size_t from = 0;
    for (int i = 0; i < 5; ++i) {
        const std::size_t comma = text.find(',', from);
        const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!numbers::IsNumber(part)) return std::nullopt;
        v[i] = numbers::Read(part);
        if ((comma == std::string::npos) != (i == 4)) return std::nullopt;
        from = comma + 1;
    }
    return ControlPair{{v[0], v[1]}, {v[2], v[3]}, v[4] != 0};
}

std::string PairText(const ControlPair& p) {
    return numbers::General(p.Source.X) + "," + numbers::General(p.Source.Y) + "," + numbers::General(p.Target.X) +
           "," + numbers::General(p.Target.Y) + "," + (p.Used ? "1" : "0");
}

} // namespace

void FitSettings::Load(const Profile& profile) {
    if (auto text = profile.Read(AccuracySection, AccuracyKey)) {
        hadAccuracy_ = true;
        const double value = numbers::Read(*text);
        // Nothing sensible is less than nothing or more than a tablet: keep the default then.
        if (numbers::IsNumber(*text) && value > 0 && value < 100) accuracy_ = value;
    }
    auto count = profile.Read(PointsSection, CountKey);
    if (!count) return;
    hadPoints_ = true;
    const double n = numbers::Read(*count);
    if (!(n >= 0 && n <= MaximumPoints)) return;
    for (int i = 0; i < static_cast<int>(n); ++i) {
        auto pair = ReadPair(profile.Read(PointsSection, PointKey(i)).value_or(""));
        // One damaged point spoils the fit: none is used rather than a different one.
        if (!pair) {
            points_.clear();
            return;
        }
        points_.push_back(*pair);
    }
}

void FitSettings::Save(Profile& profile, double tabletAccuracy, const std::vector<ControlPair>& fitPoints) {
    if (hadAccuracy_ || tabletAccuracy != DefaultAccuracy)
        profile.Write(AccuracySection, AccuracyKey, numbers::General(tabletAccuracy));
    if (!hadPoints_ && fitPoints.empty()) return;
    profile.Write(PointsSection, CountKey, std::to_string(fitPoints.size()));
    for (std::size_t i = 0; i < fitPoints.size(); ++i)
        profile.Write(PointsSection, PointKey(static_cast<int>(i)), PairText(fitPoints[i]));
}

} // namespace kestrava
