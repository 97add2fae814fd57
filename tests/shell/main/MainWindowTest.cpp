/*
 * Drives a real main window with Qt's simulated mouse and key events and checks what a user would
 * see: box texts, check marks, pixels of the plan image, focus, dialogs and the saved settings
 * file. The fixture writes a settings file into a temporary directory, builds the window on fake
 * services and shows it, and the tests then reach controls by object name. Figures are traced by
 * clicking plan pixels and converting those same pixels back to tablet counts, so expected areas
 * follow the points really clicked. Open has to run before the helpers that use the window, and
 * Start (Command1) before a figure is traced.
 */
#include "../MainWindowFakes.h"
#include "../ModalDialog.h"
#include "../ShellTestApp.h"
#include "../ShowsBothEnds.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/history/HistoryWindow.h"
#include "shell/history/HistoryWindows.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MenuBuilder.h"
#include "shell/plan/PlanWidget.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrava {
namespace {

using testing::FakeClipboard;
using testing::FakeClock;
using testing::FakeDialogs;
using testing::FakeHelp;
using testing::FakeSerialPort;
using testing::FakeSound;
using testing::ReadFile;
using testing::TempDir;
using testing::WithModalDialog;
using testing::WriteFile;

// 1:1000 on a tablet of 10 lines per mm: one count is 0.1 m on the ground.
const char* const MeasuringIni =
    "[Main]\r\nScale=1000\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\nBeeps=OFF\r\n";

QString Q(const char* text) { return QString::fromUtf8(text); }

// The main window of one run on a settings file of the test's own, on fake services.
class MainWindowTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    // Qt needs the application object before the first widget exists; Open creates the window
    // later, so taking the application here is early enough.
    MainWindowTest() : app_(test::ShellTestApp()) {}
    // The window goes first, while the directory, the counter its end callback increments and the
    // fakes of the base class still exist.
    ~MainWindowTest() override { window_.reset(); }

    MainWindow& Open(const std::string& ini = MeasuringIni, bool fakeEnd = true) {
        WriteFile(IniPath(), ini);
        // With fakeEnd the end of the run only increments ended_ and the test goes on. An empty
        // function instead leaves the window to end the application's event loop, which only the
        // event loop test wants.
        const MainWindowServices services = Services(fakeEnd ? std::function<void()>([this] { ++ended_; }) : nullptr);
        // The new window is constructed before the assignment destroys an old one. Tests that call
        // Open in a loop therefore reset window_ at the end of each pass, so that two main windows
        // never share the settings file and the fakes.
        window_ = std::make_unique<MainWindow>(IniPath(), services);
        window_->show();
        window_->activateWindow();
        // Activation arrives through the event loop, and hasFocus() is false in an inactive
        // window, so the focus tests depend on this wait. It is an EXPECT because the ASSERT
        // macros cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), 2000));
        return *window_;
    }

    std::string IniPath() const { return dir_.File("Kestrava.Ini"); }
    MainWindow& W() { return *window_; }
    // The search covers all descendants and needs both the type and the name to match, so a null
    // result can mean a wrong type as well as a wrong name.
    template <class T> T* Find(const char* name) { return window_->findChild<T*>(Q(name)); }
    QAction* Action(const char* name) { return Find<QAction>(name); }
    // A wrong name gives a text that fails the comparison readably instead of a null dereference.
    QString BoxText(const char* name) {
        auto* box = Find<QLineEdit>(name);
        return box ? box->text() : QStringLiteral("<missing>");
    }

    // A click on the plan view at a pixel; returns the tablet position it stands for.
    QPointF ClickPlan(QPoint pixel, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&W().Plan(), button, Qt::NoModifier, pixel);
        return W().Plan().ToTablet(QPointF(pixel));
    }
    // toPoint rounds to a whole pixel, so a position taken to a pixel and back through ToTablet
    // can differ slightly from the counts asked for. Compute expected values from what ClickPlan
    // returns, not from the arguments given here.
    QPoint PixelOf(double x, double y) { return W().Plan().ToWidget(x, y).toPoint(); }

    QApplication& app_;
    TempDir dir_;
    // Calls of the fake end callback. Open does not clear it, so a test that opens several windows
    // sets it to 0 itself.
    int ended_ = 0;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(MainWindowTest, WindowCarriesTitleIconAndEveryControlName) {
    Open();
    EXPECT_EQ(W().objectName(), Q("Form1"));
    EXPECT_EQ(W().windowTitle(), Q("Kestrava Professional"));
    EXPECT_FALSE(W().windowIcon().isNull());
    // Looked up as plain QWidget because the list mixes labels, boxes, buttons and other controls;
    // EXPECT lets one run report every missing name.
    for (const char* name : {"Label1", "CmdPlus", "CmdMinus", "LblLength", "TxtLength", "LblArea", "TxtArea",
                             "LblVolume", "TxtVolume", "LblCandF", "TxtCutandFill", "LblCost", "TxtCost", "Image2",
                             "Label6", "LblX", "TxtX", "LblY", "TxtY", "Label2", "TxtScale", "Label3", "TxtUnits",
                             "Label5", "TxtSlope", "LblDepth", "TxtDepth", "LblRate", "TxtRate", "Label4",
                             "TxtStatus", "Light1", "Light2", "Command1"})
        EXPECT_NE(W().findChild<QWidget*>(Q(name)), nullptr) << name;
    EXPECT_EQ(Find<QLabel>("Label6")->text(), Q("Kestrava"));
    EXPECT_TRUE(Find<QLabel>("Label6")->font().bold());
    // The plan area lies between the strips, and the Start button is on it.
    EXPECT_EQ(Find<QPushButton>("Command1")->parentWidget(), &W().Plan());
    EXPECT_EQ(Find<QPushButton>("Command1")->text(), Q("Start"));
    // At least the design size, and on the screen.
    EXPECT_GE(W().width(), 632);
    EXPECT_GE(W().height(), 435);
    // geometry() leaves out the window frame, and availableGeometry() leaves out what the desktop
    // reserves, such as a task bar.
    EXPECT_TRUE(W().screen()->availableGeometry().contains(W().geometry()));
}

