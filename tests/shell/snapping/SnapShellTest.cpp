#include "DrawingMaker.h"
#include "../MainWindowFakes.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/main/MainWindow.h"
#include "shell/main/MenuBuilder.h"
#include "shell/plan/PlanWidget.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/drawing/DrawingCommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kestrava {
namespace {

using testing::TempDir;
using testing::WriteFile;

const char* const MouseIni =
    "[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\n"
    "Beeps=OFF\r\n";

class SnapShellTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    SnapShellTest() { test::ShellTestApp(); }
    ~SnapShellTest() override { window_.reset(); }

    MainWindow& Open(const std::string& ini = MouseIni) {
        WriteFile(dir_.File("Kestrava.Ini"), ini);
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), Services([] {}));
        window_->resize(1100, 760);
        window_->show();
        window_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), 2000));
        return *window_;
    }
    Session& S() { return window_->GetSession(); }
    PlanWidget& Plan() { return window_->Plan(); }
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
    // The test sheet opened, its rectangle's four sides handed over as the page's own lines.
    void OpenSheetWithLines() {
        const QString pdf = QString::fromStdString(dir_.File("plan.pdf"));
        ASSERT_TRUE(drawing_maker::WritePdf(pdf, {}));
        ASSERT_TRUE(window_->Drawings().Open(pdf));
        const QRectF r = drawing_maker::Sheet{}.RectangleMm;
        DrawnLines lines;
        lines.Segments = {{r.left(), r.top(), r.right(), r.top()},
                          {r.right(), r.top(), r.right(), r.bottom()},
                          {r.right(), r.bottom(), r.left(), r.bottom()},
                          {r.left(), r.bottom(), r.left(), r.top()}};
        S().SetDrawnLines(std::move(lines));
    }
    // The widget point of a paper point.
    QPointF PixelOfMm(QPointF mm) {
        const FitPoint c = S().Drawings().State().PaperToCounts.Apply({mm.x(), mm.y()});
        return Plan().ToWidget(c.X, c.Y);
    }
    void MoveTo(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent move(QEvent::MouseMove, at, Plan().mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(&Plan(), &move);
    }
    // Runs `action`, which opens a modal dialog; `answer` sees it and closes it. Returns its objectName.
    QString WithModalDialog(const std::function<void()>& action, const std::function<void(QDialog&)>& answer) {
        QString seen;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                seen = dialog->objectName();
                answer(*dialog);
            }
        });
        poll.start();
        action();
        poll.stop();
        return seen;
    }

    TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(SnapShellTest, ViewSnapIsOnByDefaultAndTheKeySTurnsItOffAndOn) {
    Open();
    QAction* snap = Action("MnuSnap");
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->text(), QStringLiteral("&Snap"));
    EXPECT_EQ(snap->shortcut().toString(), QStringLiteral("S"));
    EXPECT_TRUE(snap->isCheckable());
    EXPECT_TRUE(snap->isChecked());
    QAction* settings = Action("MnuSnapSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), QStringLiteral("Snap Se&ttings..."));
    EXPECT_TRUE(window_->findChild<QMenu*>(QStringLiteral("MnuView"))->actions().contains(snap));

    Plan().setFocus();
    QTest::keyClick(window_.get(), Qt::Key_S);
    EXPECT_FALSE(snap->isChecked());
    EXPECT_FALSE(S().Snapping().On());
    QTest::keyClick(window_.get(), Qt::Key_S);
    EXPECT_TRUE(snap->isChecked());
    EXPECT_TRUE(S().Snapping().On());
    // The menu item too, and the choice is kept in the settings file.
    snap->trigger();
    EXPECT_FALSE(snap->isChecked());
    window_->RunCommand("MnuExit");
    window_.reset();
    EXPECT_NE(testing::ReadFile(dir_.File("Kestrava.Ini")).find("[Snap]\r\nSnap=OFF"), std::string::npos)
        << testing::ReadFile(dir_.File("Kestrava.Ini"));
}

