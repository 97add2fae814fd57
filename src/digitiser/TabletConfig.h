#pragma once
#include "digitiser/DigitiserReader.h"
#include "digitiser/DigitiserState.h"
#include "digitiser/SerialLink.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SettingsRecord.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kestrava {

// One option button of the configuration dialog and the setting text it stands for.
struct ConfigOption {
    std::string Name;
    std::string Caption;
    std::string Value;
};

// A frame of option buttons that writes one setting as soon as an option is clicked.
struct ConfigGroup {
    std::string Frame;
    std::string Caption;
    std::string SettingsRecord::*Setting;
    std::vector<ConfigOption> Options; // top to bottom
};

enum ConfigGroupId { GroupFormat, GroupPort, GroupBaud, GroupParity, GroupFlowControl, GroupDataBits, GroupStopBits };
inline constexpr int ConfigGroupCount = 7;

// The seven groups, indexed by ConfigGroupId.
const std::array<ConfigGroup, ConfigGroupCount>& ConfigGroups();

// What the dialog's boxes and options hold between Load and OK.
struct TabletConfigForm {
    std::array<int, ConfigGroupCount> Ticked{-1, -1, -1, -1, -1, -1, -1}; // -1: no option ticked
    bool Lpi = true;                                                      // OptResLPI, else OptResLPMM
    std::string Resolution;
    std::string Width;
    std::string Height;
    std::string Setup;
    bool Inches = false;
};

// What the configuration logic changes on the dialog.
class TabletConfigView {
public:
    virtual ~TabletConfigView() = default;
    // Every option, box and the check box as the form holds them (Load).
    virtual void ShowForm(const TabletConfigForm& form) = 0;
    // Label1/TxtWidth and Label2/TxtHeight after the inches box was clicked.
    virtual void ShowSize(const std::string& widthCaption, const std::string& width,
                          const std::string& heightCaption, const std::string& height) = 0;
    // TxtX, TxtY, TxtButton or StatusMsg of the test panel.
    virtual void SetTestText(const std::string& control, const std::string& text) = 0;
    virtual void ShowTestPanel(bool visible, const std::string& caption) = 0;
    virtual void SetTestButtonCaption(const std::string& caption) = 0;
    // The eight option frames, the setup and size boxes, the inches box, OK and Cancel.
    virtual void SetEditingEnabled(bool enabled) = 0;
};

struct TabletConfigServices {
    SettingsRecord& Settings;
    DigitiserState& Digitiser;
    SerialLink& Link;
    DigitiserReader& Reader;
    kestrava::Dialogs& Dialogs;
    kestrava::Clock& Clock;
    kestrava::Timers& Timers;
    // MetresPerCount from the current scale and the new resolution (OK only).
    std::function<void()> RecomputeMetresPerCount;
};

// The tablet configuration dialog's behaviour: loading and writing the settings, the inches view of
// the tablet size, and the live test that reads the tablet through the reader as its own owner.
class TabletConfig {
public:
    TabletConfig(TabletConfigServices services, TabletConfigView& view);
    ~TabletConfig();
    TabletConfig(const TabletConfig&) = delete;
    TabletConfig& operator=(const TabletConfig&) = delete;

    void Load();
    const TabletConfigForm& Form() const { return form_; }

    void OptionClicked(int group, int option);
    void ResolutionUnitClicked(bool lpi) { form_.Lpi = lpi; }
    void ResolutionEdited(const std::string& text) { form_.Resolution = text; }
    void WidthEdited(const std::string& text) { form_.Width = text; }
    void HeightEdited(const std::string& text) { form_.Height = text; }
    void SetupEdited(const std::string& text);
    void InchesClicked(bool ticked);

    // False, with a message, when the resolution or a size cannot be used: nothing has changed and the
    // dialog stays open.
    bool Ok();
    void Cancel();
    // Starts the test, or ends it while it runs.
    void TestClicked();
    bool Testing() const { return testing_; }
    // The dialog goes away: a running test ends first.
    void Closing();

    static constexpr double NoCommsSeconds = 15;

private:
    void StartTest();
    void Primed(bool ok);
    void Pass();
    void OnPoint(DigitiserPoint p);
    void ArmWatchdog();
    void OnWatchdog();
    void NoCommunications();
    void EndTest(bool showIt = true);

    TabletConfigServices s_;
    TabletConfigView& view_;
    TabletConfigForm form_;
    bool testing_ = false;
    int owner_ = 0;
    double t0_ = 0;
    double factor_ = 0;
    bool noCommsShown_ = false;
    Timers::TimerId watchdog_ = 0;
};

} // namespace kestrava