TEST_F(MainWindowTest, MenuBarHoldsTheTopMenusInOrder) {
    Open();
    QStringList titles, names;
    for (QAction* top : W().menuBar()->actions()) {
        titles << top->text();
        names << top->menu()->objectName();
    }
    // Comparing the joined lists checks number, order and spelling together, and a failure prints
    // both rows whole.
    EXPECT_EQ(titles.join(Q("|")), Q("&File|&Edit|&Settings|&View|&Mode|&Item|&Window|&Help"));
    EXPECT_EQ(names.join(Q("|")), Q("MnuFile|MnuEdit|MnuSettings|MnuView|MnuMode|MnuItem|MnuWindow|MnuHelpMenu"));

    const std::pair<const char*, int> arrays[] = {{"MnuScale", 13}, {"MnuUnits", 8}, {"MnuSlope", 15}};
    // Item names are built from the menu's name and the position: "MnuScale" at i = 8 gives
    // "MnuScale1_8". A separator or an extra item inside one of these menus would shift the
    // positions. The size is asserted first because the loop indexes actions() without a check of
    // its own.
    for (const auto& [menu, count] : arrays) {
        QMenu* submenu = Find<QMenu>(menu);
        ASSERT_NE(submenu, nullptr) << menu;
        ASSERT_EQ(submenu->actions().size(), count) << menu;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(submenu->actions()[i]->objectName(), Q(menu) + QStringLiteral("1_%1").arg(i));
    }
    EXPECT_EQ(Action("MnuScale1_8")->text(), Q("1:500"));
    EXPECT_EQ(Action("MnuSlope1_2")->text(), QString::fromUtf8("&None (0\u00b0)"));
    EXPECT_TRUE(Action("MnuHyphen2")->isSeparator());
    EXPECT_TRUE(Action("MnuHyphen3")->isSeparator());
}

struct ItemAtLoad {
    const char* Name;
    const char* Caption;
    const char* Shortcut;
    // What MenuBuilder::HelpTopic returns for the item. 0 belongs to items on which F1 opens the
    // contents, as the F1 test shows with MnuPrintScreen.
    int Topic;
    bool Checked;
    bool Enabled;
};

TEST_F(MainWindowTest, MenuItemsAtLoadWithDefaultSettings) {
    // An empty file names no setting, so the marks expected below are those of the defaults.
    Open("");
    const ItemAtLoad items[] = {
        {"MnuPrintScreen", "&Print Screen", "", 0, false, true},
        {"MnuExit", "E&xit", "", 0, false, true},
        {"MnuAdd", "&Add to Accumulators", "Ctrl+A", 11, false, true},
        {"MnuSubtract", "&Subtract From Accumulators", "Ctrl+S", 11, false, true},
        {"MnuResetAccum", "&Reset Accumulators", "", 11, false, true},
        {"MnuUndo", "&Undo", "Ctrl+Z", 0, false, true},
        {"MnuRedo", "&Redo", "Ctrl+Y", 0, false, false}, // nothing to make again yet
        {"MnuTablet", "&Tablet Configuration...", "", 17, false, true},
        {"MnuTabletReset", "&Reset Tablet", "", 0, false, false},
        {"MnuDepth", "&Depth or Interval...", "", 9, false, true},
        {"MnuRate", "&Rate...", "", 24, false, true},
        {"MnuBeeps", "&Beeps", "", 0, true, true}, // "Beeps" defaults to ON
        {"MnuSlope1_2", "&None (0\u00b0)", "", 8, true, true},
        {"MnuScale1_7", "1:200", "", 7, true, true}, // the default scale
        {"MnuUnits1_0", "&Metres", "", 6, true, true},
        {"MnuLengthMode", "&Length Mode", "", 23, false, true},
        {"MnuCFStart", "&Start Cut and Fill", "", 5, false, true},
        {"MnuCFStop", "St&op Cut and Fill", "", 5, false, false},
        {"MnuLHist", "&Lengths", "", 10, true, true},
        {"MnuCostHist", "&Derived", "", 10, true, true},
        {"MnuClearScreen", "&Redraw", "", 0, false, true},
        {"MnuAbout", "&About", "", 0, false, true},
        {"MnuPasteL", "Copy &Length", "", 16, false, true},
        {"MnuAutoPasteA", "AutoCopy &Areas", "", 16, false, true},
    };
    for (const auto& item : items) {
        QAction* action = Action(item.Name);
        ASSERT_NE(action, nullptr) << item.Name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.Caption)) << item.Name;
        // toString() gives the portable form by default, so "Ctrl+A" compares equal on every
        // platform.
        EXPECT_EQ(action->shortcut().toString(), Q(item.Shortcut)) << item.Name;
        EXPECT_EQ(MenuBuilder::HelpTopic(action), item.Topic) << item.Name;
        EXPECT_EQ(action->isChecked(), item.Checked) << item.Name;
        EXPECT_EQ(action->isEnabled(), item.Enabled) << item.Name;
    }
    // Toggles show their box even while unchecked.
    EXPECT_TRUE(Action("MnuLengthMode")->isCheckable());
    // A submenu has no item of its own in the list above; its caption sits on the action that
    // stands for it in the parent menu.
    EXPECT_EQ(Find<QMenu>("CopyData")->menuAction()->text(), Q("Copy Data to Clipboard..."));
    EXPECT_EQ(Find<QMenu>("MnuAutoCopy")->menuAction()->text(), Q("Auto&Copy to Clipboard ..."));
}

