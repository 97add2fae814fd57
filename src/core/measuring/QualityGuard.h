#pragma once
#include "core/figures/OutlineQuality.h"
#include "platform/Dialogs.h"
#include "platform/DisplayModel.h"
#include "platform/Profile.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// The check of every outline as it closes, and the setting (Settings > Ask Before Accepting a
// Crossing Outline, the key "Ask Self Crossing") that turns a self-crossing outline into a question.
class QualityGuard {
public:
    static constexpr const char* MenuItem = "MnuAskCrossing";

    QualityGuard(DisplayModel& model, Dialogs& dialogs) : model_(model), dialogs_(dialogs) {}

    // The issues of the closed outline; nothing when the user chose not to accept it.
    std::optional<std::vector<QualityIssue>> Check(const std::vector<TabletPoint>& closed, double closingGap,
                                                   double countsPerMm);
    // The status box after a figure with issues: "Waiting - check A: crosses itself".
    static std::string StatusText(const std::string& letter, const std::vector<QualityIssue>& issues);

    // The status box after an outline with sides but no area, which is not recorded: "Not recorded:
    // no net area" when it crosses itself (its loops cancel out), short enough for the box.
    static std::string NotRecordedText(const std::vector<QualityIssue>& issues);

    void Toggle();
    bool Asks() const { return model_.Checked(MenuItem); }
    // The key is read at start-up and written at exit only once it is in the file or switched on, so a
    // settings file that never used it stays as it was.
    void Load(const Profile& profile);
    void Save(Profile& profile) const;

private:
    DisplayModel& model_;
    Dialogs& dialogs_;
    bool inFile_ = false;
};

} // namespace kestrava
