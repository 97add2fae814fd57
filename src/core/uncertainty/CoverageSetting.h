#pragma once
#include "platform/DisplayModel.h"
#include "platform/Profile.h"

#include <string>

namespace kestrava {

// How wide a plus-minus is shown (Settings > Plus-Minus at 95 % (k = 2), the key "Coverage Factor" of
// the "[Accuracy]" section): one standard deviation (k = 1, the default), or twice that, which covers
// the true value about 95 times in 100.
class CoverageSetting {
public:
    static constexpr const char* MenuItem = "MnuPlusMinus95";

    explicit CoverageSetting(DisplayModel& model) : model_(model) {}

    // 1 or 2, from the menu's check mark.
    int Factor() const { return model_.Checked(MenuItem) ? 2 : 1; }
    void Toggle();
    // Read at start-up; written at exit only once it is in the file or was switched on, so a settings
    // file that never used it stays as it was.
    void Load(const Profile& profile);
    void Save(Profile& profile) const;

private:
    DisplayModel& model_;
    bool inFile_ = false;
};

// What the plus-minus stands for, beside the number: "1 s.d." or "95 %, k=2".
std::string CoverageName(int factor);
// The same in words, for a heading: "one standard deviation" or "95 % (k = 2)".
std::string CoverageWords(int factor);

} // namespace kestrava
