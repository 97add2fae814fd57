/*
 * Keeps the state of the tablet configuration dialog and runs its live test. Load fills the form
 * from the settings; option clicks and setup edits reach the settings at once, while resolution
 * and size wait in the form for Ok, which checks them before it writes. The test is a loop of
 * callbacks: StartTest opens the port, Primed starts the loop, and Pass asks for a point whose
 * arrival in OnPoint calls Pass again. A one-shot timer watches for silence beside it. The
 * callbacks return early once testing_ is false, and EndTest takes the test down.
 */
#include "digitiser/TabletConfig.h"

#include "digitiser/Formats.h"
#include "digitiser/TabletLimits.h"
#include "platform/Numbers.h"

#include <cmath>
#include <utility>

namespace kestrava {

namespace {

constexpr double MmPerInch = 25.4;
// The same inches factor as the Inches unit, so the test reads as a measurement would.
constexpr double InchesPerMetre = 1 / 0.0254;
constexpr double CentimetresPerMetre = 100;

const char* const Format7Refusal =
    "This test process is not applicable when using Format 7 (Windows pointing device).";
const char* const NoCommsMessage = "No Communications with tablet. Press 'End Test'";
const char* const BadResolutionMessage = "The tablet resolution must be a number greater than 0. Type the "
                                         "resolution of the tablet, in lines per inch "
                                         "or lines per mm.";
const char* const BadWidthMessage = "The tablet width must be at most 10 m (10000 mm or 393.7 in).";
const char* const BadHeightMessage = "The tablet height must be at most 10 m (10000 mm or 393.7 in).";
const char* const NoResolutionMessage =
    "The tablet resolution must be greater than 0 for the test. Type the resolution of the tablet first.";

std::vector<ConfigOption> FormatOptions() {
    std::vector<ConfigOption> options;
    for (const auto& f : Formats)
        options.push_back({"OptFormat" + std::to_string(f.Number), f.Caption, f.Emulation});
    return options;
}

// 508 lines per inch give 508 / 25.4 = 20 lines per mm.
double ResolutionPerMm(const std::string& text, bool lpi) {
    const double value = numbers::Read(text);
    return lpi ? value / MmPerInch : value;
}

// Rounds to whole millimetres, so 12 in (304.8 mm) becomes 305.
double InchesToMm(const std::string& text) { return std::round(numbers::Read(text) * MmPerInch); }

std::string WidthCaption(bool inches) { return inches ? "Tablet Width (in)" : "Tablet Width (mm)"; }
std::string HeightCaption(bool inches) { return inches ? "Tablet Height (in)" : "Tablet Height (mm)"; }

// A box that does not hold a number is left as typed; OK reads it as 0.
std::string ConvertSize(const std::string& text, bool toInches) {
    if (!numbers::IsNumber(text)) return text;
    // Two decimals are enough for a whole number of millimetres to survive the trip: 305 mm shows
    // as about 12.01 in, and 12.01 * 25.4 = 305.05 rounds back to 305.
    if (toInches) return numbers::UpToTwoDecimals(numbers::Read(text) / MmPerInch);
    return numbers::General(InchesToMm(text));
}

} // namespace

// Built once, on the first call. The rows must stay in the order of ConfigGroupId, and a Value
// must equal the stored setting text exactly, because Load compares them as strings.
const std::array<ConfigGroup, ConfigGroupCount>& ConfigGroups() {
    static const std::array<ConfigGroup, ConfigGroupCount> groups{{
        {"Frame1", "Tablet Mode or Emulation", &SettingsRecord::Emulation, FormatOptions()},
        {"Frame2", "Serial Port", &SettingsRecord::ComPort, {{"OptCom1", "Com1", "1"}, {"OptCom2", "Com2", "2"}}},
        {"Frame3",
         "Baud Rate",
         &SettingsRecord::BaudRate,
         {{"Opt1200", "1200", "1200"}, {"Opt4800", "4800", "4800"}, {"Opt9600", "9600", "9600"}}},
        {"Frame4",
         "Parity",
         &SettingsRecord::Parity,
         {{"OptParityOdd", "Odd", "O"}, {"OptParityEven", "Even", "E"}, {"OptParityNone", "None", "N"}}},
        {"Frame6",
         "Flow Control",
         &SettingsRecord::Handshaking,
         {{"OptNoHS", "None", "0"}, {"OptRTSCTS", "RTS/CTS", "2"}, {"OptXonXoff", "XON/XOFF", "1"}}},
        {"Frame7", "Data Bits", &SettingsRecord::DataBits, {{"OptData7", "7", "7"}, {"OptData8", "8", "8"}}},
        {"Frame8", "Stop Bits", &SettingsRecord::StopBits, {{"OptStop1", "1", "1"}, {"OptStop2", "2", "2"}}},
    }};
    return groups;
}

// The services are mostly references, and the destructor can still use the link, reader and
// timers, so those must outlive this object.
TabletConfig::TabletConfig(TabletConfigServices services, TabletConfigView& view)
    : s_(std::move(services)), view_(view) {}

// The view may be going away with us: end a running test without showing it.
TabletConfig::~TabletConfig() {
    if (testing_) EndTest(false);
}

void TabletConfig::Load() {
    const auto& groups = ConfigGroups();
    for (int g = 0; g < ConfigGroupCount; ++g) {
        const std::string& value = s_.Settings.*groups[g].Setting;
        // A stored text that matches no option leaves the group at -1; Ok then skips the group and
        // the setting keeps its text.
        form_.Ticked[g] = -1;
        for (int i = 0; i < static_cast<int>(groups[g].Options.size()); ++i)
            if (groups[g].Options[i].Value == value) form_.Ticked[g] = i;
    }
    form_.Resolution = s_.Settings.Resolution;
    form_.Lpi = s_.Settings.LpiOrLpmm == "LPI";
    form_.Height = numbers::General(s_.Settings.TabletHeight);
    form_.Width = numbers::General(s_.Settings.TabletWidth);
    form_.Setup = s_.Settings.SetupString;
    // The settings hold millimetres, so the form starts in them too.
    form_.Inches = false;
    view_.ShowForm(form_);
}

void TabletConfig::OptionClicked(int group, int option) {
    if (group < 0 || group >= ConfigGroupCount) return;
    const ConfigGroup& g = ConfigGroups()[group];
    if (option < 0 || option >= static_cast<int>(g.Options.size())) return;
    form_.Ticked[group] = option;
    // Written without waiting for Ok, so a test started next already sees the new choice.
    s_.Settings.*g.Setting = g.Options[option].Value;
}

void TabletConfig::SetupEdited(const std::string& text) {
    form_.Setup = text;
    s_.Settings.SetupString = text;
}

void TabletConfig::InchesClicked(bool ticked) {
    // Converting twice would spoil the sizes: 305 mm becomes 12.01, and a second pass would make
    // that 0.47.
    if (ticked == form_.Inches) return;
    form_.Inches = ticked;
    form_.Width = ConvertSize(form_.Width, ticked);
    form_.Height = ConvertSize(form_.Height, ticked);
    view_.ShowSize(WidthCaption(ticked), form_.Width, HeightCaption(ticked), form_.Height);
}

bool TabletConfig::Ok() {
    const double resolution = ResolutionPerMm(form_.Resolution, form_.Lpi);
    const double height = form_.Inches ? InchesToMm(form_.Height) : numbers::Read(form_.Height);
    const double width = form_.Inches ? InchesToMm(form_.Width) : numbers::Read(form_.Width);
    // Refused before anything changes, and the dialog stays open for another value.
    if (const char* refusal = !UsableResolution(resolution) ? BadResolutionMessage
                              : !UsableTabletSize(width)    ? BadWidthMessage
                              : !UsableTabletSize(height)   ? BadHeightMessage
                                                            : nullptr) {
        s_.Dialogs.Message(refusal, "Kestrava", MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // The test ends first, while its own port and reader ownership are still in place.
    if (testing_) EndTest();
    if (s_.Settings.Emulation != "Format7") s_.Link.CloseIfOpen();
    s_.Digitiser.Running = false;

    for (int g = 0; g < ConfigGroupCount; ++g)
        if (form_.Ticked[g] >= 0) OptionClicked(g, form_.Ticked[g]);

    // The settings keep the resolution as typed, with its unit beside it; the digitiser state gets
    // lines per mm.
    s_.Settings.Resolution = form_.Resolution;
    s_.Settings.LpiOrLpmm = form_.Lpi ? "LPI" : "LPMM";
    s_.Digitiser.Resolution = resolution;

    // Stored in millimetres, whichever unit the boxes show.
    s_.Settings.TabletHeight = s_.Digitiser.TabletHeight = height;
    s_.Settings.TabletWidth = s_.Digitiser.TabletWidth = width;

    s_.Settings.SetupString = form_.Setup;
    // Comes after the new resolution is in the digitiser state, which the calculation depends on.
    if (s_.RecomputeMetresPerCount) s_.RecomputeMetresPerCount();
    return true;
}

void TabletConfig::Cancel() {
    if (testing_) EndTest();
    s_.Link.CloseIfOpen();
    s_.Digitiser.Running = false;
}

void TabletConfig::Closing() {
    if (testing_) EndTest();
}

void TabletConfig::TestClicked() {
    // A test whose opening failed also waits in its test state for End Test.
    if (testing_)
        EndTest();
    else
        StartTest();
}

void TabletConfig::StartTest() {
    if (s_.Settings.Emulation == "Format7") {
        s_.Dialogs.Message(Format7Refusal);
        return;
    }
    // The check that follows is written as a negated "greater than", so NaN is refused along with
    // zero and negative values.
    const double resolution = ResolutionPerMm(form_.Resolution, form_.Lpi);
    // Without a resolution no count can be shown as a length.
    if (!(resolution > 0)) {
        s_.Dialogs.Message(NoResolutionMessage, "Kestrava", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }

    testing_ = true;
    noCommsShown_ = false;
    view_.SetTestText("StatusMsg", "");
    view_.SetTestButtonCaption("End Test");
    view_.SetEditingEnabled(false);

    t0_ = s_.Clock.NowSeconds();
    s_.Digitiser.Resolution = resolution;
    // Metres per count: 20 lines per mm give 1 / 1000 / 20 = 0.00005 m, or 0.005 cm, so 2000
    // counts show as 10.0 cm.
    const double perCount = 1 / 1000.0 / resolution;
    factor_ = form_.Inches ? perCount * InchesPerMetre : perCount * CentimetresPerMetre;
    view_.ShowTestPanel(true, form_.Inches ? "Results (Inches)" : "Results (Cm)");

    // Must be set before the port is opened: the already-open refusal clears it, and that is how
    // Primed tells this failure from the others.
    s_.Digitiser.Running = true;
    owner_ = s_.Reader.PushOwner();
    s_.Link.SetTestStatusSink([this](const std::string& text) { view_.SetTestText("StatusMsg", text); });
    s_.Link.OpenAndPrime(false, [this](bool ok) { Primed(ok); });
}

void TabletConfig::Primed(bool ok) {
    if (!testing_) return;
    if (!ok) {
        // The port was already open: the test is over. Other failures leave the test state in place
        // until End Test, with nothing read.
        if (!s_.Digitiser.Running) EndTest();
        return;
    }
    // From here on the link sends its event texts to the test panel.
    s_.Digitiser.MeasureStatus = "Testing";
    // t0_ dates from StartTest, so the time spent opening the port counts towards the limit.
    ArmWatchdog();
    Pass();
}

// One turn of the loop. It asks for a single point and returns; the loop goes on only when OnPoint
// calls back here.
void TabletConfig::Pass() {
    if (!testing_) return;
    if (!s_.Digitiser.Running) {
        // The loop is over; the port does not stay open behind it.
        s_.Link.CloseIfOpen();
        return;
    }
    if (s_.Clock.NowSeconds() - t0_ > NoCommsSeconds) NoCommunications();
    // Looked at again because the state may have changed while the message was showing.
    if (!testing_ || !s_.Digitiser.Running) return;
    s_.Reader.Read(ReadMode::Testing, [this](DigitiserPoint p) { OnPoint(p); });
}

void TabletConfig::OnPoint(DigitiserPoint p) {
    if (!testing_) return;
    view_.SetTestText("TxtX", numbers::Fixed1(p.X * factor_));
    view_.SetTestText("TxtY", numbers::Fixed1(p.Y * factor_));
    view_.SetTestText("TxtButton", std::to_string(p.B) + " ");
    // Only a position above zero counts as a sign of life; a point at 0, 0 lets the silence run
    // on.
    if (p.X + p.Y > 0) t0_ = s_.Clock.NowSeconds();
    if (p.B > 0) view_.SetTestText("StatusMsg", "");
    Pass();
}

// The reads end every 5 seconds when the tablet is silent; this timer makes the 15-second limit
// show on time rather than at the next read after it.
void TabletConfig::ArmWatchdog() {
    const double left = t0_ + NoCommsSeconds - s_.Clock.NowSeconds();
    // The extra millisecond puts the timer past the limit, since OnWatchdog tests for strictly
    // more than 15 seconds. With 3 seconds gone, 12 are left and the timer gets 12001 ms. A limit
    // already passed gives 1 ms.
    const int ms = left > 0 ? static_cast<int>(std::ceil(left * 1000)) + 1 : 1;
    watchdog_ = s_.Timers.StartOneShot(ms, [this] { OnWatchdog(); });
}

void TabletConfig::OnWatchdog() {
    // This timer has fired, so EndTest must not find its id and cancel it.
    watchdog_ = 0;
    if (!testing_ || noCommsShown_) return;
    // Points move t0_ without touching the timer. If the last one came at 10 seconds, the timer
    // fires at 15, finds 5 seconds of silence and is set again for about 10 more.
    if (s_.Clock.NowSeconds() - t0_ > NoCommsSeconds)
        NoCommunications();
    else
        ArmWatchdog();
}

void TabletConfig::NoCommunications() {
    if (noCommsShown_) return;
    // Once per test: the port is closed after it, so nothing can reset the time again.
    noCommsShown_ = true;
    // The flag is already set, so a timer or a read that comes in while the message is up cannot
    // show a second one. testing_ stays true until the user ends the test.
    s_.Dialogs.Message(NoCommsMessage);
    s_.Link.CloseIfOpen();
}

// Clears testing_ first, so that a callback arriving during the steps below returns at its guard.
// Zero ids mark a timer or an ownership that is not held, so a test that never got past opening
// can be ended the same way.
void TabletConfig::EndTest(bool showIt) {
    testing_ = false;
    s_.Digitiser.Running = false;
    if (watchdog_ != 0) s_.Timers.Cancel(watchdog_);
    watchdog_ = 0;
    // Before the close, which would otherwise end the pending wait by calling back with false.
    s_.Link.CancelPending();
    s_.Link.CloseIfOpen();
    // The sink captures this object and must not outlive it.
    s_.Link.SetTestStatusSink(nullptr);
    if (owner_ != 0) s_.Reader.PopOwner(owner_);
    owner_ = 0;
    if (!showIt) return;
    view_.SetTestButtonCaption("Test");
    view_.SetEditingEnabled(true);
    view_.ShowTestPanel(false, "");
}

} // namespace kestrava
