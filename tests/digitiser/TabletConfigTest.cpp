/*
 * Drives the tablet settings dialog through its button and edit calls, with a fake port, clock,
 * message dialogs and view around the real reader and serial link. A test fills the settings
 * record, calls Config() to build and load the dialog, acts on it, then compares the settings, the
 * shared state, what the view last showed and the messages logged. Time passes only through
 * clock.Advance and tablet bytes come only through port.Receive, so time-outs and readings happen
 * at known points. Settings must be in place before the first Config() call, because that is when
 * the form is loaded.
 */
#include "digitiser/TabletConfig.h"

#include "digitiser/DigitiserReader.h"
#include "digitiser/SerialLink.h"
#include "platform/DisplayModel.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrava {
namespace {

using testing::FakeClock;
using testing::FakeDialogs;
using testing::FakeSerialPort;
using testing::RecordingSurface;

// Compared word for word by both time-out tests, so a change to the dialog's message has to be
// made here as well.
const char* const NoComms = "No Communications with tablet. Press 'End Test'";

// Remembers what the dialog would show.
class RecordingView : public TabletConfigView {
public:
    void ShowForm(const TabletConfigForm& form) override {
        Form = form;
        // Counted so that a test can tell one showing of the form from several, which the stored
        // copy alone would not reveal.
        ++FormsShown;
    }
    void ShowSize(const std::string& widthCaption, const std::string& width, const std::string& heightCaption,
                  const std::string& height) override {
        WidthCaption = widthCaption;
        Width = width;
        HeightCaption = heightCaption;
        Height = height;
    }
    void SetTestText(const std::string& control, const std::string& text) override { Texts[control] = text; }
    void ShowTestPanel(bool visible, const std::string& caption) override {
        PanelVisible = visible;
        // Hiding the panel keeps the last caption shown, so PanelCaption says nothing about
        // whether the panel is visible; check PanelVisible for that.
        if (visible) PanelCaption = caption;
    }
    void SetTestButtonCaption(const std::string& caption) override { TestCaption = caption; }
    void SetEditingEnabled(bool enabled) override { Editing = enabled; }

    TabletConfigForm Form;
    int FormsShown = 0;
    std::string WidthCaption, Width, HeightCaption, Height;
    // Keyed by control name. Reading a missing name with [] adds an empty entry, so a test that
    // expects no writes must check empty() before it looks anything up.
    std::map<std::string, std::string> Texts;
    bool PanelVisible = false;
    std::string PanelCaption;
    // This and Editing start at their values outside a test, so a refused test matches them
    // whether or not the dialog sets them again.
    std::string TestCaption = "Test";
    bool Editing = true;
};

// A Format 1 report with button `b` at (x, y), repeated into a burst of 20 bytes.
std::string Format1Burst(int b, int x, int y) {
    // Each coordinate is split into two groups of seven bits, low group first: 15240 becomes 8 and
    // 119, as 119 x 128 + 8 = 15240. The largest value that fits is 16383; beyond it the high byte
    // would reach bit 7, which marks the sync byte.
    std::string report{static_cast<char>(0x80 | b), static_cast<char>(x % 128), static_cast<char>(x / 128),
                       static_cast<char>(y % 128), static_cast<char>(y / 128)};
    return report + report + report + report;
}

// Owns everything the dialog works with. The members stay alive through a whole test, so tests
// that loop over a table reset the dialog, the counters and the log themselves where they matter.
class TabletConfigTest : public ::testing::Test {
protected:
    TabletConfigTest() {
        // The controls are declared up front so that tests can compare the main window's text and
        // light before and after a test run.
        model.Declare("TxtStatus", {"Inactive", {}, true, true, false});
        model.Declare("Light1", {"", colours::LightGrey, true, true, false});
        model.Declare("Light2", {"", colours::LightGrey, true, true, false});
        settings.Emulation = "Format1";
        settings.SetupString = "AB";
    }