TEST_F(MainWindowTest, SettingsDecideTheWindowAndBeepsMarksAtLoad) {
    Open("[Main]\r\nShowVolume=NO\r\nShowLength=no\r\nBeeps=OFF\r\nShowInitHelp=NO\r\n");
    EXPECT_FALSE(Action("MnuVHist")->isChecked());
    EXPECT_TRUE(Action("MnuLHist")->isChecked()); // only the exact "NO" unchecks
    EXPECT_FALSE(Action("MnuBeeps")->isChecked());
}

struct CaptionCase {
    const char* Label;
    const char* Box;
    // The accessible name expected on the box. It includes the unit, and since the settings file
    // names no units these are the captions for metres.
    const char* Caption;
};

TEST_F(MainWindowTest, EveryBoxIsTheBuddyOfItsCaption) {
    Open();
    const CaptionCase cases[] = {
        {"LblLength", "TxtLength", "Len(M)"}, {"LblArea", "TxtArea", "Area(Sq.M)"},
        {"LblVolume", "TxtVolume", "Vol(Cu.M)"}, {"LblCandF", "TxtCutandFill", "Cut&Fill"},
        {"LblCost", "TxtCost", "Cost"},       {"LblX", "TxtX", "X Co-ord"},
        {"LblY", "TxtY", "Y Co-ord"},         {"Label2", "TxtScale", "Scale"},
        {"Label3", "TxtUnits", "Units"},      {"Label5", "TxtSlope", "Slope"},
        {"LblDepth", "TxtDepth", "Depth (m)"}, {"LblRate", "TxtRate", "Rate/Area"},
        {"Label4", "TxtStatus", "Status"},
    };
    for (const auto& c : cases) {
        auto* label = Find<QLabel>(c.Label);
        auto* box = Find<QLineEdit>(c.Box);
        ASSERT_TRUE(label && box) << c.Label;
        EXPECT_EQ(label->buddy(), box) << c.Label;
        EXPECT_EQ(box->accessibleName(), QString::fromUtf8(c.Caption)) << c.Box;
    }
    // Shown at load: the design texts and the settings in force.
    EXPECT_EQ(BoxText("TxtStatus"), Q("Inactive"));
    EXPECT_EQ(BoxText("TxtX"), Q("X Value"));
    EXPECT_EQ(BoxText("TxtScale"), Q("1:1000"));
    EXPECT_EQ(BoxText("TxtUnits"), Q("M"));
    EXPECT_FALSE(Find<QLineEdit>("TxtVolume")->isVisible()); // no depth yet
    EXPECT_FALSE(Find<QLineEdit>("TxtCutandFill")->isVisible());
    // isVisible() is also false when a parent is hidden, so this visible box shows that the two
    // results above come from the boxes themselves.
    EXPECT_TRUE(Find<QLineEdit>("TxtArea")->isVisible());
}

