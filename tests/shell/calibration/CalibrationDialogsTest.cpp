/*
 * Drives the depth, rate and scale dialogs with clicks and keys against a Session built on fakes,
 * and checks the calibration, settings and model texts that result. A test fills the profile first
 * and then calls Make or Started, which build and load the session. Show opens a depth or rate
 * dialog and keeps it in current, where Find, Caption, Click and Type look for their widgets. The
 * scale dialog belongs to the fixture instead: a menu command brings it up, PointAt feeds two
 * points to the session, and the typed value returns through the dialog's handlers.
 */
#include "shell/calibration/DepthRateDialogs.h"
#include "shell/calibration/ScaleDialog.h"

#include "core/session/Session.h"
#include "platform/Numbers.h"
#include "../ShellTestApp.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kestrava::testing {
namespace {

// A loaded session on fakes in the pointer format (0.01 m per count unless a test says otherwise),
// with the real DlgScale as its capture dialog and a stand-in main window.
class CalibrationDialogsTest : public ::testing::Test, protected SessionFakes {
protected:
    // Ten lines per millimetre make a count 0.1 mm on paper, and 1:100 turns that into 10 mm, the
    // 0.01 m per count the tests reckon with. These are only starting values: a derived
    // constructor or a test can set them again until Make loads the session.
    CalibrationDialogsTest() : app(test::ShellTestApp()) {
        profile.Set("Emulation", "Format7");
        profile.Set("Resolution", "10");
        profile.Set("LPI_or_LPMM", "LPMM");
        profile.Set("Scale", "100");
        profile.Set("Beeps", "OFF");
        main.setObjectName(QStringLiteral("FrmMain"));
    }

    // The old session goes before the dialog it was given is replaced. The new dialog has to exist
    // before the new session, so its handlers capture the fixture and look up session when they
    // are called, not when they are set. They are in place before Load and before any command can
    // show the dialog.
    Session& Make() {
        session.reset();
        dlgScale = std::make_unique<ScaleDialog>(&main);
        session = std::make_unique<Session>(Services(port, surface, *dlgScale));
        dlgScale->SetHandlers([this](const std::string& typed) { return session->CaptureOk(typed); },
                                 [this] { session->CaptureClosed(); });
        session->Load();
        main.show();
        return *session;
    }
    // Tests that digitise points begin here and not with Make, so that the session is started
    // before the first PointAt.
    Session& Started() {
        Make();
        session->Command("Command1");
        return *session;
    }

    // Shows a fresh dialog of the kind the menu opens; tests click it as the user would.
    template <typename D>
    D& Show() {
        // The dialog deletes itself once closed, and main owns it until then. That is why current
        // is a QPointer, and why tests accept either a null pointer or a hidden dialog as closed:
        // the deletion may still be waiting for the event loop.
        auto* d = new D(*session, &main);
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        current = d;
        return *d;
    }