    // Builds the dialog on first use and loads the form from the settings as they are then. After
    // config.reset() the next call builds a new dialog from the current settings, which is how the
    // table tests start each case afresh.
    TabletConfig& Config() {
        if (!config) {
            config = std::make_unique<TabletConfig>(
                TabletConfigServices{settings, state, link, reader, dialogs, clock, clock,
                                     [this] {
                                         // Runs inside the dialog's call, so it catches the
                                         // resolution as it is at that moment. Checking
                                         // state.Resolution afterwards could not show whether it
                                         // was written before or after the recompute.
                                         ++recomputes;
                                         resolutionAtRecompute = state.Resolution;
                                     }},
                view);
            config->Load();
        }
        return *config;
    }

    // The test button is a toggle, so call this only when no test is running; otherwise the click
    // ends the test. A failed ASSERT here leaves this helper but not the calling test.
    void StartTest() {
        Config().TestClicked();
        ASSERT_TRUE(Config().Testing());
        ASSERT_TRUE(port.PortOpen());
        ASSERT_EQ(state.MeasureStatus, "Testing");
    }

    // The declaration order matters: reader and link are constructed from the members above them,
    // so those must come first.
    FakeSerialPort port;
    FakeClock clock;
    FakeDialogs dialogs;
    RecordingSurface surface;
    DisplayModel model;
    SettingsRecord settings;
    DigitiserState state;
    DigitiserReader reader{state, settings.Emulation, port, surface, model, dialogs, clock, clock};
    SerialLink link{port, state, settings, model, dialogs, reader};
    RecordingView view;
    int recomputes = 0;
    // No real resolution is negative, so this value shows that the recompute never ran.
    double resolutionAtRecompute = -1;
    // Declared last so that it is destroyed first, while the port, clock, link and view it uses
    // still exist; destroying it during a test closes the port and stops the timers.
    std::unique_ptr<TabletConfig> config;
};

TEST_F(TabletConfigTest, LoadTicksTheStoredSettingsAndShowsTheSizeInMillimetres) {
    settings.Emulation = "Format3";
    settings.ComPort = "2";
    settings.BaudRate = "1200";
    settings.Parity = "E";
    settings.Handshaking = "2";
    settings.DataBits = "7";
    settings.StopBits = "2";
    settings.Resolution = "40";
    settings.LpiOrLpmm = "LPMM";
    settings.TabletWidth = 300.5;
    settings.TabletHeight = 200;
    // The text is a backslash, three digits and M. The form must show it as stored, not turned
    // into a control character.
    settings.SetupString = "\\027M";
    Config();

    const TabletConfigForm& f = view.Form;
    EXPECT_EQ(view.FormsShown, 1);
    // Ticked holds the option's position in its group, counted from 0, not the stored value:
    // Format3 gives 2 and port "2" gives 1.
    EXPECT_EQ(f.Ticked[GroupFormat], 2);
    EXPECT_EQ(f.Ticked[GroupPort], 1);
    EXPECT_EQ(f.Ticked[GroupBaud], 0);
    EXPECT_EQ(f.Ticked[GroupParity], 1);
    EXPECT_EQ(f.Ticked[GroupFlowControl], 1); // RTS/CTS is the second option and handshaking 2
    EXPECT_EQ(f.Ticked[GroupDataBits], 0);
    EXPECT_EQ(f.Ticked[GroupStopBits], 1);
    EXPECT_FALSE(f.Lpi);
    EXPECT_EQ(f.Resolution, "40");
    EXPECT_EQ(f.Width, "300.5");
    EXPECT_EQ(f.Height, "200");
    EXPECT_EQ(f.Setup, "\\027M");
    EXPECT_FALSE(f.Inches);
}

TEST_F(TabletConfigTest, LoadLeavesAGroupUntickedForAValueOfNoOption) {
    settings.Emulation = "Format9";
    settings.Parity = "o"; // the values are compared exactly
    settings.LpiOrLpmm = "lpi";
    Config();
    EXPECT_EQ(view.Form.Ticked[GroupFormat], -1);
    EXPECT_EQ(view.Form.Ticked[GroupParity], -1);
    // The baud rate was left at the record's default and still ticks its option, so one unknown
    // value does not untick the other groups.
    EXPECT_EQ(view.Form.Ticked[GroupBaud], 2);
    EXPECT_FALSE(view.Form.Lpi);

    // OK writes only the groups with a ticked option.
    Config().Ok();
    EXPECT_EQ(settings.Emulation, "Format9");
    EXPECT_EQ(settings.Parity, "o");
}

// The pointer to member lets one table cover settings held in different fields of the record;
// settings.*c.Setting picks the field for the case.
struct OptionCase {
    int Group;
    int Option;
    const char* Name;
    std::string SettingsRecord::*Setting;
    const char* Written;
};

TEST_F(TabletConfigTest, EachOptionWritesItsSettingAtOnce) {
    const OptionCase cases[] = {
        {GroupFormat, 0, "OptFormat1", &SettingsRecord::Emulation, "Format1"},
        {GroupFormat, 6, "OptFormat7", &SettingsRecord::Emulation, "Format7"},
        {GroupPort, 1, "OptCom2", &SettingsRecord::ComPort, "2"},
        {GroupPort, 0, "OptCom1", &SettingsRecord::ComPort, "1"},
        {GroupBaud, 1, "Opt4800", &SettingsRecord::BaudRate, "4800"},
        {GroupParity, 0, "OptParityOdd", &SettingsRecord::Parity, "O"},
        {GroupParity, 1, "OptParityEven", &SettingsRecord::Parity, "E"},
        {GroupParity, 2, "OptParityNone", &SettingsRecord::Parity, "N"},
        {GroupFlowControl, 0, "OptNoHS", &SettingsRecord::Handshaking, "0"},
        {GroupFlowControl, 1, "OptRTSCTS", &SettingsRecord::Handshaking, "2"},
        {GroupFlowControl, 2, "OptXonXoff", &SettingsRecord::Handshaking, "1"},
        {GroupDataBits, 0, "OptData7", &SettingsRecord::DataBits, "7"},
        {GroupStopBits, 1, "OptStop2", &SettingsRecord::StopBits, "2"},
    };
    Config();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Ties the group and option numbers to the control's name, so reordering the options fails
        // here instead of silently testing another one.
        EXPECT_EQ(ConfigGroups()[c.Group].Options[c.Option].Name, c.Name);
        // Overwritten first so that the check cannot pass on a value already there: the fixture
        // itself sets Emulation to "Format1", the first case's result.
        settings.*c.Setting = "before";
        Config().OptionClicked(c.Group, c.Option);
        EXPECT_EQ(settings.*c.Setting, c.Written);
        EXPECT_EQ(Config().Form().Ticked[c.Group], c.Option);
    }
    // The setup text is written while it is typed, as the options are when clicked; the resolution
    // and size wait for OK.
    Config().SetupEdited("\\013");
    EXPECT_EQ(settings.SetupString, "\\013");
}