// Shoelace area of the figure's corners, in square metres at 0.1 m a count.
double AreaSquareMetres(const std::vector<QPointF>& corners) {
    // Each side adds its cross product, and the modulo joins the last corner to the first, so
    // callers leave out the closing point. The square (1000,1000), (2000,1000), (2000,2000),
    // (1000,2000) gives -1, +2, +2 and -1 million, 2,000,000 together; half of that times 0.01 is
    // 10,000 square metres.
    double twice = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const QPointF& a = corners[i];
        const QPointF& b = corners[(i + 1) % corners.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    // The sign of the sum depends on the direction of tracing, so it is dropped. The factor 0.1
    // appears twice because an area scales with the square of the count size, and it holds only
    // for the scale and resolution of MeasuringIni.
    return std::abs(twice) / 2 * 0.1 * 0.1;
}

bool HasPixel(const QImage& image, QRect area, QRgb colour) {
    // The area is given in widget coordinates while the image may hold more pixels than that: at a
    // ratio of 2, a 5 by 5 area at (10, 10) becomes 10 by 10 at (20, 20). Callers therefore pass
    // the same coordinates they click with.
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    // bottom() and right() of a QRect are the last row and column inside it, hence <=. Points
    // outside the image are skipped before pixel() is called, and the masks leave alpha out of the
    // comparison.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) return true;
    // An area that is empty or lies wholly outside the image ends here too, so a false result
    // alone does not prove that the area was on the image.
    return false;
}

TEST_F(MainWindowTest, MouseTracesASquareAndTheWindowShowsItsAreaAndLetter) {
    Open();
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(BoxText("TxtStatus"), Q("Waiting"));
    EXPECT_FALSE(Find<QPushButton>("Command1")->isEnabled());
    EXPECT_EQ(Find<QPushButton>("Command1")->text(), Q("WAIT"));
    // The focus leaves the disabled button for the plan, not for the depth box.
    EXPECT_TRUE(W().Plan().hasFocus());
    // The depth box is emptied when the user starts working in it, so a 0 still standing there
    // shows that it did not get the focus on the way.
    EXPECT_EQ(BoxText("TxtDepth"), Q("0"));
    // Start paints the tablet white.
    EXPECT_TRUE(HasPixel(W().Plan().Surface().Image(), QRect(PixelOf(2000, 1500), QSize(1, 1)), qRgb(255, 255, 255)));

    const QPoint corners[] = {PixelOf(1000, 1000), PixelOf(2000, 1000), PixelOf(2000, 2000), PixelOf(1000, 2000)};
    std::vector<QPointF> traced;
    // Collects the positions after rounding to pixels, which are the ones the window measured.
    for (QPoint corner : corners) traced.push_back(ClickPlan(corner));
    EXPECT_EQ(BoxText("TxtStatus"), Q("Measuring"));
    EXPECT_EQ(BoxText("TxtArea"), Q("Measuring"));
    // The same pixel as the first click, so it hits the first point exactly. Its position is not
    // added to traced, because the area function closes the figure itself.
    ClickPlan(corners[0]); // back on the first point closes the outline

    const double area = AreaSquareMetres(traced);
    ASSERT_GT(area, 9000.0); // the pixels stand for about 100 m by 100 m
    EXPECT_EQ(BoxText("TxtArea"), QString::number(area, 'f', 1));
    EXPECT_EQ(BoxText("TxtStatus"), Q("Waiting"));
    const std::string history = W().GetSession().Model().Text("TxtAHist");
    // The first figure gets the letter A. Only the end of the history is compared, since other
    // text may stand before the new line.
    const std::string line = "\r\nA:" + QString::number(area, 'f', 1).toStdString() + " \r\n";
    EXPECT_TRUE(history.ends_with(line)) << history;

    const QImage& plan = W().Plan().Surface().Image();
    // The letter in red at the first point, the sides in black.
    EXPECT_TRUE(HasPixel(plan, QRect(corners[0] - QPoint(2, 20), QSize(24, 24)), qRgb(255, 0, 0)));
    // The middle of a side keeps clear of the corner where the letter is drawn; three rows of
    // pixels allow for one pixel of rounding either way.
    const QPoint middleOfBottom = (corners[0] + corners[1]) / 2;
    EXPECT_TRUE(HasPixel(plan, QRect(middleOfBottom - QPoint(0, 1), QSize(1, 3)), qRgb(0, 0, 0)));
}

TEST_F(MainWindowTest, PlanStaysBlankOnRepaintBeforeStartAndComesBackAfter) {
    Open();
    // Uses the image's size in device-independent units because HasPixel multiplies by the pixel
    // ratio itself.
    const auto whiteAnywhere = [this] {
        const QImage& plan = W().Plan().Surface().Image();
        return HasPixel(plan, QRect(QPoint(0, 0), plan.deviceIndependentSize().toSize()), qRgb(255, 255, 255));
    };
    // The plan spans the window's width; its image follows its size.
    const auto planResizedTo = [this](int width) {
        return W().Plan().width() == width &&
               W().Plan().Surface().Image().deviceIndependentSize().toSize() == W().Plan().size();
    };
    const int planWidth = W().Plan().width();
    W().resize(W().width() - 40, W().height() - 30);
    // The resize reaches the plan through the event loop. Looking at the image before both the
    // widget and the image have the new size would test the old picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return planResizedTo(planWidth - 40); }, 2000));
    EXPECT_FALSE(whiteAnywhere());

    // From here on there is a white tablet to bring back. Growing the window to its first size
    // replaces the image again, so the white found below was painted by the repaint and not left
    // over from Start.
    W().RunCommand("Command1");
    W().resize(W().width() + 40, W().height() + 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return planResizedTo(planWidth); }, 2000));
    EXPECT_TRUE(whiteAnywhere());
}