    // Looks only inside current, so that must be set first. The type is part of the search: a
    // widget of another class under the same name counts as missing, which is recorded as a
    // failure and returned as null.
    template <typename W = QWidget>
    W* Find(const char* name) {
        W* w = current->findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The kind of widget decides where its caption is read: a label's text, a group box's title,
    // else a button's text. Only the last lookup reports a missing name.
    std::string Caption(const char* name) {
        if (auto* l = current->findChild<QLabel*>(QString::fromUtf8(name))) return l->text().toStdString();
        if (auto* g = current->findChild<QGroupBox*>(QString::fromUtf8(name))) return g->title().toStdString();
        return Find<QAbstractButton>(name)->text().toStdString();
    }
    // A click on the middle of the caption: a stretched option takes clicks on its caption only.
    void Click(const char* name) {
        // The smaller of the real and the preferred width is halved. An option stretched to 300
        // pixels with a preferred width of 90 is clicked at x = 45, on its caption, where the
        // plain middle at 150 would miss it.
        QAbstractButton* b = Find<QAbstractButton>(name);
        QTest::mouseClick(b, Qt::LeftButton, {},
                          QPoint(std::min(b->width(), b->sizeHint().width()) / 2, b->height() / 2));
    }
    // Clears what the dialog filled in before typing, so the new text does not join on to the old.
    // An empty text just leaves the box empty.
    void Type(const char* name, const std::string& text) {
        QLineEdit* box = Find<QLineEdit>(name);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    }
    // Focus may arrive only after further events, so this gives it up to a second before answering
    // false.
    bool HasFocus(const char* name) {
        QWidget* w = Find(name);
        return QTest::qWaitFor([w] { return w->hasFocus(); }, 1000);
    }
    // Reads the session's model, not a widget: this is what the main window would be told to show.
    // Texts inside a dialog come from Find or Caption.
    const std::string& Text(const char* name) const { return session->Model().Text(name); }
    // One press and release of the primary button over the plan, in counts.
    void PointAt(double x, double y) {
        session->PointerPressed(1, x, y);
        session->PointerReleased();
    }

    // Members are destroyed from the bottom up: the session goes before the scale dialog it was
    // given, and the dialog before main, its parent. The application comes first because main is a
    // widget.
    QApplication& app;
    FakeSerialPort port;
    RecordingSurface surface;
    QWidget main;
    std::unique_ptr<ScaleDialog> dlgScale;
    std::unique_ptr<Session> session;
    QPointer<QWidget> current;
};

// ---- DlgDepth

TEST_F(CalibrationDialogsTest, DepthDialogOpensOnCentimetresWithItsTexts) {
    Make();
    Show<DepthDialog>();
    EXPECT_EQ(current->objectName().toStdString(), "DlgDepth");
    EXPECT_EQ(current->windowTitle().toStdString(), "Depth or Contour Interval");
    EXPECT_EQ(Caption("Label1"), "This sets the depth or the contour interval for the volume calculations.");
    EXPECT_EQ(Caption("Label2"),
              "Please select the appropriate Depth Units, then type in the depth in the box and press OK.");
    EXPECT_EQ(Caption("Frame1"), "Depth Units");
    EXPECT_EQ(Caption("Command1"), "OK");
    EXPECT_EQ(Caption("Command2"), "Cancel");
    EXPECT_TRUE(Find<QRadioButton>("OptCm")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("TxtDepthIn")->text().toStdString(), "");
    EXPECT_EQ(Find<QLabel>("LblDepth")->buddy(), Find("TxtDepthIn"));

    struct Option {
        const char* Name;
        const char* Caption;
        const char* Prompt;
    };
    // OptCm is checked when the dialog opens, so it is tried last, when another option has been
    // chosen and the click really changes something.
    for (const Option& o : {Option{"OptMm", "Millimetres", "Depth in Millimetres"},
                            Option{"OptMetres", "Metres", "Depth in Metres"},
                            Option{"OptInches", "Inches", "Depth in Inches"},
                            Option{"OptCm", "Centimetres", "Depth in Centimetres"}}) {
        EXPECT_EQ(Caption(o.Name), o.Caption);
        // Puts the focus on Cancel first; otherwise the box could still have it from the turn
        // before and the check below would prove nothing.
        Find("Command2")->setFocus();
        Click(o.Name);
        EXPECT_EQ(Caption("LblDepth"), o.Prompt);
        EXPECT_EQ(Find("TxtDepthIn")->accessibleName().toStdString(), o.Prompt);
        EXPECT_TRUE(HasFocus("TxtDepthIn")) << o.Name;
    }
}

TEST_F(CalibrationDialogsTest, DepthDialogOkSetsTheDepthInMetresAndShowsTheVolume) {
    profile.Set("Units", "Feet");
    Started();
    Show<DepthDialog>();
    Type("TxtDepthIn", "50");
    Click("Command1");
    EXPECT_TRUE(current.isNull() || !current->isVisible());
    EXPECT_EQ(session->Cal().Depth(), 0.5);
    EXPECT_EQ(Text("TxtDepth"), "50");
    EXPECT_EQ(Text("LblDepth"), "Depth(cm)");
    EXPECT_TRUE(session->Model().Visible("TxtVolume"));
    EXPECT_TRUE(session->Model().Visible("LblVolume"));
    // 1000 by 100 counts is 10 square metres: 107.639 square feet, half a metre deep.
    for (auto [x, y] : {std::pair{100, 100}, {1100, 100}, {1100, 200}, {100, 200}, {100, 100}}) PointAt(x, y);
    // The depth of 0.5 m is 1.6404 feet, and 107.639 times that gives 176.57 cubic feet. The text
    // shows one decimal; the measurement behind it is checked more closely.
    EXPECT_EQ(Text("TxtVolume"), "176.6");
    EXPECT_NEAR(session->Measurements().CurrentVolume(), 176.57, 0.005);
}

TEST_F(CalibrationDialogsTest, DepthDialogUnitsAndAnEmptyBox) {
    Make();
    Show<DepthDialog>();
    Click("OptInches");
    Type("TxtDepthIn", "12");
    Click("Command1");
    // 12 inches of 0.0254 m each: the depth is held in metres whichever unit was typed.
    EXPECT_NEAR(session->Cal().Depth(), 0.3048, 1e-15);
    EXPECT_EQ(Text("LblDepth"), "Depth(in.)");

    // OK on an empty box is accepted as a depth of zero, which takes the volume off the screen
    // again.
    Show<DepthDialog>();
    Click("Command1");
    EXPECT_EQ(session->Cal().Depth(), 0);
    EXPECT_EQ(Text("TxtDepth"), "0.0");
    EXPECT_FALSE(session->Model().Visible("TxtVolume"));
    EXPECT_FALSE(session->Model().Visible("LblVolume"));
    EXPECT_THAT(hooks.Calls, ::testing::Contains("Hide2")); // the volume history window
}

TEST_F(CalibrationDialogsTest, DepthDialogCancelChangesNothing) {
    profile.Set("Depth", "2");
    Make();
    Show<DepthDialog>();
    Click("OptMm");
    Type("TxtDepthIn", "7");
    Click("Command2");
    EXPECT_TRUE(current.isNull() || !current->isVisible());
    EXPECT_EQ(session->Cal().Depth(), 2);
    EXPECT_EQ(Text("TxtDepth"), "2");
    // The space tells the captions apart: this is the one from loading, while OK on metres writes
    // "Depth(m)".
    EXPECT_EQ(Text("LblDepth"), "Depth (m)");
}

TEST_F(CalibrationDialogsTest, MenuRunsTheDepthDialogModallyInsideTheGuard) {
    Make();
    bool seen = false;
    // The timer must be set before RunDepthDialog, which does not return until the dialog closes;
    // it fires in the dialog's own event loop. Setting current there lets the usual helpers work
    // on a dialog that Show did not open.
    QTimer::singleShot(0, &main, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        current = d;
        seen = d->objectName() == QStringLiteral("DlgDepth");
        Click("OptMetres");
        Type("TxtDepthIn", "3");
        QTest::keyClick(Find("TxtDepthIn"), Qt::Key_Return); // OK is the default button
    });
    RunDepthDialog(*session, &main);
    EXPECT_TRUE(seen);
    EXPECT_EQ(session->Cal().Depth(), 3);
    EXPECT_EQ(Text("LblDepth"), "Depth(m)");
    EXPECT_THAT(hooks.Calls, ::testing::Contains("DropTopMost"));
}

// ---- DlgRate

TEST_F(CalibrationDialogsTest, RateDialogAlwaysOpensOnAreaWithTheCurrentRate) {
    // Length is stored here on purpose: the dialog still opens on Area, and OK then replaces the
    // stored choice.
    profile.Set("RatePer", "Length");
    profile.Set("Rate", "1.25");
    profile.Set("RateDesc", "Fence");
    Make();
    Show<RateDialog>();
    EXPECT_EQ(current->objectName().toStdString(), "DlgRate");
    EXPECT_EQ(current->windowTitle().toStdString(), "Rate");
    EXPECT_THAT(Caption("Label1"), ::testing::StartsWith("This sets the rate to the appropriate value for derived "
                                                         "calculations."));
    EXPECT_EQ(Caption("Frame1"), "Rate applies to...");
    EXPECT_EQ(Find("TxtRateDesc")->accessibleName().toStdString(), "Rate caption/description");
    EXPECT_EQ(Find<QLabel>("Label2")->buddy(), Find("TxtRateDesc"));
    EXPECT_EQ(Find<QLabel>("LblRate")->buddy(), Find("TxtRateIn"));
    EXPECT_TRUE(Find<QRadioButton>("OptArea")->isChecked());
    EXPECT_EQ(Caption("LblRate"), "Rate/unit Area");
    EXPECT_EQ(Find<QLineEdit>("TxtRateIn")->text().toStdString(), "1.25");
    EXPECT_EQ(Find<QLineEdit>("TxtRateDesc")->text().toStdString(), "Fence");

    struct Option {
        const char* Name;
        const char* Shown; // the caption as the user reads it
        const char* Prompt;
    };
    // Area comes last, so the loop leaves the options as they stood on opening, ready for the OK
    // below.
    for (const Option& o : {Option{"OptLength", "Length", "Rate/unit Length"},
                            Option{"OptVolume", "Volume", "Rate/unit Volume"},
                            Option{"OptCutFill", "Cut&Fill", "Rate/unit Cut&Fill volume"},
                            Option{"OptArea", "Area", "Rate/unit Area"}}) {
        // Qt reads a single & in a button's text as a shortcut mark and shows && as one &, so the
        // pair is folded before comparing. The accessible name checked below carries a plain &.
        EXPECT_EQ(Find<QAbstractButton>(o.Name)->text().replace(QStringLiteral("&&"), QStringLiteral("&")).toStdString(),
                  o.Shown);
        Find("TxtRateDesc")->setFocus();
        Click(o.Name);
        EXPECT_EQ(Find("TxtRateIn")->accessibleName().toStdString(), o.Prompt);
        EXPECT_TRUE(HasFocus("TxtRateIn")) << o.Name;
    }
    // OK without touching the options applies the rate to areas.
    Click("Command1");
    EXPECT_EQ(session->Settings().RatePer, "Area");
    EXPECT_EQ(Text("LblRate"), "Rate/Area");
}

TEST_F(CalibrationDialogsTest, RateDialogOkSetsTheRateAndItsCaptions) {
    Make();
    Show<RateDialog>();
    Click("OptVolume");
    Type("TxtRateIn", "2.5");
    Type("TxtRateDesc", "Trees");
    Click("Command1");
    EXPECT_TRUE(current.isNull() || !current->isVisible());
    EXPECT_EQ(session->Cal().Rate(), 2.5);
    EXPECT_EQ(session->Settings().RatePer, "Volume");
    EXPECT_EQ(Text("TxtRate"), "2.5");
    EXPECT_EQ(Text("LblRate"), "Rate/Volume");
    EXPECT_THAT(Text("TxtCostHist"), ::testing::EndsWith("2.5/vol\r\n"));
    EXPECT_EQ(Text("LblCost"), "Trees");
    EXPECT_EQ(Text("FrmCost"), "Trees");
    EXPECT_EQ(Text("MnuPasteAllCost"), "Copy Trees History");

    // A zero rate changes only the rate.
    const std::string history = Text("TxtCostHist");
    // The option and description given along with a zero rate are dropped: Volume and Trees stay,
    // and the history gets no new line.
    Show<RateDialog>();
    EXPECT_EQ(Find<QLineEdit>("TxtRateDesc")->text().toStdString(), "Trees");
    Click("OptLength");
    Type("TxtRateIn", "0");
    Type("TxtRateDesc", "Gold");
    Click("Command1");
    EXPECT_EQ(session->Cal().Rate(), 0);
    EXPECT_EQ(Text("TxtRate"), "0.00");
    EXPECT_EQ(session->Settings().RatePer, "Volume");
    EXPECT_EQ(session->Settings().RateDesc, "Trees");
    EXPECT_EQ(Text("TxtCostHist"), history);
}

TEST_F(CalibrationDialogsTest, RateDialogRefusesARateThatIsNotANumberAndCancelKeepsAll) {
    profile.Set("Rate", "3");
    Make();
    Show<RateDialog>();
    // The text starts with a number on purpose: a leading 5 is not enough, the entry as a whole
    // must be one.
    Type("TxtRateIn", "5 per tree");
    Click("Command1");
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    ASSERT_FALSE(current.isNull());
    EXPECT_TRUE(current->isVisible()); // another try
    EXPECT_EQ(session->Cal().Rate(), 3);

    Type("TxtRateIn", "7");
    Type("TxtRateDesc", "Bricks");
    Click("Command2");
    EXPECT_TRUE(current.isNull() || !current->isVisible());
    EXPECT_EQ(session->Cal().Rate(), 3);
    EXPECT_EQ(session->Settings().RateDesc, "Cost");
}

// ---- DlgScale: the two-point capture through the real dialog, fed by the pointer

class ScaleCaptureTest : public CalibrationDialogsTest {
protected:
    // Runs after the base constructor, so these values win. At 100 lines per inch a count is 0.254
    // mm on paper, and at 1:200 it stands for 0.0508 m.
    ScaleCaptureTest() {
        profile.Set("Resolution", "100");
        profile.Set("LPI_or_LPMM", "LPI");
        profile.Set("Scale", "200");
    }
    // The dialog shows the capture's steps as the two points come in.
    void TwoPoints(double distance, const char* first, const char* second) {
        // Expects a capture already begun by a menu command. The distance is in counts and runs
        // along x only, so it is the whole length between the points. The dialog must not be
        // modal, as the points are set outside it while it is up, and the box for the value stays
        // hidden until the second point.
        current = dlgScale.get();
        ASSERT_TRUE(dlgScale->isVisible());
        EXPECT_TRUE(dlgScale->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(dlgScale->isModal());
        EXPECT_EQ(Caption("TxtCalculate"), first);
        EXPECT_FALSE(Find("DistBox")->isVisible());
        PointAt(500, 500);
        EXPECT_EQ(Caption("TxtCalculate"), second);
        EXPECT_FALSE(Find("DistBox")->isVisible());
        PointAt(500 + distance, 500);
        EXPECT_TRUE(Find("DistBox")->isVisible());
        EXPECT_TRUE(HasFocus("DistBox"));
    }
};

TEST_F(ScaleCaptureTest, TwoPointsAndATypedDistanceSetTheScale) {
    struct Case {
        const char* Units;
        const char* TypedBy; // Enter in the box or a click on OK
        const char* ScaleToThreeDecimals;
        const char* Shown;
    };
    // 1000 counts at 100 per inch are 10 inches on paper, or 0.254 m. 50 m over 0.254 m gives
    // 196.850; 50 feet are 600 inches, and over 10 inches that gives 60. The old scale of 200
    // plays no part in the result.
    for (const Case& c : {Case{"Metres", "Enter", "196.850", "1:196.85"}, Case{"Feet", "OK", "60.000", "1:60"}}) {
        SCOPED_TRACE(c.Units);
        profile.Set("Units", c.Units);
        Started();
        session->Command("MnuScale1_0");
        EXPECT_EQ(dlgScale->windowTitle().toStdString(), "Calculate Scale");
        // The background is white for as long as a capture runs and returns to window grey when it
        // ends, by OK or by closing.
        EXPECT_EQ(hooks.Background, colours::White);
        current = dlgScale.get();
        EXPECT_EQ(Caption("Label7"),
                  "Calculates the scale of a drawing from two digitised points a known distance apart.");
        TwoPoints(1000,
                  "1) Using the digitiser, set a point at one end of a known distance (such as a building or a "
                  "fence).",
                  "2) Now set a second point a known distance from the first.");
        EXPECT_EQ(Caption("TxtCalculate"), "3) Please enter the distance (in " + Text("TxtUnits") +
                                               ") between these two points then press <Enter> (or click on OK).");
        Type("DistBox", "50");
        if (std::string(c.TypedBy) == "Enter")
            QTest::keyClick(Find("DistBox"), Qt::Key_Return);
        else
            Click("CmdOK");
        EXPECT_FALSE(dlgScale->isVisible());
        EXPECT_EQ(hooks.Background, colours::WindowGrey);
        EXPECT_EQ(numbers::Fixed(session->Cal().Scale(), 3), c.ScaleToThreeDecimals);
        EXPECT_EQ(Text("TxtScale"), c.Shown);
        EXPECT_TRUE(session->Model().Checked("MnuScale1_0"));
        // The two points belonged to the capture, not to a figure.
        EXPECT_EQ(session->Points().Count(), 0);
        EXPECT_EQ(Text("TxtStatus"), "Waiting");
        PointAt(100, 100);
        EXPECT_EQ(session->Points().Count(), 1);
        session.reset();
    }
}

TEST_F(ScaleCaptureTest, OkWithoutAUsableValueBeepsAndKeepsTheDialogOpen) {
    profile.Set("Beeps", "ON");
    Started();
    session->Command("MnuScale1_0");
    TwoPoints(1000, "1) Using the digitiser, set a point at one end of a known distance (such as a building or a "
                    "fence).",
              "2) Now set a second point a known distance from the first.");
    const int beepsBefore = sound.Beeps;
    // Empty, not a number, and a number too small to use: each costs one beep and clears the box,
    // while the capture stays open and the scale stays at 200.
    for (const char* typed : {"", "abc", "0.0005"}) {
        Type("DistBox", typed);
        Click("CmdOK");
        EXPECT_TRUE(dlgScale->isVisible()) << typed;
        EXPECT_EQ(Find<QLineEdit>("DistBox")->text().toStdString(), "") << typed;
    }
    EXPECT_EQ(sound.Beeps - beepsBefore, 3);
    EXPECT_EQ(session->Cal().Scale(), 200);
    EXPECT_EQ(hooks.Background, colours::White);
}

TEST_F(ScaleCaptureTest, SlopeFromTwoPointsAndAHeight) {
    // 100 counts apart at 0.01 m per count is 1 m; a height difference of 1 m is 45 degrees.
    profile.Set("Resolution", "10");
    profile.Set("LPI_or_LPMM", "LPMM");
    profile.Set("Scale", "100");
    Started();
    session->Command("MnuSlope1_0");
    EXPECT_EQ(dlgScale->windowTitle().toStdString(), "Calculate Slope");
    current = dlgScale.get();
    EXPECT_EQ(Caption("Label7"), "Calculates the slope between two points on a drawing a known height apart.");
    TwoPoints(100, "1) Set a point at a known height.", "2) Now set a second point at a different known height.");
    EXPECT_EQ(Caption("TxtCalculate"), "3) Now type in the height difference (in " + Text("TxtUnits") +
                                           ") between the points and press <Enter> (or click OK).");
    Type("DistBox", "1");
    // Key_Enter is the keypad's key, distinct from the Key_Return used for the scale; both have to
    // act as OK.
    QTest::keyClick(Find("DistBox"), Qt::Key_Enter);
    EXPECT_FALSE(dlgScale->isVisible());
    EXPECT_EQ(Text("TxtSlope"), "45.00\u00b0");
    // The factor is the sloping length over the flat one: the square root of 1 + 1, over 1, which
    // is 1 / cos 45 degrees.
    EXPECT_NEAR(session->Cal().SlopeFactor(), 1.4142136, 5e-8);
    EXPECT_EQ(session->Points().Count(), 0);
}

TEST_F(ScaleCaptureTest, ClosingTheDialogEndsTheCaptureAndKeepsTheScale) {
    Started();
    session->Command("MnuScale1_0");
    PointAt(500, 500);
    // Escape comes after one point of two. That point is thrown away with the capture, so the
    // press below is the first of a new figure and the count is 1, not 2.
    QTest::keyClick(dlgScale.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlgScale->isVisible());
    EXPECT_EQ(hooks.Background, colours::WindowGrey);
    EXPECT_EQ(session->Cal().Scale(), 200);
    PointAt(100, 100); // measuring has the pointer again
    EXPECT_EQ(session->Points().Count(), 1);
}

} // namespace
} // namespace kestrava::testing