struct InchesCase {
    const char* Typed;
    const char* InInches;
    const char* BackInMm;
};

// Going to inches rounds to two decimals and coming back rounds to whole millimetres, which hides
// the loss: 304 / 25.4 = 11.968 shows as 11.97, and 11.97 x 25.4 = 304.04 returns as 304.
TEST_F(TabletConfigTest, InchesBoxConvertsTheSizeBoxesBothWays) {
    const InchesCase cases[] = {
        {"457", "17.99", "457"}, // 17.99 x 25.4 = 456.946
        {"10", "0.39", "10"},    // 0.39 x 25.4 = 9.906
        {"254", "10", "254"},
        {"abc", "abc", "abc"}, // not a number: left as typed
        {"", "", ""},
    };
    Config();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Config().WidthEdited(c.Typed);
        Config().HeightEdited("304");
        Config().InchesClicked(true);
        EXPECT_EQ(view.WidthCaption, "Tablet Width (in)");
        EXPECT_EQ(view.HeightCaption, "Tablet Height (in)");
        EXPECT_EQ(view.Width, c.InInches);
        EXPECT_EQ(view.Height, "11.97");
        // Also puts the dialog back in millimetres, which the next case needs because its text is
        // typed as millimetres.
        Config().InchesClicked(false);
        EXPECT_EQ(view.WidthCaption, "Tablet Width (mm)");
        EXPECT_EQ(view.HeightCaption, "Tablet Height (mm)");
        EXPECT_EQ(view.Width, c.BackInMm);
        EXPECT_EQ(view.Height, "304");
    }
}