TEST_F(MainWindowTest, UnitsMenuChangesTheUnitsBoxCaptionsAndCheckMark) {
    Open();
    Action("MnuUnits1_1")->trigger();
    EXPECT_EQ(BoxText("TxtUnits"), Q("Feet"));
    EXPECT_EQ(Find<QLabel>("LblLength")->text(), Q("Len(Ft)"));
    EXPECT_TRUE(Action("MnuUnits1_1")->isChecked());
    EXPECT_FALSE(Action("MnuUnits1_0")->isChecked());
    // Choosing the unit in force again keeps its mark, whatever Qt did to the checkable item.
    Action("MnuUnits1_1")->trigger();
    EXPECT_TRUE(Action("MnuUnits1_1")->isChecked());
}

TEST_F(MainWindowTest, DepthTypedInTheBoxIsTakenOnEnter) {
    Open();
    auto* depth = Find<QLineEdit>("TxtDepth");
    // The reason matters: it presents the focus change as a click by the user, which is the case
    // in which the box is emptied.
    depth->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(depth->text(), QString()); // emptied as the user starts working in it
    QTest::keyClicks(depth, QStringLiteral("2.5"));
    QTest::keyClick(depth, Qt::Key_Return);
    EXPECT_EQ(depth->text(), Q("2.5"));
    EXPECT_DOUBLE_EQ(W().GetSession().Settings().Depth, 2.5);
    EXPECT_TRUE(Find<QPushButton>("Command1")->hasFocus());

    // The rows run in order on one window, each starting from the depth the row before left: 2.5
    // becomes 1.0 in the first, and 1.0 stays through the other two.
    const std::pair<const char*, const char*> entries[] = {
        {"", "1.0"},    // an empty box means one metre
        {"", "1.0"},    // the same depth again still shows in the emptied box
        {"abc", "1.0"}, // not a number: the depth in force is shown again
    };
    for (const auto& [typed, shown] : entries) {
        // Enter has handed the focus to the Start button, so every pass enters the box anew and
        // finds it emptied.
        depth->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(depth, Q(typed));
        QTest::keyClick(depth, Qt::Key_Return);
        EXPECT_EQ(depth->text(), Q(shown)) << typed;
    }
    EXPECT_DOUBLE_EQ(W().GetSession().Settings().Depth, 1.0);
}

TEST_F(MainWindowTest, WindowMenuShowsAndHidesAHistoryWindowWithItsMark) {
    Open();
    QWidget* frmLen = W().Histories().Window(HistoryKind::Length);
    ASSERT_NE(frmLen, nullptr);
    ASSERT_FALSE(frmLen->isVisible()); // not before Start
    // The item is already checked at load, because ShowLength is not "NO", although the window is
    // still hidden. The first trigger thus has to go by whether the window is visible and end with
    // the mark on; simply flipping the mark would hide what should be shown.
    Action("MnuLHist")->trigger();
    EXPECT_TRUE(frmLen->isVisible());
    EXPECT_TRUE(Action("MnuLHist")->isChecked());
    Action("MnuLHist")->trigger();
    EXPECT_FALSE(frmLen->isVisible());
    EXPECT_FALSE(Action("MnuLHist")->isChecked());
    // Hiding the window also changes the setting, in the exact spelling that unchecks the item at
    // the next load.
    EXPECT_EQ(W().GetSession().Settings().ShowLength, "NO");
}

enum class ExitPath { FileExit, CloseWindow, AltF4 };

TEST_F(MainWindowTest, EveryExitPathSavesTheSettingsOnce) {
    for (ExitPath path : {ExitPath::FileExit, ExitPath::CloseWindow, ExitPath::AltF4}) {
        SCOPED_TRACE(static_cast<int>(path));
        ended_ = 0;
        Open();
        Action("MnuBeeps")->trigger(); // OFF -> ON, kept in memory until the exit
        // The toggle must not reach the file yet, so the content is still byte for byte what Open
        // wrote.
        ASSERT_EQ(ReadFile(IniPath()), MeasuringIni);
        switch (path) {
        case ExitPath::FileExit: Action("MnuExit")->trigger(); break;
        case ExitPath::CloseWindow: W().close(); break;
        // The key event is delivered inside Qt, to the plan and not to the operating system, so
        // the program's own handling of Alt+F4 has to close the window.
        case ExitPath::AltF4: QTest::keyClick(&W().Plan(), Qt::Key_F4, Qt::AltModifier); break;
        }
        const std::string saved = ReadFile(IniPath());
        EXPECT_NE(saved.find("Beeps=ON"), std::string::npos);
        // MeasuringIni has no tablet width, so finding one shows that the exit writes settings the
        // file did not name before.
        EXPECT_NE(saved.find("Tablet Width=457"), std::string::npos);
        EXPECT_EQ(ended_, 1);
        EXPECT_FALSE(W().isVisible());

        // Once ended, nothing writes the file again.
        WriteFile(IniPath(), "[Main]\r\n");
        W().close();
        Action("MnuExit")->trigger();
        EXPECT_EQ(ReadFile(IniPath()), "[Main]\r\n");
        EXPECT_EQ(ended_, 1);
        window_.reset();
    }
}

