/*
 * Checks the five history windows against the display model, the settings file and the window
 * system. A test starts a rig on a settings file, changes something through the session, the model
 * or the window itself, and compares the widgets with the model's texts and checks. Places are
 * stored in twips, 15 to a pixel here, while the widgets use pixels, so several tests follow a
 * value both ways. Tests of saving call Exit, which writes the file, and read it back or start a
 * second rig on it. Focus tests wait for the window system, with a bound on the wait.
 */
#include "../HistorySessionRig.h"
#include "platform/DisplayModel.h"
#include "shell/history/HistoryWindow.h"
#include "shell/history/HistoryWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrava {
namespace {

using testing::FakeClipboard;
using testing::HistorySessionRig;

// 1:1 on a tablet of 10 lines per mm: one count is 0.1 mm, and 2 mm snap to a start point.
const char* const MeasuringIni = "[Main]\r\nScale=1\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\n";

// Qt returns line breaks as a bare LF, so expected texts here use it where the model's own texts
// hold CR LF.
std::string Shown(const QPlainTextEdit& box) { return box.toPlainText().toStdString(); }

// Waits, bounded, until the focus window is the given widget's.
bool FocusReaches(QWidget& widget) {
    QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
    // Any focus change ends a wait, including one to another window, so the target is checked
    // again each time. Five waits of 1000 ms bound the whole to about five seconds.
    for (int i = 0; i < 5 && QGuiApplication::focusWindow() != widget.windowHandle(); ++i) focus.wait(1000);
    return QGuiApplication::focusWindow() == widget.windowHandle();
}

// Activates a window and waits, bounded, until the window system has made it the focus window at
// least once; whatever it then does with the focus is up to the window.
bool FocusVisits(QWidget& widget) {
    // The spy must exist before activateWindow is called, or a quick focus change would go
    // unrecorded.
    QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
    auto visited = [&] {
        // Searches the recorded changes rather than the present focus, because the window may have
        // passed the focus on by the time this looks.
        for (const QList<QVariant>& change : focus)
            if (change.at(0).value<QWindow*>() == widget.windowHandle()) return true;
        return false;
    };
    widget.activateWindow();
    for (int i = 0; i < 5 && !visited(); ++i) focus.wait(1000);
    return visited();
}

// Records the show and hide events a window receives.
class ShowLog : public QObject {
public:
    // Returning false lets the event go on to the window, so watching does not alter what it does.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) Events.push_back("Show");
        if (event->type() == QEvent::Hide) Events.push_back("Hide");
        return false;
    }
    std::vector<std::string> Events;
};

// The settings file is written once, in the constructor. Unlike a fixture that rewrites it for
// each run, a second Run in the same test therefore loads what the first one saved on Exit.
class HistoryWindowsTest : public ::testing::Test {
protected:
    HistoryWindowsTest() { testing::WriteTextFile(ini_, MeasuringIni); }
    // A run of the program on the test's settings file.
    std::unique_ptr<HistorySessionRig> Run() { return std::make_unique<HistorySessionRig>(ini_, clipboard_); }
    std::string SavedFile() const { return testing::ReadTextFile(ini_); }

    // Must come before ini_, which is built from its path.
    QTemporaryDir dir_;
    std::string ini_ = dir_.filePath(QStringLiteral("Kestrava.Ini")).toStdString();
    FakeClipboard clipboard_;
};

// What one window is expected to look like: the object names of the form and its two boxes, and
// the text colour that both boxes share.
struct WindowCase {
    HistoryKind Kind;
    const char* Form;
    const char* History;
    const char* Total;
    const char* Caption;
    Rgb Text;
    int DesignTop, DesignLeft;
};