TEST_F(TabletConfigTest, OkStoresTheSizeInWholeMillimetresWhileInchesAreShown) {
    Config().WidthEdited("10");
    Config().HeightEdited("300");
    Config().InchesClicked(true);
    ASSERT_EQ(view.Width, "0.39");
    Config().Ok();
    // The box reads 0.39 in, or 9.906 mm, and is stored as 10. The height, 11.81 in, is 299.97 mm
    // and becomes 300. Both the settings and the running state get the rounded size.
    EXPECT_EQ(settings.TabletWidth, 10);
    EXPECT_EQ(state.TabletWidth, 10);
    EXPECT_EQ(settings.TabletHeight, 300); // 11.81 in
    EXPECT_EQ(state.TabletHeight, 300);
}

TEST_F(TabletConfigTest, OkReadsTheLeadingNumberOfTheSizeBoxes) {
    Config().WidthEdited("300mm");
    Config().HeightEdited("wide");
    Config().Ok();
    EXPECT_EQ(settings.TabletWidth, 300);
    // Text with no leading number counts as 0, and OK accepts a size of 0; the default height of
    // 304 is replaced.
    EXPECT_EQ(settings.TabletHeight, 0);
}

// A resolution or a size that nothing could be measured with is refused with a message; nothing of
// the form is written and the dialog stays open.
TEST_F(TabletConfigTest, OkRefusesAResolutionOrSizeThatCannotBeUsed) {
    struct Case {
        const char* Resolution;
        const char* Width;
        const char* Height;
        bool Inches;
        // Null where OK must accept the values.
        const char* Message;
    };
    const char* const resolution =
        "The tablet resolution must be a number greater than 0. Type the resolution of "
        "the tablet, in lines per inch or lines per mm.";
    const char* const width = "The tablet width must be at most 10 m (10000 mm or 393.7 in).";
    const char* const height = "The tablet height must be at most 10 m (10000 mm or 393.7 in).";
    // The limit is tested from both sides and in both units: 10000 mm passes and 10001 does not;
    // 393.7 in is 9999.98 mm and passes, while 394 in is 10007.6 mm. As resolutions, 1e400 is too
    // large for a double and 1e-320 is below its smallest normal value.
    const Case cases[] = {
        {"0", "457", "304", false, resolution},     {"", "457", "304", false, resolution},
        {"-100", "457", "304", false, resolution},  {"abc", "457", "304", false, resolution},
        {"1e400", "457", "304", false, resolution}, {"1e-320", "457", "304", false, resolution},
        {"100", "10001", "304", false, width},
        {"100", "1e308", "304", false, width},      {"100", "-1", "304", false, width},
        {"100", "457", "20000", false, height},     {"100", "394", "12", true, width},
        {"100", "457", "1e400", false, nullptr},    {"100", "10000", "10000", false, nullptr},
        {"100", "393.7", "393.7", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Resolution) + " " + c.Width + " " + c.Height);
        // Goes back to the default record before the new dialog loads it, so the values expected
        // after a refusal are the defaults: 100, 457 and 304.
        settings = SettingsRecord{};
        settings.Emulation = "Format1";
        config.reset();
        recomputes = 0;
        dialogs.Log.clear();
        Config().ResolutionEdited(c.Resolution);
        Config().OptionClicked(GroupPort, 1);
        // The unit is chosen before the sizes are typed; clicking it afterwards would convert the
        // typed text, and "394" would no longer mean 394 inches.
        Config().InchesClicked(c.Inches);
        Config().WidthEdited(c.Width);
        Config().HeightEdited(c.Height);
        port.SetPortOpen(false);
        if (c.Message == nullptr) {
            EXPECT_TRUE(Config().Ok());
            EXPECT_TRUE(dialogs.Messages().empty());
            EXPECT_EQ(recomputes, 1);
            continue;
        }
        EXPECT_FALSE(Config().Ok());
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages().front(), c.Message);
        EXPECT_EQ(settings.Resolution, "100");
        EXPECT_EQ(settings.TabletWidth, 457);
        EXPECT_EQ(settings.TabletHeight, 304);
        // 100 lines per inch are about 3.937 per mm. The state is not rebuilt between cases, so a
        // refused resolution that leaked into it would show here.
        EXPECT_DOUBLE_EQ(state.Resolution, 100 / 25.4);
        EXPECT_EQ(recomputes, 0);
        // A clicked option is written at once, as ever; OK's own writing did not happen.
        EXPECT_EQ(settings.ComPort, "2");
    }
}

