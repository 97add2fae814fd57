/*
 * Checks an outline as it closes, asks about a self-crossing one if the setting is on, and words
 * the findings for the status box. The menu check mark is itself the setting, while a separate
 * flag decides whether it is saved.
 */
#include "core/measuring/QualityGuard.h"

#include <algorithm>

namespace kestrava {

namespace {
const char* const Section = "Main";
const char* const Key = "Ask Self Crossing";
} // namespace

std::optional<std::vector<QualityIssue>> QualityGuard::Check(const std::vector<TabletPoint>& closed,
                                                             double closingGap, double countsPerMm) {
    std::vector<QualityIssue> issues = CheckOutline(closed, closingGap, countsPerMm);
    const bool crossing = std::find(issues.begin(), issues.end(), QualityIssue::SelfCrossing) != issues.end();
    if (crossing && Asks()) {
        const MessageResult answer = dialogs_.Message(
            "This outline crosses itself, so its area is the difference of its loops, not their sum.\r\n"
            "Accept it as it is?",
            "Outline Crosses Itself", MessageButtons::YesNo, MessageIcon::Warning);
        // Only a crossing can lead to a refusal; other issues are returned for the status text and
        // do not hold the figure up.
        if (answer != MessageResult::Yes) return std::nullopt;
    }
    return issues;
}

std::string QualityGuard::StatusText(const std::string& letter, const std::vector<QualityIssue>& issues) {
    return "Waiting - check " + letter + ": " + DescribeIssues(issues);
}

std::string QualityGuard::NotRecordedText(const std::vector<QualityIssue>& issues) {
    const bool crossing = std::find(issues.begin(), issues.end(), QualityIssue::SelfCrossing) != issues.end();
    return crossing ? "Not recorded: no net area" : "Not recorded: no area";
}

void QualityGuard::Toggle() {
    model_.SetChecked(MenuItem, !Asks());
    // Set in both directions, so switching the question off is saved as well.
    inFile_ = true;
}

void QualityGuard::Load(const Profile& profile) {
    const auto value = profile.Read(Section, Key);
    inFile_ = value.has_value();
    // Only the exact text YES switches it on. With NO it stays off, but the key still counts as
    // present and is written again.
    model_.SetChecked(MenuItem, value && *value == "YES");
}

void QualityGuard::Save(Profile& profile) const {
    if (inFile_) profile.Write("MAIN", Key, Asks() ? "YES" : "NO");
}

} // namespace kestrava