const WindowCase Windows[] = {
    {HistoryKind::Length, "FrmLen", "TxtLHist", "TxtAccumL", "Length", colours::Red, 1404, 132},
    {HistoryKind::Area, "FrmArea", "TxtAHist", "TxtAccumA", "Area", colours::Blue, 2856, 1056},
    {HistoryKind::Volume, "FrmVol", "TxtVHist", "TxtAccumV", "Volume", colours::DarkGrey, 1416, 3552},
    {HistoryKind::CutFill, "FrmCandF", "TxtCFHist", "TxtAccumCF", "Cut&Fill", colours::DarkGrey, 5520, 4092},
    {HistoryKind::Cost, "FrmCost", "TxtCostHist", "TxtAccumCost", "Cost/Derived", colours::Magenta, 1608, 5292},
};

TEST_F(HistoryWindowsTest, EachWindowIsBuiltAsDesigned) {
    auto run = Run();
    for (const WindowCase& c : Windows)
        EXPECT_FALSE(run->Window(c.Kind).isVisible()) << c.Form << " is made at load, shown only by Start or the menu";
    run->Start();
    for (const WindowCase& c : Windows) {
        SCOPED_TRACE(c.Form);
        HistoryWindow& w = run->Window(c.Kind);
        EXPECT_EQ(w.objectName().toStdString(), c.Form);
        const Qt::WindowFlags flags = w.windowFlags();
        // The mask keeps the window type and drops the hint bits, which are tested one by one
        // below.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

        auto* history = w.findChild<QPlainTextEdit*>(QString::fromLatin1(c.History));
        auto* total = w.findChild<QLineEdit*>(QString::fromLatin1(c.Total));
        // findChild gives null when no child has that name and type, so the test stops here rather
        // than using a null pointer.
        ASSERT_NE(history, nullptr);
        ASSERT_NE(total, nullptr);
        EXPECT_TRUE(history->isReadOnly());
        EXPECT_EQ(history->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(total->text().toStdString(), "0.0");
        EXPECT_LT(history->geometry().bottom(), total->geometry().top()) << "the total sits below the history";
        const QColor text(c.Text.R, c.Text.G, c.Text.B), pale(255, 255, 224);
        // Both boxes are cast to QWidget because the braced list needs one common type.
        for (QWidget* box : {static_cast<QWidget*>(history), static_cast<QWidget*>(total)}) {
            EXPECT_EQ(box->palette().color(QPalette::Base), pale);
            EXPECT_EQ(box->palette().color(QPalette::Text), text);
        }
    }
    // The captions, except the derived one which follows the rate description.
    EXPECT_EQ(run->Window(HistoryKind::Length).windowTitle().toStdString(), "Length");
    EXPECT_EQ(run->Window(HistoryKind::CutFill).windowTitle().toStdString(), "Cut&Fill");
    EXPECT_EQ(run->Window(HistoryKind::Area).HistoryBox().accessibleName().toStdString(), "Area history");
    EXPECT_EQ(run->Window(HistoryKind::Area).TotalBox().accessibleName().toStdString(), "Area total");
}

// Writes to the model directly, without Start, to show that the boxes follow it even while their
// windows are hidden.
TEST_F(HistoryWindowsTest, BoxesShowTheModelTextLineByLine) {
    auto run = Run();
    DisplayModel& model = run->Model();
    HistoryWindow& w = run->Window(HistoryKind::Length);
    EXPECT_EQ(Shown(w.HistoryBox()), "M\n") << "the unit header written at load";

    model.AppendText("TxtLHist", "A:12.3 \r\n");
    model.AppendText("TxtLHist", "B:0.5 \r\n");
    EXPECT_EQ(Shown(w.HistoryBox()), "M\nA:12.3 \nB:0.5 \n");
    EXPECT_EQ(w.HistoryBox().document()->blockCount(), 4) << "three lines and the empty one after the last break";

    // SetText replaces the content where AppendText adds to it, so the two earlier lines
    // disappear.
    model.SetText("TxtLHist", "Ft\r\n"); // a unit change restarts the text
    EXPECT_EQ(Shown(w.HistoryBox()), "Ft\n");
    model.SetText("TxtLHist", "");
    EXPECT_EQ(Shown(w.HistoryBox()), "");

    model.SetText("TxtAccumL", "12.4");
    EXPECT_EQ(w.TotalBox().text().toStdString(), "12.4");

    // The text of FrmCost feeds three places: the caption and the accessible names of both boxes.
    model.SetText("FrmCost", "Fee");
    HistoryWindow& cost = run->Window(HistoryKind::Cost);
    EXPECT_EQ(cost.windowTitle().toStdString(), "Fee");
    EXPECT_EQ(cost.HistoryBox().accessibleName().toStdString(), "Fee history");
    EXPECT_EQ(cost.TotalBox().accessibleName().toStdString(), "Fee total");
}

TEST_F(HistoryWindowsTest, PositionsComeFromTheSettingsAndGoBackExactly) {
    testing::WriteTextFile(ini_, std::string(MeasuringIni) + "LTop=1500\r\nLLeft=750\r\nATop=1404\r\n");
    auto run = Run();
    // Left is x and Top is y: 750 / 15 = 50 and 1500 / 15 = 100.
    EXPECT_EQ(run->Window(HistoryKind::Length).pos(), QPoint(50, 100));
    // 1404 twips is no whole number of pixels; an unmoved window still reports it unchanged.
    EXPECT_EQ(run->Window(HistoryKind::Area).pos(), QPoint(13, 94));
    // For the area window, 1404 / 15 = 93.6 was rounded to 94. Working back from the pixel would
    // give 1410, so an unmoved window has to report the stored number.
    WindowPositions p = run->Windows().Positions();
    EXPECT_EQ(p.Length.Top, 1500);
    EXPECT_EQ(p.Length.Left, 750);
    EXPECT_EQ(p.Area.Top, 1404);
    EXPECT_EQ(p.Area.Left, 200);
    EXPECT_EQ(p.Cost.Top, 500) << "the default position";

    // Once moved, the place comes from the pixels: top 30 x 15 = 450 and left 40 x 15 = 600.
    run->Window(HistoryKind::Area).move(40, 30);
    p = run->Windows().Positions();
    EXPECT_EQ(p.Area.Top, 450);
    EXPECT_EQ(p.Area.Left, 600);
}

// Run a second time by ctest with QT_SCALE_FACTOR=2, where the same twips fall twice as far out.
TEST_F(HistoryWindowsTest, WindowsStoredOffTheScreenComeBackInsideAndKeepTheirStoredPlaces) {
    testing::WriteTextFile(ini_, std::string(MeasuringIni) +
                                     "LTop=90000\r\nLLeft=90000\r\n"   // far beyond the bottom right
                                     "ATop=-6000\r\nALeft=-6000\r\n"   // above and left of it
                                     "VTop=600\r\nVLeft=11500\r\n"     // half over the right edge
                                     "CFTop=8700\r\nCFLeft=600\r\n");  // half below the bottom
    {
        auto run = Run();
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // The available area leaves out space the desktop reserves, such as a task bar, so the
        // windows must clear that as well.
        const QRect area = screen->availableGeometry();
        run->Start();
        for (HistoryKind kind : AllHistoryKinds) {
            const HistoryWindow& window = run->Window(kind);
            SCOPED_TRACE(window.objectName().toStdString());
            EXPECT_TRUE(area.contains(window.geometry())) << "at " << window.x() << "," << window.y() << ", " << window.width() << " x " << window.height() << " on " << area.width() << " x " << area.height();
        }
        // The one that was on the screen stands exactly where it was stored.
        EXPECT_EQ(run->Window(HistoryKind::Cost).pos(), QPoint(33, 33));
        run->S().Exit();
    }
    // Being brought back inside must not count as a move: the file keeps the far-off numbers
    // although the windows stood elsewhere during the run.
    const std::string saved = SavedFile();
    for (const char* key : {"LTop=90000\r\n", "LLeft=90000\r\n", "ATop=-6000\r\n", "VLeft=11500\r\n", "CFTop=8700\r\n"})
        EXPECT_NE(saved.find(key), std::string::npos) << key << " in " << saved;
}

TEST_F(HistoryWindowsTest, AnUncheckedWindowStaysHiddenInTheNextRunUntilCheckedAgain) {
    {
        auto run = Run();
        run->Start();
        ASSERT_TRUE(run->Windows().Visible(HistoryKind::Area));
        run->Windows().Toggle(HistoryKind::Area);
        EXPECT_FALSE(run->Windows().Visible(HistoryKind::Area));
        EXPECT_FALSE(run->Model().Checked("MnuAHist"));
        // Moved while hidden. The new place is still saved: 200 x 15 = 3000 for the top and 300 x
        // 15 = 4500 for the left.
        run->Window(HistoryKind::Area).move(300, 200);
        run->S().Exit();
        EXPECT_EQ(run->Hooks().Ended, 1);
    }
    const std::string saved = SavedFile();
    EXPECT_NE(saved.find("ShowArea=NO\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ATop=3000\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("ALeft=4500\r\n"), std::string::npos) << saved;

    // Loads the file just saved, so the unchecked state and the place must both survive the round
    // trip.
    auto next = Run();
    EXPECT_FALSE(next->Model().Checked("MnuAHist"));
    EXPECT_TRUE(next->Model().Checked("MnuLHist"));
    next->Start();
    EXPECT_FALSE(next->Windows().Visible(HistoryKind::Area));
    for (HistoryKind kind : {HistoryKind::Length, HistoryKind::Volume, HistoryKind::CutFill, HistoryKind::Cost})
        EXPECT_TRUE(next->Windows().Visible(kind));
    // A redraw shows the checked windows again, and repeating it must not bring back the unchecked
    // one.
    next->S().Command("MnuClearScreen");
    next->S().Command("MnuClearScreen");
    EXPECT_FALSE(next->Windows().Visible(HistoryKind::Area));

    next->Windows().Toggle(HistoryKind::Area);
    EXPECT_TRUE(next->Windows().Visible(HistoryKind::Area));
    EXPECT_TRUE(next->Model().Checked("MnuAHist"));
    EXPECT_EQ(next->S().Settings().ShowArea, "YES");
    // 4500 / 15 = 300 and 3000 / 15 = 200, the place it was given while hidden in the run before.
    EXPECT_EQ(next->Window(HistoryKind::Area).pos(), QPoint(300, 200));
    EXPECT_TRUE(next->Window(HistoryKind::Area).TopMost());
}

TEST_F(HistoryWindowsTest, ToggledOnBeforeStartThenStartShowsAllAndHidesTheUnchecked) {
    auto run = Run();
    // Toggling works before Start: the window is shown at once with the text written at load, and
    // does not wait for the others.
    run->Windows().Toggle(HistoryKind::Length);
    HistoryWindow& length = run->Window(HistoryKind::Length);
    EXPECT_TRUE(length.isVisible());
    EXPECT_TRUE(length.TopMost());
    EXPECT_EQ(Shown(length.HistoryBox()), "M\n");
    EXPECT_TRUE(run->Model().Checked("MnuLHist"));
    EXPECT_FALSE(run->Windows().Visible(HistoryKind::Area)) << "the others wait for Start";

    // Derived on, then off again: unchecked, but made and placed.
    run->Windows().Toggle(HistoryKind::Cost);
    // The second toggle hides the window again and stores NO, which Start has to respect.
    run->Windows().Toggle(HistoryKind::Cost);
    EXPECT_FALSE(run->Model().Checked("MnuCostHist"));
    EXPECT_EQ(run->S().Settings().ShowCost, "NO");

    ShowLog log;
    // Installed after the two toggles, so the log holds just the events that Start causes.
    run->Window(HistoryKind::Cost).installEventFilter(&log);
    run->Start();
    // The final state alone would not tell this from never being shown, so the exact sequence is
    // compared.
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Show", "Hide"})) << "shown with the others, then hidden";
    EXPECT_FALSE(run->Windows().Visible(HistoryKind::Cost));
    EXPECT_EQ(run->Window(HistoryKind::Cost).windowTitle().toStdString(), run->Model().Text("FrmCost"));
    for (HistoryKind kind : {HistoryKind::Length, HistoryKind::Area, HistoryKind::Volume, HistoryKind::CutFill}) {
        EXPECT_TRUE(run->Windows().Visible(kind));
        EXPECT_TRUE(run->Window(kind).TopMost());
    }
}

// Closing a window must not lose the run's records: it is hidden and unchecked, its texts kept.
TEST_F(HistoryWindowsTest, ClosingAWindowHidesAndUnchecksItAndKeepsItsContents) {
    {
        auto run = Run();
        run->Start();
        run->Line({{1000, 1000}, {11000, 1000}}); // 1 m
        run->S().Command("MnuAdd");
        ASSERT_EQ(run->Model().Text("TxtLHist"), "M\r\nA:1.0 \r\n");
        HistoryWindow& length = run->Window(HistoryKind::Length);
        length.move(400, 300);

        // A QPointer turns null when its object is destroyed, which a plain reference could not
        // reveal.
        QPointer<HistoryWindow> closed = &length;
        EXPECT_TRUE(length.close());
        // Carries out pending deletions now. Without it, a window that had deleted itself on
        // closing would still look alive in the checks below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(closed.isNull()) << "the window is kept";
        EXPECT_EQ(run->Windows().Window(HistoryKind::Length), &length);
        EXPECT_FALSE(length.isVisible());
        EXPECT_FALSE(run->Model().Checked("MnuLHist"));
        // Closing has the same effect on the menu check and the setting as switching the window
        // off from the menu.
        EXPECT_EQ(run->S().Settings().ShowLength, "NO");
        EXPECT_EQ(run->Model().Text("TxtLHist"), "M\r\nA:1.0 \r\n");
        EXPECT_EQ(run->Model().Text("TxtAccumL"), "1.0");
        EXPECT_EQ(Shown(length.HistoryBox()), "M\nA:1.0 \n");
        EXPECT_TRUE(run->Windows().Visible(HistoryKind::Area)) << "the others stay";

        run->S().Command("MnuClearScreen");
        EXPECT_FALSE(length.isVisible()) << "unchecked now, so a redraw leaves it hidden";
        run->S().Exit();
    }
    const std::string saved = SavedFile();
    EXPECT_NE(saved.find("ShowLength=NO\r\n"), std::string::npos) << saved;
    // 300 x 15 = 4500 for the top; the left below is 400 x 15 = 6000.
    EXPECT_NE(saved.find("LTop=4500\r\n"), std::string::npos) << saved << "where it stood when closed";
    EXPECT_NE(saved.find("LLeft=6000\r\n"), std::string::npos) << saved;
}

TEST_F(HistoryWindowsTest, AClosedWindowShownAgainBringsBackItsHistoryWhereItStood) {
    auto run = Run();
    run->Start();
    run->Line({{1000, 1000}, {11000, 1000}}); // 1 m
    run->S().Command("MnuAdd");
    HistoryWindow& length = run->Window(HistoryKind::Length);
    length.move(400, 300);
    length.close();
    // The history goes on recording while its window is closed. The figure is not added, so the
    // total stays at 1.0 while the history gains line B.
    run->Line({{1000, 1000}, {31000, 1000}}); // 3 m, measured while it is hidden

    run->Windows().Toggle(HistoryKind::Length);
    EXPECT_TRUE(length.isVisible());
    EXPECT_TRUE(length.TopMost());
    EXPECT_TRUE(run->Model().Checked("MnuLHist"));
    EXPECT_EQ(run->S().Settings().ShowLength, "YES");
    EXPECT_EQ(length.pos(), QPoint(400, 300));
    EXPECT_EQ(Shown(length.HistoryBox()), "M\nA:1.0 \nB:3.0 \n");
    EXPECT_EQ(length.TotalBox().text().toStdString(), "1.0");
    EXPECT_EQ(length.windowTitle().toStdString(), "Length");

    run->Line({{1000, 1000}, {41000, 1000}}); // 4 m
    EXPECT_EQ(Shown(length.HistoryBox()), "M\nA:1.0 \nB:3.0 \nC:4.0 \n");
}

TEST_F(HistoryWindowsTest, DepthZeroHidesVolumesWithoutUncheckingThem) {
    auto run = Run();
    run->Start();
    ASSERT_TRUE(run->Windows().Visible(HistoryKind::Volume));
    // Depth zero hides the volume window for now, but touches neither its menu check nor its
    // setting. That is why the redraw further down can bring it back.
    run->S().DepthDialogOk(2, "0");
    EXPECT_FALSE(run->Windows().Visible(HistoryKind::Volume));
    EXPECT_TRUE(run->Model().Checked("MnuVHist"));
    EXPECT_EQ(run->S().Settings().ShowVolume, "YES");
    EXPECT_TRUE(run->Windows().Visible(HistoryKind::Length));

    run->S().Command("MnuClearScreen");
    EXPECT_TRUE(run->Windows().Visible(HistoryKind::Volume)) << "the next redraw shows it again";
}

TEST_F(HistoryWindowsTest, AModalDialogDropsTheTopMostBandUntilTheNextRedraw) {
    auto run = Run();
    run->Start();
    HistoryWindow& area = run->Window(HistoryKind::Area);
    const QRect before = area.geometry();
    // Starts false and is set true inside the callback, so the test fails if the callback never
    // runs as well as if one window is still topmost.
    bool droppedDuringDialog = false;
    run->S().ModalGuard([&] {
        droppedDuringDialog = true;
        for (HistoryKind kind : AllHistoryKinds) droppedDuringDialog &= !run->Window(kind).TopMost();
    });
    EXPECT_TRUE(droppedDuringDialog);
    // Leaving the guard does not restore the topmost state; the next redraw does.
    EXPECT_FALSE(area.TopMost()) << "it stays behind after the dialog";
    EXPECT_TRUE(area.isVisible());
    EXPECT_EQ(area.geometry(), before) << "neither moved nor sized";

    run->S().Command("MnuClearScreen");
    for (HistoryKind kind : AllHistoryKinds) EXPECT_TRUE(run->Window(kind).TopMost());
    EXPECT_EQ(area.geometry(), before);
}

TEST_F(HistoryWindowsTest, ActivatingAHistoryWindowHandsTheFocusBack) {
    auto run = Run();
    run->Main().activateWindow();
    // The main window must hold the focus first, so that there is a known place for it to return
    // to.
    ASSERT_TRUE(FocusReaches(run->Main()));
    run->Start();
    run->Line({{1000, 1000}, {21000, 1000}}); // 2 m, waiting for Add
    HistoryWindow& area = run->Window(HistoryKind::Area);
    ASSERT_TRUE(area.isVisible());

    // A click into the history box, and the window system making its window active.
    QTest::mouseClick(area.HistoryBox().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Proves that the history window really got the focus. Without this, the next check would also
    // pass if the activation had never happened.
    ASSERT_TRUE(FocusVisits(area));
    EXPECT_TRUE(FocusReaches(run->Main()));
    EXPECT_EQ(QApplication::activeWindow(), &run->Main());
    EXPECT_TRUE(area.isVisible());

    // The "+" key still adds, since it reaches the main window.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Plus, Qt::KeypadModifier);
    // The key went to whichever window held the focus. The total becomes 2.0, from 20000 counts,
    // just when that was the main window.
    EXPECT_EQ(run->Model().Text("TxtAccumL"), "2.0");
}

// The lookup needs no running program, so this test uses no fixture. A menu item that belongs to
// no history window gives nullopt.
TEST(HistoryWindowsMenu, EachWindowItemNamesItsWindow) {
    EXPECT_EQ(HistoryWindows::KindOfMenuItem("MnuLHist"), HistoryKind::Length);
    EXPECT_EQ(HistoryWindows::KindOfMenuItem("MnuCFHist"), HistoryKind::CutFill);
    EXPECT_EQ(HistoryWindows::KindOfMenuItem("MnuCostHist"), HistoryKind::Cost);
    EXPECT_EQ(HistoryWindows::KindOfMenuItem("MnuClearScreen"), std::nullopt);
}

} // namespace
} // namespace kestrava