// PerMm is the expected state value in lines per mm, whichever unit was typed. "1000 lpi" shows
// that the number is read from the start of the text while the setting keeps the text whole.
struct ResolutionCase {
    const char* Text;
    bool Lpi;
    const char* Flag;
    double PerMm;
};

TEST_F(TabletConfigTest, OkWritesTheResolutionThenRecomputesMetresPerCount) {
    const ResolutionCase cases[] = {
        {"100", true, "LPI", 100 / 25.4},
        {"20", false, "LPMM", 20},
        {"1000 lpi", true, "LPI", 1000 / 25.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        config.reset();
        recomputes = 0;
        Config().ResolutionEdited(c.Text);
        Config().ResolutionUnitClicked(c.Lpi);
        Config().Ok();
        EXPECT_EQ(settings.Resolution, c.Text);
        EXPECT_EQ(settings.LpiOrLpmm, c.Flag);
        EXPECT_DOUBLE_EQ(state.Resolution, c.PerMm);
        EXPECT_EQ(recomputes, 1);
        EXPECT_DOUBLE_EQ(resolutionAtRecompute, c.PerMm); // recomputed from the new resolution
    }
}

TEST_F(TabletConfigTest, OkClosesAnOpenPortAndStopsRunning) {
    Config().SetupEdited("XY");
    // Opened directly, with no test running, so it is OK itself that has to close the port and not
    // the ending of a test.
    port.SetPortOpen(true);
    state.Running = true;
    Config().Ok();
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(state.Running);
    EXPECT_EQ(settings.SetupString, "XY");
}

// Clicked options reach the settings at once, so Cancel has nothing to undo for them; the
// resolution and size live in the form until OK and are dropped. Cancel also closes the port, as
// OK does.
TEST_F(TabletConfigTest, CancelKeepsTheClickedOptionsButNotTheTypedValues) {
    settings.Resolution = "100";
    Config().OptionClicked(GroupPort, 1);
    Config().ResolutionEdited("50");
    Config().WidthEdited("100");
    port.SetPortOpen(true);
    Config().Cancel();
    EXPECT_EQ(settings.ComPort, "2");
    EXPECT_EQ(settings.Resolution, "100");
    EXPECT_EQ(settings.TabletWidth, 457);
    EXPECT_EQ(recomputes, 0);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(state.Running);
}

struct ReadingCase {
    bool Inches;
    const char* Caption;
    const char* X; // 100 counts at 100 lines per inch: 25.4 mm
    const char* Y; // 200 counts
};

// An inch is 25.4 mm exactly: 15240 counts at one line per mm are 600 inches.
TEST_F(TabletConfigTest, TestShowsWholeInches) {
    Config().ResolutionEdited("1");
    Config().ResolutionUnitClicked(false);
    Config().InchesClicked(true);
    StartTest();
    // One count is 1 mm here, so 15240 / 25.4 is exactly 600 and 16000 / 25.4 = 629.92 shows as
    // 629.9. A slightly wrong inch factor would show in the first figure at this size.
    port.Receive(Format1Burst(1, 15240, 16000));
    EXPECT_EQ(view.Texts["TxtX"], "600.0");
    EXPECT_EQ(view.Texts["TxtY"], "629.9");
}

TEST_F(TabletConfigTest, TestShowsTheReadingInCentimetresOrInches) {
    const ReadingCase cases[] = {
        {false, "Results (Cm)", "2.5", "5.1"},
        {true, "Results (Inches)", "1.0", "2.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        config.reset();
        Config().ResolutionEdited("100");
        Config().ResolutionUnitClicked(true);
        Config().InchesClicked(c.Inches);
        StartTest();
        EXPECT_TRUE(view.PanelVisible);
        EXPECT_EQ(view.PanelCaption, c.Caption);
        EXPECT_EQ(view.TestCaption, "End Test");
        EXPECT_FALSE(view.Editing);
        EXPECT_DOUBLE_EQ(state.Resolution, 100 / 25.4); // written by the test at once

        // At 100 lines per inch, 100 counts are 2.54 cm, shown as 2.5, and 200 counts are 5.08 cm,
        // shown as 5.1.
        port.Receive(Format1Burst(1, 100, 200));
        EXPECT_EQ(view.Texts["TxtX"], c.X);
        EXPECT_EQ(view.Texts["TxtY"], c.Y);
        EXPECT_EQ(view.Texts["TxtButton"], "1 ");
        EXPECT_TRUE(reader.HasPendingRequest()); // the loop goes on with the next read

        // A report at the origin with no button is still displayed, although it does not count as
        // a sign of life for the time-out.
        port.Receive(Format1Burst(0, 0, 0));
        EXPECT_EQ(view.Texts["TxtX"], "0.0");
        EXPECT_EQ(view.Texts["TxtButton"], "0 ");

        Config().TestClicked();
        EXPECT_FALSE(Config().Testing());
        EXPECT_FALSE(port.PortOpen());
        EXPECT_FALSE(state.Running);
        EXPECT_FALSE(view.PanelVisible);
        EXPECT_EQ(view.TestCaption, "Test");
        EXPECT_TRUE(view.Editing);
    }
}

TEST_F(TabletConfigTest, TestOpensWithTheTickedOptionsAndSendsTheSetupString) {
    Config().OptionClicked(GroupBaud, 0);
    Config().OptionClicked(GroupParity, 2);
    Config().OptionClicked(GroupPort, 1);
    Config().SetupEdited("Q");
    StartTest();
    // Baud rate, parity, data bits and stop bits in that order; the last two were not clicked and
    // come from the default settings.
    EXPECT_EQ(port.Settings(), "1200,N,8,1");
    EXPECT_EQ(port.CommPort(), 2);
    // One start of the test sends the setup string twice, so a single Q arrives as two.
    EXPECT_EQ(port.Sent, "QQ");
    EXPECT_EQ(model.Text("TxtStatus"), "Inactive"); // the test shows no link steps in the main window
}

TEST_F(TabletConfigTest, TestRefusedForThePointingDevice) {
    settings.Emulation = "Format7";
    Config().TestClicked();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0],
              "This test process is not applicable when using Format 7 (Windows pointing device).");
    EXPECT_FALSE(Config().Testing());
    EXPECT_FALSE(state.Running);
    // The count also rules out a port that was opened and closed again, which PortOpen() alone
    // would miss.
    EXPECT_EQ(port.OpenCount, 0);
    EXPECT_EQ(view.TestCaption, "Test");
    EXPECT_TRUE(view.Editing);
    EXPECT_EQ(state.MeasureStatus, "Inactive");
}

