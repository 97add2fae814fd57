/*
 * Clicks and types through the tablet configuration dialog and checks what reaches the session's
 * settings, the calibration, the profile and the port. Most tests run on a fake port and a fake
 * clock: the profile is filled first, Open() loads a session and shows the dialog over it, and the
 * widgets are then found by object name. Options and the setup string reach the settings at once,
 * while resolution and tablet size wait for OK. Pressing Test opens the port and freezes the form
 * until the test ends. The last fixture repeats the live test over a pseudo-terminal.
 */
#include "shell/tablet/TabletConfigDialog.h"

#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/qt/serial/QtSerialPort.h"
#include "platform_qt/PtyPair.h"
#include "support/DecimalCommaLocale.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kestrava::testing {
namespace {

const char* const NoComms = "No Communications with tablet. Press 'End Test'";

// A Format 1 report with button `b` at (x, y), repeated into a burst of 20 bytes.
std::string Format1Burst(int b, int x, int y) {
    // Only the first byte has its high bit set; each coordinate is split into two 7-bit halves,
    // low half first, so it must lie in 0 to 16383. Button 1 at (100, 200) gives 0x81, 100, 0, 72,
    // 1, since 200 is 1 * 128 + 72. The braces build the string from single characters, so a zero
    // byte does not end it.
    const std::string report{static_cast<char>(0x80 | b), static_cast<char>(x % 128), static_cast<char>(x / 128),
                             static_cast<char>(y % 128), static_cast<char>(y / 128)};
    return report + report + report + report;
}

// A loaded session on fakes and the real dialog over it. Settings go into `profile` before Open().
class TabletConfigDialogTest : public ::testing::Test, protected SessionFakes {
protected:
    // Base values for the tests. A test that needs others sets them again before Open(), as the
    // profile is read there.
    TabletConfigDialogTest() : app(test::ShellTestApp()) {
        profile.Set("Emulation", "Format1");
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        profile.Set("Scale", "100");
    }

