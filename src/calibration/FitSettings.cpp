/*
 * Loads and saves the tablet accuracy and the two lists of calibration pairs through a Profile.
 * Load notes which settings were present, and Save relies on those notes to decide what to write,
 * so Load has to run first. Each pair is one comma-separated text, built by NumbersText and taken
 * apart by ReadNumbers, so both sides must keep the same field order.
 */
#include "calibration/FitSettings.h"

#include "platform/Numbers.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace kestrava {

namespace {

const char* const AccuracySection = "Accuracy";
const char* const AccuracyKey = "Tablet Accuracy";
const char* const PointsSection = "Control Points";
const char* const CountKey = "Count";
const char* const DistancesKey = "Distances";
// Beyond this many points a damaged file is not read further.
constexpr int MaximumPoints = 1000;


// `count` numbers separated by commas; nothing when the text holds anything else.
std::optional<std::vector<double>> ReadNumbers(const std::string& text, int count) {
    std::vector<double> v;
    std::size_t from = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t comma = text.find(',', from);
        const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!numbers::IsNumber(part)) return std::nullopt;
        v.push_back(numbers::Read(part));
        // Each number but the last must be followed by a comma. For a count of 5, four fields fail
        // at the fourth and six fail at the fifth.
        if ((comma == std::string::npos) != (i == count - 1)) return std::nullopt;
        // After the last number comma is npos and this wraps to 0, which does no harm because the
        // loop ends there.
        from = comma + 1;
    }
    return v;
}

// "x,y,X,Y,used": counts, metres, 1 or 0.
std::optional<ControlPair> ReadPair(const std::string& text) {
    const auto v = ReadNumbers(text, 5);
    if (!v) return std::nullopt;
    return ControlPair{{(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}, (*v)[4] != 0};
}

// "x1,y1,x2,y2,metres,used".
std::optional<DistancePair> ReadDistance(const std::string& text) {
    const auto v = ReadNumbers(text, 6);
    if (!v) return std::nullopt;
    return DistancePair{{(*v)[0], (*v)[1]}, {(*v)[2], (*v)[3]}, (*v)[4], (*v)[5] != 0};
}

// Reads `Count` entries named Key1, Key2 ...; one damaged entry spoils them all: none is used
// rather than a different set.
template <typename T, typename Reader>
std::vector<T> ReadList(const Profile& profile, const char* countKey, const char* key, Reader read) {
    auto count = profile.Read(PointsSection, countKey);
    if (!count) return {};
    const double n = numbers::Read(*count);
    // Written as a negated range so that NaN is refused too, which keeps the cast to int below
    // within range.
    if (!(n >= 0 && n <= MaximumPoints)) return {};
    std::vector<T> list;
    for (int i = 0; i < static_cast<int>(n); ++i) {
        auto item = read(profile.Read(PointsSection, key + std::to_string(i + 1)).value_or(""));
        if (!item) return {};
        list.push_back(*item);
    }
    return list;
}

std::string NumbersText(std::initializer_list<double> values, bool used) {
    std::string text;
    // The comma after the last value separates it from the used flag.
    for (double v : values) text += numbers::General(v) + ",";
    return text + (used ? "1" : "0");
}

} // namespace

void FitSettings::Load(const Profile& profile) {
    if (auto text = profile.Read(AccuracySection, AccuracyKey)) {
        // Set even if the value is rejected below, so Save still writes the key.
        hadAccuracy_ = true;
        const double value = numbers::Read(*text);
        // Nothing sensible is less than nothing or more than a tablet: keep the default then.
        if (numbers::IsNumber(*text) && value > 0 && value < 100) accuracy_ = value;
    }
    hadPoints_ = profile.Read(PointsSection, CountKey).has_value() ||
                 profile.Read(PointsSection, DistancesKey).has_value();
    points_ = ReadList<ControlPair>(profile, CountKey, "Point", ReadPair);
    distances_ = ReadList<DistancePair>(profile, DistancesKey, "Pair", ReadDistance);
}

void FitSettings::Save(Profile& profile, double tabletAccuracy, const std::vector<ControlPair>& fitPoints,
                       const std::vector<DistancePair>& fitDistances) {
    // A key already in the file is written even at the default, or its old value would come back
    // at the next load.
    if (hadAccuracy_ || tabletAccuracy != DefaultAccuracy)
        profile.Write(AccuracySection, AccuracyKey, numbers::General(tabletAccuracy));
    // Once the section exists, empty lists must still write their counts of 0, or removed points
    // would return.
    if (!hadPoints_ && fitPoints.empty() && fitDistances.empty()) return;
    // Entries beyond the new count are not touched here. When five points become three, the count
    // keeps ReadList from reaching Point4 and Point5.
    profile.Write(PointsSection, CountKey, std::to_string(fitPoints.size()));
    for (std::size_t i = 0; i < fitPoints.size(); ++i) {
        const ControlPair& p = fitPoints[i];
        profile.Write(PointsSection, "Point" + std::to_string(i + 1),
                      NumbersText({p.Source.X, p.Source.Y, p.Target.X, p.Target.Y}, p.Used));
    }
    profile.Write(PointsSection, DistancesKey, std::to_string(fitDistances.size()));
    for (std::size_t i = 0; i < fitDistances.size(); ++i) {
        const DistancePair& p = fitDistances[i];
        // Five numbers and the flag make the six fields ReadDistance expects.
        profile.Write(PointsSection, "Pair" + std::to_string(i + 1),
                      NumbersText({p.First.X, p.First.Y, p.Second.X, p.Second.Y, p.Distance}, p.Used));
    }
}

} // namespace kestrava