TEST_F(TabletConfigTest, TestRefusedWithoutAResolution) {
    const double before = state.Resolution;
    Config().ResolutionEdited("lines");
    Config().TestClicked();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_FALSE(Config().Testing());
    EXPECT_EQ(port.OpenCount, 0);
    // A test normally writes the resolution to the state as it starts; a refused one must leave
    // the earlier value for measuring.
    EXPECT_EQ(state.Resolution, before);
}

TEST_F(TabletConfigTest, SilentTabletGivesTheMessageOnceAndClosesThePort) {
    StartTest();
    // Just past the fifteen seconds allowed without a usable report.
    clock.Advance(16);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], NoComms);
    EXPECT_FALSE(port.PortOpen());
    // The dialog stays in test mode; reads on the closed port end on their deadline, one at a time.
    EXPECT_TRUE(Config().Testing());
    EXPECT_EQ(view.TestCaption, "End Test");
    // Long enough for the limit to run out four more times, so a repeated message would be caught.
    clock.Advance(60);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(reader.HasPendingRequest());
    // Each new read must replace the last one's deadline; more than one timer would mean that
    // reads pile up on the closed port.
    EXPECT_LE(clock.PendingTimers(), 1u);

    Config().TestClicked();
    EXPECT_FALSE(Config().Testing());
    EXPECT_FALSE(reader.HasPendingRequest());
    EXPECT_EQ(clock.PendingTimers(), 0u);
    EXPECT_EQ(state.MeasureStatus, "Testing"); // stays until the next Start
}