struct DialogCommand {
    const char* Item;
    const char* Dialog;
    bool DropsTopMost; // shown inside the modal bracket
};

TEST_F(MainWindowTest, ShellCommandsOpenTheirDialogs) {
    const DialogCommand commands[] = {
        {"MnuDepth", "DlgDepth", true},
        {"MnuRate", "DlgRate", true},
        {"MnuAbout", "AboutBox", false},
    };
    Open();
    // Rejecting closes the dialog without accepting its values, so the commands in the loop do not
    // influence each other through the settings.
    const auto reject = [](QDialog& d) { d.reject(); };
    // The tablet dialog only before Start: measuring disables its item.
    EXPECT_EQ(WithModalDialog([&] { Action("MnuTablet")->trigger(); }, reject), Q("DlgCfg"));
    W().RunCommand("Command1");
    EXPECT_FALSE(Action("MnuTablet")->isEnabled());
    HistoryWindow* lengths = W().Histories().Window(HistoryKind::Length);
    ASSERT_TRUE(lengths && lengths->isVisible());
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Item);
        // Needed on every pass: a dialog with DropsTopMost leaves the history windows lowered
        // after it closes. After MnuDepth, TopMost() is false until this redraw sets it again for
        // MnuRate.
        W().RunCommand("MnuClearScreen"); // the redraw puts the history windows back on top
        ASSERT_TRUE(lengths->TopMost());
        EXPECT_EQ(WithModalDialog([&] { Action(c.Item)->trigger(); }, reject), Q(c.Dialog));
        EXPECT_EQ(lengths->TopMost(), !c.DropsTopMost);
    }
}

TEST_F(MainWindowTest, ExitLeavesTheRunningEventLoopByItself) {
    Open(MeasuringIni, false);
    // A zero timer fires only once the loop runs, so the exit is triggered from inside exec() and
    // not before it.
    QTimer::singleShot(0, &W(), [this] { Action("MnuExit")->trigger(); });
    QTimer safety;
    safety.setSingleShot(true);
    // The code 2 makes a timeout fail the comparison with 0 below instead of hanging the whole
    // run.
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(2); }); // only if the exit did not
    safety.start(5000);
    // The application's own loop, which also leaves the later tests' dialogs free to run again.
    EXPECT_EQ(QApplication::exec(), 0);
    // The settings have to be on disk by the time the loop has returned.
    EXPECT_NE(ReadFile(IniPath()).find("Tablet Width=457"), std::string::npos);
}

TEST_F(MainWindowTest, F1OpensTheTopicOfTheHighlightedMenuItemElseTheContents) {
    Open();
    // With no menu open, F1 and the Help item both ask for topic 0, which gives the two zeros
    // below.
    QTest::keyClick(&W().Plan(), Qt::Key_F1);
    Action("MnuHelp")->trigger();
    EXPECT_EQ(help_.Topics, (std::vector<int>{0, 0}));

    const std::pair<const char*, const char*> highlighted[] = {
        {"MnuScale", "MnuScale1_8"}, {"MnuFile", "MnuPrintScreen"}, {"MnuSettings", "MnuRate"}};
    // In the order of the rows above: 7 for a scale item, 0 for an item with no topic, 24 for the
    // rate.
    const std::vector<int> topics{7, 0, 24};
    help_.Topics.clear();
    for (const auto& [menuName, itemName] : highlighted) {
        QMenu* menu = Find<QMenu>(menuName);
        // popup() returns at once, while exec() would hold the test inside the menu's own loop.
        menu->popup(W().mapToGlobal(QPoint(20, 20)));
        // Highlights the item as the pointer or arrow keys would; F1 goes by this item and not by
        // the menu.
        menu->setActiveAction(Action(itemName));
        QTest::keyClick(menu, Qt::Key_F1);
        EXPECT_FALSE(menu->isVisible()) << itemName; // the menus close before the help opens
    }
    EXPECT_EQ(help_.Topics, topics);
}

TEST_F(MainWindowTest, FirstRunDialogOpensAboutATenthOfASecondAfterLoadWhenAskedFor) {
    // Only the exact upper-case "YES" asks for the dialog, so "Yes" counts as no.
    const std::pair<const char*, bool> cases[] = {{"YES", true}, {"Yes", false}, {"NO", false}};
    for (const auto& [value, shown] : cases) {
        SCOPED_TRACE(value);
        Open(std::string("[Main]\r\nShowInitHelp=") + value + "\r\n");
        // The clock is a fake one, so no real time is waited for. After 0.09 s nothing may have
        // opened, and the next step brings the total to 0.11 s, which places the delay between the
        // two. An empty name means that no dialog appeared.
        EXPECT_EQ(WithModalDialog([this] { clock_.Advance(0.09); }, [](QDialog& d) { d.reject(); }), QString());
        const QString seen = WithModalDialog([this] { clock_.Advance(0.02); }, [](QDialog& d) { d.reject(); });
        EXPECT_EQ(seen, shown ? Q("DlgInitH") : QString());
        window_.reset();
    }
}