TEST_F(SnapShellTest, SnapSettingsAreSetFromTheKeyboard) {
    Open();
    // OK takes the radius typed and the tick; Escape leaves both as they were.
    const QString seen = WithModalDialog([&] { window_->RunCommand("MnuSnapSettings"); }, [](QDialog& dialog) {
        auto* radius = dialog.findChild<QSpinBox*>(QStringLiteral("TxtSnapRadius"));
        auto* tablet = dialog.findChild<QCheckBox*>(QStringLiteral("ChkSnapTablet"));
        ASSERT_NE(radius, nullptr);
        ASSERT_NE(tablet, nullptr);
        EXPECT_EQ(radius->value(), 8);
        EXPECT_EQ(radius->accessibleName(), QStringLiteral("Snap radius"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LblSnapRadius"))->buddy(), radius);
        EXPECT_EQ(tablet->text(), QStringLiteral("Snap &tablet presses"));
        EXPECT_FALSE(tablet->isChecked()) << "off by default";
        EXPECT_EQ(dialog.focusWidget(), radius) << "the radius first";
        radius->selectAll();
        QTest::keyClicks(radius, QStringLiteral("12"));
        QTest::keyClick(radius, Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), tablet) << "Tab goes on to the tick";
        QTest::keyClick(tablet, Qt::Key_Space);
        EXPECT_TRUE(tablet->isChecked());
        QTest::keyClick(tablet, Qt::Key_Return);
    });
    EXPECT_EQ(seen, QStringLiteral("DlgSnap"));
    EXPECT_EQ(S().Snapping().RadiusPx(), 12);
    EXPECT_TRUE(S().Snapping().TabletPresses());

    WithModalDialog([&] { window_->RunCommand("MnuSnapSettings"); }, [](QDialog& dialog) {
        auto* radius = dialog.findChild<QSpinBox*>(QStringLiteral("TxtSnapRadius"));
        EXPECT_EQ(radius->value(), 12);
        radius->selectAll();
        QTest::keyClicks(radius, QStringLiteral("3"));
        QTest::keyClick(radius, Qt::Key_Escape);
    });
    EXPECT_EQ(S().Snapping().RadiusPx(), 12);
}

TEST_F(SnapShellTest, TheMarkerShowsTheTargetBeforeThePressAndAltHidesIt) {
    Open();
    OpenSheetWithLines();
    const QRectF r = drawing_maker::Sheet{}.RectangleMm;
    const QPointF corner = PixelOfMm(r.topLeft());
    const QPointF middle = PixelOfMm({r.center().x(), r.top()});
    const struct Case {
        const char* What;
        QPointF At;
        Qt::KeyboardModifiers Modifiers;
        std::optional<SnapKind> Kind;
        QPointF MarkAt;
    } cases[] = {
        {"near a corner", corner + QPointF(3, -2), Qt::NoModifier, SnapKind::End, corner},
        {"near a side's middle", middle + QPointF(2, 3), Qt::NoModifier, SnapKind::Mid, middle},
        {"Alt held", corner + QPointF(3, -2), Qt::AltModifier, std::nullopt, {}},
        {"far from the lines", corner + QPointF(60, 60), Qt::NoModifier, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        MoveTo(c.At, c.Modifiers);
        EXPECT_EQ(Plan().Marker().Kind(), c.Kind);
        if (!c.Kind) continue;
        EXPECT_NEAR(Plan().Marker().At().x(), c.MarkAt.x(), 1e-6);
        EXPECT_NEAR(Plan().Marker().At().y(), c.MarkAt.y(), 1e-6);
        // Shown on the screen: the mark's colour beside the target, where the plan has none of its own.
        const QImage shown = Plan().grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        bool marked = false;
        for (int dy = -7; dy <= 7 && !marked; ++dy)
            for (int dx = -7; dx <= 7 && !marked; ++dx) {
                const QColor p = shown.pixelColor(((c.MarkAt + QPointF(dx, dy)) * ratio).toPoint());
                marked = p.red() > 180 && p.green() > 60 && p.green() < 140 && p.blue() < 60;
            }
        EXPECT_TRUE(marked);
    }
    // The press lands on the corner (where the pointer is, as the reader has it); the marker has done its
    // work.
    MoveTo(corner + QPointF(3, -2));
    QMouseEvent press(QEvent::MouseButtonPress, corner + QPointF(3, -2), Plan().mapToGlobal(corner + QPointF(3, -2)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Plan(), &press);
    EXPECT_FALSE(Plan().Marker().Kind());
    const FitPoint exact = S().Drawings().State().PaperToCounts.Apply({r.left(), r.top()});
    EXPECT_NEAR(S().Digitiser().MouseX, exact.X, 1e-9);
    EXPECT_NEAR(S().Digitiser().MouseY, exact.Y, 1e-9);
}

} // namespace
} // namespace kestrava