TEST_F(TabletConfigTest, AReportAwayFromTheOriginRestartsTheFifteenSeconds) {
    StartTest();
    clock.Advance(10);
    port.Receive(Format1Burst(0, 0, 0)); // x + y = 0: no sign of a working tablet
    // 15.5 seconds since the start and 5.5 since the report: the message proves that the origin
    // report did not restart the limit.
    clock.Advance(5.5);
    ASSERT_EQ(dialogs.Messages().size(), 1u);

    // The dialog is still in test mode after the time-out, so without a new one the click in
    // StartTest would end the test instead of starting it.
    config.reset();
    dialogs.Log.clear();
    StartTest();
    clock.Advance(10);
    port.Receive(Format1Burst(0, 5, 0));
    // 24 seconds after the start but 14 after the report at x = 5, so the limit now runs out at
    // 25; the next two seconds cross it.
    clock.Advance(14);
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(port.PortOpen());
    clock.Advance(2);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], NoComms);
}

TEST_F(TabletConfigTest, LineEventDuringTheTestShowsInTheTestPanelOnly) {
    StartTest();
    // Taken after the start, so the comparison covers just what the line event does to the main
    // window.
    const std::string status = model.Text("TxtStatus");
    const Rgb light = model.Colour("Light1");
    port.RaiseEvent(comm_event::ParityError);
    EXPECT_EQ(view.Texts["StatusMsg"], "Parity error");
    EXPECT_EQ(model.Text("TxtStatus"), status);
    EXPECT_EQ(model.Colour("Light1"), light);

    port.Receive(Format1Burst(0, 10, 10));
    EXPECT_EQ(view.Texts["StatusMsg"], "Parity error"); // only a press clears it
    port.Receive(Format1Burst(2, 10, 10));
    EXPECT_EQ(view.Texts["StatusMsg"], "");
}

TEST_F(TabletConfigTest, EndTestDuringAReadDropsIt) {
    StartTest();
    Config().TestClicked();
    view.Texts.clear();
    // Reopened by hand so that the bytes can arrive; a read left over from the ended test would
    // take them and write to the view.
    port.SetPortOpen(true);
    port.Receive(Format1Burst(1, 10, 10));
    // Twice the time limit, so a timer left running would have given its message by now.
    clock.Advance(30);
    EXPECT_TRUE(view.Texts.empty());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TabletConfigTest, FailedOpeningWaitsForEndTest) {
    port.FailNextOpenWith = serial_error::DeviceUnavailable;
    Config().TestClicked();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // The platform's reason goes beneath the fixed text, as the details.
    EXPECT_EQ(dialogs.Messages()[0], "Comm 1 is not available! Have you specified the correct serial port?");
    EXPECT_EQ(dialogs.Log[0].Details, "Fake open failure");
    // A port that fails to open leaves the dialog in test mode until a second click, unlike a port
    // that was already open, where the test ends at once.
    EXPECT_TRUE(Config().Testing());
    EXPECT_EQ(view.TestCaption, "End Test");
    clock.Advance(20);
    EXPECT_EQ(dialogs.Messages().size(), 1u); // nothing is read, so no time-out either

    Config().TestClicked();
    EXPECT_FALSE(Config().Testing());
    EXPECT_EQ(view.TestCaption, "Test");
    EXPECT_FALSE(state.Running);
}

TEST_F(TabletConfigTest, PortAlreadyOpenEndsTheTest) {
    port.SetPortOpen(true);
    Config().TestClicked();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], "Comm Port #1 Is already open! You may have a hardware conflict!");
    EXPECT_FALSE(state.Running);
    EXPECT_FALSE(Config().Testing());
    EXPECT_EQ(view.TestCaption, "Test");
    EXPECT_TRUE(view.Editing);
}

TEST_F(TabletConfigTest, ClosingTheDialogEndsARunningTest) {
    StartTest();
    Config().Closing();
    EXPECT_FALSE(Config().Testing());
    EXPECT_FALSE(state.Running);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(reader.HasPendingRequest());

    // Destroyed mid-test (the dialog went away without Closing): nothing is left behind.
    StartTest();
    // Destruction alone must end the test: stop running, close the port and cancel the timers,
    // since those objects outlive the dialog.
    config.reset();
    EXPECT_FALSE(state.Running);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(clock.PendingTimers(), 0u);
    port.SetPortOpen(true);
    port.RaiseEvent(comm_event::Break); // no sink left pointing at the gone dialog
}

} // namespace
} // namespace kestrava