TEST_F(MainWindowTest, AccumulatorKeysAndButtonsTakeTheLastFigure) {
    Open();
    W().RunCommand("Command1");
    // Legs of 500 counts, 50 m each, make a right triangle of about 1250 square metres.
    const QPoint corners[] = {PixelOf(1000, 1000), PixelOf(1500, 1000), PixelOf(1500, 1500)};
    const auto triangle = [&] {
        for (QPoint corner : corners) ClickPlan(corner);
        ClickPlan(corners[0]);
    };
    const DisplayModel& model = W().GetSession().Model();
    triangle();
    const std::string area = model.Text("TxtArea");
    // With an area of 0.0, adding and subtracting would look the same and the checks below would
    // prove nothing.
    ASSERT_NE(area, "0.0");
    QTest::keyClick(&W().Plan(), Qt::Key_Plus);
    EXPECT_EQ(model.Text("TxtAccumA"), area);

    // A figure can be taken only once and the plus key has used up the first, so subtracting needs
    // a new one. The same pixels give the same area, which brings the total back to 0.0.
    triangle();
    QTest::mouseClick(Find<QPushButton>("CmdMinus"), Qt::LeftButton);
    EXPECT_EQ(model.Text("TxtAccumA"), "0.0");
    QTest::mouseClick(Find<QPushButton>("CmdPlus"), Qt::LeftButton); // nothing waits to be added
    EXPECT_EQ(model.Text("TxtAccumA"), "0.0");
}

TEST_F(MainWindowTest, StartLeavesTheKeysWithThePlanEvenFromAnInactiveWindow) {
    // MeasuringIni ends with a line break inside [Main], so the added line becomes one more key of
    // that section.
    Open(std::string(MeasuringIni) + "Emulation=Format1\r\n");
    // Another window is active when Start is pressed (a click on a window that is not yet active).
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, 2000));
    // focusWidget() names the widget that will have the focus once the window is active, so it
    // works here, where hasFocus() would be false for every widget of this window.
    ASSERT_EQ(W().focusWidget(), Find<QPushButton>("Command1"));
    W().RunCommand("Command1");
    ASSERT_TRUE(W().GetSession().Running());
    EXPECT_FALSE(Find<QPushButton>("Command1")->isEnabled());
    other.close();
    // The focus set while the window was inactive takes effect only now, so hasFocus() can be
    // checked only after this activation.
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W(), 2000));
    EXPECT_TRUE(W().Plan().hasFocus());
    EXPECT_EQ(BoxText("TxtDepth"), Q("0"));
}

TEST_F(MainWindowTest, RubberBandFollowsThePointerWhileAFigureIsOpen) {
    Open();
    QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
    const QPoint first = PixelOf(1000, 1000);
    ClickPlan(first);
    const QImage& plan = W().Plan().Surface().Image();
    // Cyan drawn exclusive-or on white shows red, from the last point to the pointer; each move erases
    // the band drawn before it.
    const auto redAcross = [&](QPoint at) { return HasPixel(plan, QRect(at - QPoint(2, 2), QSize(5, 5)), qRgb(255, 0, 0)); };
    // The directions differ so that the midpoints lie well apart, at about (1300, 1000), (1000,
    // 1300) and (1200, 1200). No band crosses the midpoint of the one before, so red found there
    // can only be a band that was not erased.
    const QPoint moves[] = {PixelOf(1600, 1000), PixelOf(1000, 1600), PixelOf(1400, 1400)};
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        QTest::mouseMove(&W().Plan(), moves[i]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return redAcross((first + moves[i]) / 2); }, 2000));
        if (i > 0) {
            EXPECT_FALSE(redAcross((first + moves[i - 1]) / 2)) << i;
        }
    }
}