    TabletConfigDialog& Open() {
        // One session at a time: a session going away detaches the port from whoever listens to it.
        dialog.reset();
        // Assigning the new session alone would not do: it would be built while the old one still
        // lived, and the old one's end would then detach the port from the new one.
        session.reset();
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        dialog = std::make_unique<TabletConfigDialog>(*session, help);
        dialog->show();
        dialog->activateWindow();
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    template <typename W = QWidget>
    W* Find(const char* name) {
        W* w = dialog->findChild<W*>(QString::fromUtf8(name));
        // Reports a missing widget by its name, and null still goes back to the caller. With the
        // default W a widget of any kind matches.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool Ticked(const char* name) { return Find<QRadioButton>(name)->isChecked(); }
    std::string Text(const char* name) { return Find<QLineEdit>(name)->text().toStdString(); }
    std::string Caption(const char* name) {
        if (auto* l = dialog->findChild<QLabel*>(QString::fromUtf8(name))) return l->text().toStdString();
        if (auto* g = dialog->findChild<QGroupBox*>(QString::fromUtf8(name))) return g->title().toStdString();
        // Labels and group boxes are tried quietly first, so only a name that fits none of the
        // three kinds is reported as missing.
        return Find<QAbstractButton>(name)->text().toStdString();
    }
    // A click on the middle of the caption: a stretched option takes clicks on its caption only.
    void Click(const char* name) {
        QAbstractButton* b = Find<QAbstractButton>(name);
        // The smaller of real and preferred width is halved. An option stretched to 400 pixels
        // with a preferred width of 120 is clicked at x = 60, while its plain middle, x = 200,
        // would miss the caption.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(b->width(), b->sizeHint().width()) / 2, b->height() / 2));
    }
    void Type(const char* name, const char* text) {
        QLineEdit* box = Find<QLineEdit>(name);
        // The first typed character replaces the whole selection. An empty text sends no key and
        // so leaves the box as it was.
        box->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }
    // A failed ASSERT in here leaves only this helper; the calling test runs on.
    void StartTest() {
        Click("CmdTest");
        ASSERT_TRUE(dialog->Testing());
        ASSERT_TRUE(port.PortOpen());
    }

    QApplication& app;
    // The port, the surface and the help are declared before the session and the dialog, so they
    // are destroyed after both of their users.
    FakeSerialPort port;
    RecordingSurface surface;
    FakeHelp help;
    std::unique_ptr<Session> session;
    std::unique_ptr<TabletConfigDialog> dialog;
};

TEST_F(TabletConfigDialogTest, ShowsEveryFrameAndOptionInOrder) {
    Open();
    EXPECT_EQ(dialog->objectName().toStdString(), "DlgCfg");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Digitiser Tablet Configuration");
    struct Frame {
        const char* Name;
        const char* Caption;
        std::vector<std::pair<const char*, const char*>> Options; // top to bottom
    };
    // The table fixes the order of options within a frame; the order of the frames themselves is
    // not compared.
    const Frame frames[] = {
        {"Frame1",
         "Tablet Mode or Emulation",
         {{"OptFormat1", "Format 1 (Summagraphics MM)"},
          {"OptFormat2", "Format 2 (Microgrid, Summasketch, UIOF, Graphtec format 2)"},
          {"OptFormat3", "Format 3 (Kurta format 3)"},
          {"OptFormat4", "Format 4 (Bit Pad, Calcomp format3, Kurta format 1, Graphtec format1)"},
          {"OptFormat5", "Format 5 (Kurta format 2, Calcomp format 5, HDG 1111, GTCO DP5)"},
          {"OptFormat6", "Format 6 (Cherry IV)"},
          {"OptFormat7", "Format 7 (Windows pointing device)"}}},
        {"Frame2", "Serial Port", {{"OptCom1", "Com1"}, {"OptCom2", "Com2"}}},
        {"Frame3", "Baud Rate", {{"Opt1200", "1200"}, {"Opt4800", "4800"}, {"Opt9600", "9600"}}},
        {"Frame4", "Parity", {{"OptParityOdd", "Odd"}, {"OptParityEven", "Even"}, {"OptParityNone", "None"}}},
        {"Frame6", "Flow Control", {{"OptNoHS", "None"}, {"OptRTSCTS", "RTS/CTS"}, {"OptXonXoff", "XON/XOFF"}}},
        {"Frame7", "Data Bits", {{"OptData7", "7"}, {"OptData8", "8"}}},
        {"Frame8", "Stop Bits", {{"OptStop1", "1"}, {"OptStop2", "2"}}},
        {"Frame5", "Tablet Resolution", {{"OptResLPI", "Lines per inch"}, {"OptResLPMM", "Lines per mm"}}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.Name);
        auto* frame = Find<QGroupBox>(f.Name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->title().toStdString(), f.Caption);
        // Starts below zero so that a first option at y = 0 would pass. The y values can be
        // compared because the options share one parent, which is checked in the loop.
        int previousY = -1;
        for (const auto& [name, caption] : f.Options) {
            auto* option = Find<QRadioButton>(name);
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(option->parentWidget(), frame) << name;
            EXPECT_EQ(option->text().toStdString(), caption);
            EXPECT_GT(option->y(), previousY) << name << " is not below the option before it";
            previousY = option->y();
        }
    }
    // Beside each port, the device it opens.
    EXPECT_EQ(Caption("LblCom1Device"), "/dev/fake1");
    EXPECT_EQ(Caption("LblCom2Device"), "/dev/fake2");
    for (auto [button, caption] : {std::pair{"CmdOK", "OK"}, {"CmdCancel", "Cancel"}, {"CmdHelp", "Help"},
                                   {"CmdTest", "Test"}, {"Chk_inches", "Tablet size in inches"}})
        EXPECT_EQ(Caption(button), caption);
    // Each box is the buddy of its caption and carries it as its accessible name.
    for (auto [label, box, caption] : {std::tuple{"Label1", "TxtWidth", "Tablet Width (mm)"},
                                       {"Label2", "TxtHeight", "Tablet Height (mm)"},
                                       {"Label3", "TxtSetup", "Setup String"}, {"LblX", "TxtX", "X"},
                                       {"LblY", "TxtY", "Y"}, {"Label4", "TxtButton", "Button"},
                                       {"Label5", "StatusMsg", "Status"}}) {
        EXPECT_EQ(Find<QLabel>(label)->buddy(), Find<QLineEdit>(box)) << label;
        EXPECT_EQ(Find<QLineEdit>(box)->accessibleName().toStdString(), caption);
        EXPECT_EQ(Caption(label), caption);
    }
    // This says something only because the dialog itself is on screen: a child of a hidden window
    // counts as not visible anyway.
    EXPECT_FALSE(Find("FrameTest")->isVisible());
}

TEST_F(TabletConfigDialogTest, LoadTicksTheStoredSettings) {
    profile.Set("Emulation", "Format3");
    profile.Set("Com Port", "2");
    profile.Set("Baud Rate", "2400"); // no such option: the group stays unticked
    profile.Set("Parity", "E");
    // The stored number does not follow the order on the form: 2 is RTS/CTS, the second option,
    // and 1 is XON/XOFF, the third.
    profile.Set("Handshaking", "2");
    profile.Set("Data Bits", "7");
    profile.Set("Stop Bits", "2");
    profile.Set("Resolution", "40");
    profile.Set("LPI_or_LPMM", "LPMM");
    profile.Set("Tablet Width", "300.5");
    profile.Set("Tablet Height", "200");
    // Five characters: a backslash, 0, 2, 7 and M. The box must show the escape as it is stored,
    // not the byte it stands for.
    profile.Set("Setup String", "\\027M");
    Open();
    for (const char* on : {"OptFormat3", "OptCom2", "OptParityEven", "OptRTSCTS", "OptData7", "OptStop2", "OptResLPMM"})
        EXPECT_TRUE(Ticked(on)) << on;
    for (const char* off : {"OptFormat1", "OptCom1", "Opt1200", "Opt4800", "Opt9600", "OptParityOdd", "OptNoHS",
                            "OptXonXoff", "OptData8", "OptStop1", "OptResLPI"})
        EXPECT_FALSE(Ticked(off)) << off;
    EXPECT_EQ(Text("TxtResolution"), "40");
    EXPECT_EQ(Text("TxtWidth"), "300.5");
    EXPECT_EQ(Text("TxtHeight"), "200");
    EXPECT_EQ(Text("TxtSetup"), "\\027M");
    EXPECT_FALSE(Find<QCheckBox>("Chk_inches")->isChecked());
    // Filling the form wrote nothing.
    EXPECT_EQ(session->Settings().BaudRate, "2400");
}

TEST_F(TabletConfigDialogTest, OptionClicksAndTheSetupBoxWriteTheirSettingAtOnce) {
    Open();
    // A reference to the live record, so each change can be seen while the dialog is still open.
    SettingsRecord& s = session->Settings();
    struct Case {
        const char* Option;
        // A pointer to member, so that a row can name the field its option writes.
        std::string SettingsRecord::*Setting;
        const char* Value;
    };
    const Case cases[] = {
        {"OptFormat5", &SettingsRecord::Emulation, "Format5"}, {"OptCom2", &SettingsRecord::ComPort, "2"},
        {"Opt4800", &SettingsRecord::BaudRate, "4800"},       {"OptParityNone", &SettingsRecord::Parity, "N"},
        {"OptRTSCTS", &SettingsRecord::Handshaking, "2"},     {"OptXonXoff", &SettingsRecord::Handshaking, "1"},
        {"OptData7", &SettingsRecord::DataBits, "7"},         {"OptStop2", &SettingsRecord::StopBits, "2"},
    };
    for (const Case& c : cases) {
        Click(c.Option);
        EXPECT_TRUE(Ticked(c.Option));
        EXPECT_EQ(s.*c.Setting, c.Value) << c.Option;
    }
    // The arrow keys move the tick within a frame, and the setting follows.
    Find("OptCom2")->setFocus();
    // The tick is still on Com2 from the table above, so Up has an option to move from.
    QTest::keyClick(Find("OptCom2"), Qt::Key_Up);
    EXPECT_TRUE(Ticked("OptCom1"));
    EXPECT_EQ(s.ComPort, "1");

    Type("TxtSetup", "\\0");
    EXPECT_EQ(s.SetupString, "\\0");
    QTest::keyClick(Find("TxtSetup"), Qt::Key_Backspace);
    // Each keystroke is stored, even when it leaves half an escape such as this lone backslash.
    EXPECT_EQ(s.SetupString, "\\");
    // The resolution is kept as typed only by OK.
    Type("TxtResolution", "200");
    EXPECT_EQ(s.Resolution, "100");
}

TEST_F(TabletConfigDialogTest, InchesBoxConvertsTheSizeBoxesAndOkStoresMillimetres) {
    profile.Set("Tablet Width", "457");
    profile.Set("Tablet Height", "304");
    Open();
    Click("Chk_inches");
    // 457 / 25.4 is 17.992 and 304 / 25.4 is 11.969, each shown with two decimals.
    EXPECT_EQ(Text("TxtWidth"), "17.99");
    EXPECT_EQ(Text("TxtHeight"), "11.97");
    EXPECT_EQ(Caption("Label1"), "Tablet Width (in)");
    EXPECT_EQ(Caption("Label2"), "Tablet Height (in)");
    EXPECT_EQ(Find("TxtWidth")->accessibleName().toStdString(), "Tablet Width (in)");
    Click("Chk_inches");
    // The box must return to 457 although the shown 17.99 times 25.4 is only 456.946, so the
    // rounding on screen may not creep into the size.
    EXPECT_EQ(Text("TxtWidth"), "457");
    EXPECT_EQ(Caption("Label1"), "Tablet Width (mm)");

    Type("TxtWidth", "10");
    Click("Chk_inches");
    EXPECT_EQ(Text("TxtWidth"), "0.39");
    Click("CmdOK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK was pressed with inches showing. The 0.39 in the box would come to 9.906 mm, yet the 10
    // mm that was typed is what must be stored.
    EXPECT_EQ(session->Settings().TabletWidth, 10);
    EXPECT_EQ(session->Settings().TabletHeight, 304);
}

TEST_F(TabletConfigDialogTest, OkKeepsTheResolutionAsTypedAndRecomputesMetresPerCount) {
    Open();
    Type("TxtResolution", "20");
    Click("OptResLPMM");
    Click("CmdOK");
    EXPECT_EQ(session->Settings().Resolution, "20");
    EXPECT_EQ(session->Settings().LpiOrLpmm, "LPMM");
    // One mm on the tablet at the scale of 100 is 100 / 1000 = 0.1 m, and 20 lines per mm make
    // that 0.005 m per count.
    EXPECT_DOUBLE_EQ(session->Cal().MetresPerCount(), 100.0 / 1000 / 20);
}

// The window system's locale may write one half as "0,5"; the typed resolution is read with "."
// all the same.
TEST_F(TabletConfigDialogTest, TypedFractionsKeepTheirDecimalsInADecimalCommaLocale) {
    // Made before Open(), so that loading, typing, OK and the exit save all run under the comma
    // locale.
    DecimalCommaLocale comma;
    Open();
    Type("TxtResolution", "2.5");
    Click("OptResLPMM");
    Type("TxtWidth", "457.2");
    Click("CmdOK");
    // Expected is 0.04. A reader that stopped at the point would take 2 and give 0.05.
    EXPECT_DOUBLE_EQ(session->Cal().MetresPerCount(), 100.0 / 1000 / 2.5);
    EXPECT_EQ(session->Settings().TabletWidth, 457.2);
    session->Exit();
    EXPECT_EQ(profile.Read("MAIN", "Tablet Width"), "457.2");
}

TEST_F(TabletConfigDialogTest, OkWithAResolutionOfZeroSaysSoAndStaysOpen) {
    Open();
    // Kept for an exact comparison: a refused OK must leave the calibration as it was, not compute
    // it anew.
    const double metresPerCount = session->Cal().MetresPerCount();
    Type("TxtResolution", "0");
    Click("CmdOK");
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    // rfind with position 0 finds the text only at the very start, so this checks how the message
    // begins and leaves the rest of it open.
    EXPECT_EQ(dialogs.Messages().front().rfind("The tablet resolution must be a number greater than 0.", 0),
              0u);
    EXPECT_EQ(session->Settings().Resolution, "100");
    EXPECT_EQ(session->Cal().MetresPerCount(), metresPerCount);
    // The refusal must leave the dialog usable: a good value in the same box is then accepted.
    Type("TxtResolution", "200");
    Click("CmdOK");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(session->Settings().Resolution, "200");
}

TEST_F(TabletConfigDialogTest, CancelKeepsTheClickedPortAndTheExitSavesIt) {
    Open();
    const double metresPerCount = session->Cal().MetresPerCount();
    Click("OptCom2");
    Type("TxtResolution", "20");
    Type("TxtWidth", "99");
    Click("CmdCancel");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // The click on the port wrote its setting at once and Cancel does not take it back; the typed
    // resolution and width were waiting for OK and are dropped.
    EXPECT_EQ(session->Settings().ComPort, "2");
    EXPECT_EQ(session->Settings().Resolution, "100");
    EXPECT_EQ(session->Settings().TabletWidth, 457);
    EXPECT_EQ(session->Cal().MetresPerCount(), metresPerCount);
    session->Exit();
    EXPECT_EQ(profile.Read("MAIN", "Com Port"), "2");
}

// One row for each unit of the results panel. 100 counts are 1 inch or 2.54 cm, shown as 1.0 or
// 2.5; 200 counts are 2 inches or 5.08 cm, shown as 2.0 or 5.1.
struct ReadingCase {
    bool Inches;
    const char* Caption;
    const char* X; // 100 counts at 100 lines per inch: 25.4 mm
    const char* Y; // 200 counts
};

TEST_F(TabletConfigDialogTest, TestShowsTheReadingsInThePanel) {
    for (const ReadingCase& c : {ReadingCase{false, "Results (Cm)", "2.5", "5.1"},
                                 ReadingCase{true, "Results (Inches)", "1.0", "2.0"}}) {
        SCOPED_TRACE(c.Caption);
        Open();
        // Has to come before the test starts, as the box is frozen while it runs.
        if (c.Inches) Click("Chk_inches");
        StartTest();
        EXPECT_EQ(Caption("CmdTest"), "End Test");
        EXPECT_TRUE(Find("FrameTest")->isVisible());
        EXPECT_EQ(Caption("FrameTest"), c.Caption);
        for (const char* frozen : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Frame6", "Frame7", "Frame8",
                                   "TxtSetup", "TxtWidth", "TxtHeight", "Chk_inches", "CmdOK", "CmdCancel"})
            EXPECT_FALSE(Find(frozen)->isEnabled()) << frozen;
        // End Test must stay enabled: with OK and Cancel frozen it is the button that gives the
        // form back.
        EXPECT_TRUE(Find("CmdTest")->isEnabled());
        EXPECT_TRUE(Find("CmdHelp")->isEnabled());
        EXPECT_EQ(session->Digitiser().MeasureStatus, "Testing");

        // The error comes before the press so that the press has a status to clear.
        port.RaiseEvent(comm_event::ParityError);
        EXPECT_EQ(Text("StatusMsg"), "Parity error");
        port.Receive(Format1Burst(1, 100, 200));
        EXPECT_EQ(Text("TxtX"), c.X);
        EXPECT_EQ(Text("TxtY"), c.Y);
        // The trailing space is part of the text the panel shows.
        EXPECT_EQ(Text("TxtButton"), "1 ");
        EXPECT_EQ(Text("StatusMsg"), ""); // a press clears it

        Click("CmdTest");
        EXPECT_FALSE(dialog->Testing());
        EXPECT_FALSE(port.PortOpen());
        EXPECT_EQ(Caption("CmdTest"), "Test");
        EXPECT_FALSE(Find("FrameTest")->isVisible());
        for (const char* thawed : {"Frame1", "Frame5", "Frame8", "TxtWidth", "Chk_inches", "CmdOK", "CmdCancel"})
            EXPECT_TRUE(Find(thawed)->isEnabled()) << thawed;
        EXPECT_TRUE(dialogs.Log.empty());
        dialog.reset();
    }
}

TEST_F(TabletConfigDialogTest, FifteenSilentSecondsGiveTheMessageAndTheDialogStaysInTest) {
    Open();
    StartTest();
    // The clock is a fake, so no real time passes. 14 seconds stay under the limit, and the 2
    // after them bring the silence to 16, past it.
    clock.Advance(14);
    EXPECT_TRUE(dialogs.Messages().empty());
    clock.Advance(2);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], NoComms);
    // The timeout closes the port but does not end the test: the form stays frozen until End Test
    // is clicked, as the message asks.
    EXPECT_FALSE(port.PortOpen());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Caption("CmdTest"), "End Test");
    EXPECT_FALSE(Find("CmdOK")->isEnabled());
    Click("CmdTest");
    EXPECT_EQ(Caption("CmdTest"), "Test");
    EXPECT_TRUE(Find("CmdOK")->isEnabled());
}

