/*
 * Drives a real main window to check that a PDF page stating its scale in a viewport opens at that
 * scale, and that an unusable statement leaves the sheet with none. The drawings are written to a
 * temporary directory, Open builds the window over a settings file there, and results are read
 * from the session's model and current sheet. A separate test checks where the scale region
 * commands sit in the settings menu.
 */
#include "../../platform_qt/drawing/BadDrawingFiles.h"
#include "../MainWindowFakes.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/main/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kestrava {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The mouse at 10 lines per mm; the settings file's scale is 1:250, which no drawing here states.
const char* const MouseIni =
    "[Main]\r\nEmulation=Format7\r\nScale=250\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\n"
    "Beeps=OFF\r\n";

// A page of 1000 by 500 points with one viewport over all of it; 1:100 in metres, a point of paper being
// 0.0352777... m.
QByteArray PageWithViewport(const char* measure) {
    return test::bad_drawing::PdfOfPageSize(
        "1000", "500", QByteArrayLiteral("/VP [<< /Type /Viewport /BBox [0 0 1000 500] /Measure ") + measure +
                           QByteArrayLiteral(" >>]"));
}

class DrawingScalesTest : public ::testing::Test, protected testing::MainWindowFakes {
  protected:
    DrawingScalesTest() : app_(test::ShellTestApp()) {}
    // The window goes first, while the directory and the fakes it was built with still exist.
    ~DrawingScalesTest() override { window_.reset(); }

    // Must run before S, Text or any use of window_, which is null until then. The settings file
    // is written first because the window is given its path.
    MainWindow& Open() {
        WriteFile(dir_.File("Kestrava.Ini"), MouseIni);
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), Services([] {}));
        window_->resize(1100, 760);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 2000));
        return *window_;
    }
    Session& S() { return window_->GetSession(); }
    QString Path(const char* name) const { return QString::fromStdString(dir_.File(name)); }
    std::string Text(const char* name) const { return window_->GetSession().Model().Text(name); }

    QApplication& app_;
    TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(DrawingScalesTest, APageStatingItsScaleOpensWithItInForceAndADamagedOneWithANote) {
    // A point is 25.4/72 = 0.35278 mm of paper; at 1:100 that is 35.278 mm, the 0.035278 m given
    // as /C.
    ASSERT_TRUE(test::bad_drawing::Write(
        Path("stated.pdf"), PageWithViewport("<< /Type /Measure /Subtype /RL /R (1:100) /X [<< /Type /NumberFormat "
                                             "/U (m) /C 0.03527777777777778 /D 100 >>] >>")));
    // Neither the ratio 1:0 nor the text given as /C yields a factor.
    ASSERT_TRUE(test::bad_drawing::Write(
        Path("damaged.pdf"), PageWithViewport("<< /Type /Measure /Subtype /RL /R (1:0) /X [<< /U (m) /C (none) >>] >>")));
    Open();
    window_->RunCommand("Command1");

    ASSERT_TRUE(window_->Drawings().Open(Path("stated.pdf")));
    EXPECT_EQ(Text("TxtStatus"), "Scale from the drawing: 1:100");
    EXPECT_EQ(Text("TxtScale"), "1:100");
    EXPECT_EQ(Text("TxtFit"), "1:100 from the drawing");
    EXPECT_EQ(S().Sheets().Current().Calibration.Scale.Origin, ScaleOrigin::Drawing);

    ASSERT_TRUE(window_->Drawings().Open(Path("damaged.pdf")));
    EXPECT_EQ(Text("TxtStatus"), "Viewport 1 has no usable conversion factor: its scale is left out.");
    // Neither the settings file's 1:250 nor the previous sheet's 1:100 may stand in here.
    EXPECT_EQ(Text("TxtFit"), "No scale yet");
    EXPECT_EQ(S().Sheets().Current().Calibration.Scale.Origin, ScaleOrigin::None);
    EXPECT_TRUE(S().Sheets().Current().Regions.empty());

    // Shown again, the stated page keeps the scale the user set over the drawing's.
    window_->RunCommand("MnuScale1_5");
    ASSERT_TRUE(window_->Drawings().Open(Path("stated.pdf")));
    window_->RunCommand("MnuScale1_7");
    const std::string chosen = Text("TxtScale");
    // Were the chosen scale 1:100 too, the last check could not tell it from the drawing's.
    ASSERT_NE(chosen, "1:100");
    ASSERT_TRUE(window_->Drawings().Open(Path("damaged.pdf")));
    ASSERT_TRUE(window_->Drawings().Open(Path("stated.pdf")));
    EXPECT_EQ(Text("TxtScale"), chosen);
}

TEST_F(DrawingScalesTest, TheRegionCommandsFollowCheckDimensionInTheSettingsMenu) {
    Open();
    auto* settings = window_->findChild<QMenu*>(QStringLiteral("MnuSettings"));
    ASSERT_NE(settings, nullptr);
    QStringList names;
    for (QAction* action : settings->actions()) {
        // A submenu's object name is on its QMenu, not on the action that opens it.
        const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
        names << name;
    }
    const qsizetype check = names.indexOf(QStringLiteral("MnuCheckDimension"));
    // A missing entry gives -1, and check + 1 would then point at the menu's first entry.
    ASSERT_GE(check, 0);
    // Past the end, value gives an empty string, so a missing command fails the comparison instead
    // of reading out of range.
    EXPECT_EQ(names.value(check + 1), QStringLiteral("MnuNewScaleRegion"));
    EXPECT_EQ(names.value(check + 2), QStringLiteral("MnuDeleteScaleRegion"));
    auto* item = window_->findChild<QAction*>(QStringLiteral("MnuNewScaleRegion"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("New Scale Re&gion"));
}

} // namespace
} // namespace kestrava