TEST_F(MainWindowTest, APressOnTheGreyedWaitButtonReachesThePlan) {
    Open();
    W().RunCommand("Command1");
    QPushButton* wait = Find<QPushButton>("Command1");
    ASSERT_FALSE(wait->isEnabled());
    // A square with one corner on the middle of the button, clicked as the user does: through the
    // window, which decides which widget is under the pointer.
    const QPoint onButton = wait->geometry().center();
    // geometry() is in the parent's coordinates and the button's parent is the plan, so the centre
    // is a plan pixel that ToTablet takes as it is.
    const QPointF c = W().Plan().ToTablet(QPointF(onButton));
    const QPoint corners[] = {onButton, PixelOf(c.x() + 800, c.y()), PixelOf(c.x() + 800, c.y() + 800),
                              PixelOf(c.x(), c.y() + 800)};
    std::vector<QPointF> traced;
    for (QPoint corner : {corners[0], corners[1], corners[2], corners[3], corners[0]}) {
        // A click sent to the native window needs window coordinates, while the corners are plan
        // pixels.
        const QPoint inWindow = W().Plan().mapTo(&W(), corner);
        QTest::mouseClick(W().windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
        traced.push_back(W().Plan().ToTablet(QPointF(corner)));
    }
    // The fifth click repeats the first corner to close the outline and is not a corner of its
    // own.
    traced.pop_back();
    // If the press on the button did not arrive, the figure would start at the second corner and
    // the last click would not close it, leaving the status at "Measuring".
    EXPECT_EQ(BoxText("TxtStatus").toStdString(), "Waiting") << "a press was lost";
    EXPECT_EQ(BoxText("TxtArea").toStdString(), QString::number(AreaSquareMetres(traced), 'f', 1).toStdString());
}

TEST_F(MainWindowTest, MenuShortcutsWorkWhateverBoxWasClicked) {
    Open();
    W().RunCommand("Command1");
    const QPoint corners[] = {PixelOf(1000, 1000), PixelOf(1500, 1000), PixelOf(1500, 1500)};
    const auto triangle = [&] {
        for (QPoint corner : {corners[0], corners[1], corners[2], corners[0]}) ClickPlan(corner);
    };
    const DisplayModel& model = W().GetSession().Model();
    triangle();
    const std::string area = model.Text("TxtArea");
    ASSERT_NE(area, "0.0");

    // A click into a result box leaves the focus where it was.
    for (const char* box : {"TxtArea", "TxtStatus", "TxtX", "TxtScale"}) {
        SCOPED_TRACE(box);
        // Read anew for every box, so each click is compared with the focus just before it.
        QWidget* before = W().focusWidget();
        QTest::mouseClick(Find<QLineEdit>(box), Qt::LeftButton);
        EXPECT_EQ(W().focusWidget(), before);
    }
    // The depth box, which the user types into, keeps the focus, and the shortcuts still work there.
    struct Case {
        bool InDepthBox;
        Qt::Key Key;
        const char* Total;
    };
    // The rows build on each other: the total goes to the area, back to 0.0, to the area and back
    // to 0.0, so their order cannot be changed freely.
    const Case cases[] = {
        {true, Qt::Key_A, area.c_str()}, {true, Qt::Key_S, "0.0"}, {false, Qt::Key_A, area.c_str()}, {false, Qt::Key_S, "0.0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.InDepthBox ? "depth box" : "plan") + (c.Key == Qt::Key_A ? " Ctrl+A" : " Ctrl+S"));
        // The first row takes the triangle measured above; each later row needs a fresh one, since
        // a figure taken once is no longer waiting. It is traced before the focus is set, as
        // clicks on the plan could move the focus.
        if (&c != cases) triangle();
        QWidget* focus = c.InDepthBox ? static_cast<QWidget*>(Find<QLineEdit>("TxtDepth")) : &W().Plan();
        if (c.InDepthBox) QTest::mouseClick(focus, Qt::LeftButton);
        else focus->setFocus();
        ASSERT_EQ(W().focusWidget(), focus);
        // A line edit normally claims Ctrl+A for selecting its text, so the depth box rows check
        // that the menu command gets the key there too.
        QTest::keyClick(focus, c.Key, Qt::ControlModifier);
        EXPECT_EQ(model.Text("TxtAccumA"), c.Total);
    }
}

// A number longer than its box is shown whole (smaller), never cut to its first or last digits, which
// read as another number: the results, the coordinates, the scale and the totals of the history
// windows. What the box holds, and copies, is the number as it is.
TEST_F(MainWindowTest, ANumberTooLongForItsBoxIsShownWhole) {
    Open();
    W().resize(1100, 700);
    W().RunCommand("Command1");
    DisplayModel& model = W().GetSession().Model();
    const QString number = QStringLiteral("11153634720000.0");
    for (const char* name : {"TxtLength", "TxtArea", "TxtVolume", "TxtCutandFill", "TxtCost", "TxtX", "TxtY",
                             "TxtScale", "TxtAccumL", "TxtAccumA", "TxtAccumV", "TxtAccumCF", "TxtAccumCost"}) {
        SCOPED_TRACE(name);
        // The search starts at the main window yet must also find the TxtAccum boxes, so the
        // history windows have to be its children in Qt's object tree.
        auto* box = Find<QLineEdit>(name);
        ASSERT_NE(box, nullptr);
        // Boxes such as TxtVolume are hidden while there is no depth, and what a box shows can be
        // judged only when it is visible.
        model.SetVisible(name, true);
        // The coordinates are paced while a tablet streams: they are shown straight.
        const bool paced = std::string(name) == "TxtX" || std::string(name) == "TxtY";
        const auto show = [&](const QString& text) {
            if (paced) box->setText(text);
            else model.SetText(name, text.toStdString());
        };
        EXPECT_TRUE(test::ShowsBothEnds(*box, show, number));
        // Fitting the number may change how it is drawn but not the text, which is what a copy
        // takes.
        EXPECT_EQ(box->text(), number);
        show(QStringLiteral("0.0"));
    }
}

} // namespace
} // namespace kestrava