TEST_F(TabletConfigDialogTest, TestWithThePointingDeviceIsRefused) {
    profile.Set("Emulation", "Format7");
    Open();
    Click("CmdTest");
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0],
              "This test process is not applicable when using Format 7 (Windows pointing device).");
    // The refusal must come before the port is touched, not after opening and closing it.
    EXPECT_EQ(port.OpenCount, 0);
    EXPECT_EQ(Caption("CmdTest"), "Test");
    EXPECT_FALSE(Find("FrameTest")->isVisible());
    EXPECT_TRUE(Find("CmdOK")->isEnabled());
    EXPECT_EQ(session->Digitiser().MeasureStatus, "Inactive");
}

TEST_F(TabletConfigDialogTest, EscapeDuringATestEndsItAndClosesTheDialog) {
    Open();
    StartTest();
    // Escape has to work although the Cancel button is disabled during a test.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(session->Running());
    // The port is opened again by hand so that the report can arrive; a reader left over from the
    // test would put it in the panel.
    port.SetPortOpen(true);
    port.Receive(Format1Burst(1, 100, 200)); // nothing reads for the gone test
    // The dialog is closed but still owned by the fixture, so its boxes can be read.
    EXPECT_EQ(Text("TxtX"), "");
}

TEST_F(TabletConfigDialogTest, HelpButtonAndF1OpenTheDialogsTopic) {
    Open();
    Click("CmdHelp");
    QTest::keyClick(Find("TxtWidth"), Qt::Key_F1);
    // One topic for the button and one for F1 pressed in a box. F1 must reach the help once, or a
    // third entry would appear.
    EXPECT_THAT(help.Topics, ::testing::ElementsAre(17, 17));
}

