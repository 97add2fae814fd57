/*
 * Keeps the coverage choice in the menu's check mark alone, with a flag for whether Save writes
 * the key.
 */
#include "core/uncertainty/CoverageSetting.h"

namespace kestrava {

namespace {

const char* const Section = "Accuracy";
const char* const Key = "Coverage Factor";

} // namespace

void CoverageSetting::Toggle() {
    model_.SetChecked(MenuItem, Factor() == 1);
    inFile_ = true;
}

void CoverageSetting::Load(const Profile& profile) {
    const auto value = profile.Read(Section, Key);
    inFile_ = value.has_value();
    // Any text but exactly 2, or no key, means factor 1; Save then writes 1 over such a text.
    model_.SetChecked(MenuItem, value && *value == "2");
}

void CoverageSetting::Save(Profile& profile) const {
    if (inFile_) profile.Write(Section, Key, Factor() == 2 ? "2" : "1");
}

std::string CoverageName(int factor) { return factor == 2 ? "95 %, k=2" : "1 s.d."; }

std::string CoverageWords(int factor) { return factor == 2 ? "95 % (k = 2)" : "one standard deviation"; }

} // namespace kestrava