// The live test on the real serial adapter, the tablet played on a pseudo-terminal.
class TabletConfigDialogPtyTest : public ::testing::Test, protected SessionFakes {
protected:
    TabletConfigDialogPtyTest() : app(test::ShellTestApp()) {
        profile.Set("Emulation", "Format1");
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        // A short known string, so that the far end can recognise the priming.
        profile.Set("Setup String", "AB");
    }
    QLineEdit* Box(const char* name) { return dialog->findChild<QLineEdit*>(QString::fromUtf8(name)); }
    QPushButton* TestButton() { return dialog->findChild<QPushButton*>(QStringLiteral("CmdTest")); }

    QApplication& app;
    // Declared before the port, whose callback asks for its path, so it also outlives the port.
    // Whichever port number is asked for, the answer is this terminal.
    test::PtyPair pty;
    QtSerialPort port{[this](int) { return pty.Path(); }};
    RecordingSurface surface;
    FakeHelp help;
    std::unique_ptr<Session> session;
    std::unique_ptr<TabletConfigDialog> dialog;
};

TEST_F(TabletConfigDialogPtyTest, ReportsFromTheLineShowInThePanelUntilTheyStop) {
    ASSERT_TRUE(pty.Ok());
    session = std::make_unique<Session>(Services(port, surface));
    session->Load();
    dialog = std::make_unique<TabletConfigDialog>(*session, help);
    dialog->show();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("LblCom1Device"))->text().toStdString(), pty.Path());

    QTest::mouseClick(TestButton(), Qt::LeftButton);
    ASSERT_TRUE(port.PortOpen());
    EXPECT_EQ(pty.ReadAtLeast(4), "ABAB"); // priming sends the setup string twice
    // Each read waits for a fresh burst, so the tablet keeps sending until the panel shows it.
    const bool shown = QTest::qWaitFor([&] {
        pty.Write(Format1Burst(1, 100, 200));
        // The button text is the sign that a whole report was decoded. qWaitFor runs the event
        // loop between tries, which lets the real port deliver its bytes, and it gives up after 5
        // seconds.
        return Box("TxtButton")->text() == QStringLiteral("1 ");
    }, 5000);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Box("TxtX")->text().toStdString(), "2.5");
    EXPECT_EQ(Box("TxtY")->text().toStdString(), "5.1");

    // The tablet falls silent: after 15 seconds the message, and the port is closed under the test.
    clock.Advance(16);
    // The line is real but the silence is measured on the fake clock, so 16 seconds pass at once.
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], NoComms);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(TestButton()->text().toStdString(), "End Test");
    // Reads on the closed port come back empty on their deadline.
    clock.Advance(30);
    // 30 more seconds are twice the limit, and still the message must not be repeated.
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    QTest::mouseClick(TestButton(), Qt::LeftButton);
    EXPECT_EQ(TestButton()->text().toStdString(), "Test");
    // Ending the test must also stop the session's run, although the timeout had already closed
    // the port.
    EXPECT_FALSE(session->Running());
}

} // namespace
} // namespace kestrava::testing
