/*
 * Gives tests a real main window on a temporary settings file, with a PDF sheet and its lines to
 * point at. A test calls Open first, because the other helpers reach through window_, then
 * OpenSheetWithLines, and then turns paper points into widget points with PixelOfMm and hovers
 * there with MoveTo. Services come from the fakes the fixture inherits.
 */
#pragma once
#include "DrawingMaker.h"
#include "MainWindowFakes.h"
#include "ModalDialog.h"
#include "ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/drawing/DrawingCommands.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kestrava::testing {


// ShowInitHelp=NO keeps the modal first-run dialog from coming up over the window under test.
inline const char* const SnapMouseIni =
    "[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\n"
    "Beeps=OFF\r\n";

// The main window with the mouse at 10 lines per mm and 1:100, and the test sheet with its rectangle's
// sides as the page's own lines.
class SnapWindowRig : public ::testing::Test, protected MainWindowFakes {
protected:
    SnapWindowRig() { test::ShellTestApp(); }
    ~SnapWindowRig() override { window_.reset(); }

    MainWindow& Open(const std::string& ini = SnapMouseIni) {
        WriteFile(dir_.File("Kestrava.Ini"), ini);
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), Services([] {}));
        window_->resize(1100, 760);
        window_->show();
        window_->activateWindow();
        // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning
        // void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get(), 2000));
        return *window_;
    }
    Session& S() { return window_->GetSession(); }
    PlanWidget& Plan() { return window_->Plan(); }
    QAction* Action(const char* name) { return window_->findChild<QAction*>(QString::fromLatin1(name)); }
    // The test sheet opened, its rectangle's four sides handed over as the page's own lines.
    void OpenSheetWithLines() {
        // A failed ASSERT here leaves this helper alone; the calling test runs on unless it checks
        // for a fatal failure.
        const QString pdf = QString::fromStdString(dir_.File("plan.pdf"));
        ASSERT_TRUE(drawing_maker::WritePdf(pdf, {}));
        ASSERT_TRUE(window_->Drawings().Open(pdf));
        const QRectF r = drawing_maker::Sheet{}.RectangleMm;
        DrawnLines lines;
        // The sides run round the rectangle, each starting where the last one ended, in paper
        // millimetres.
        lines.Segments = {{r.left(), r.top(), r.right(), r.top()},
                          {r.right(), r.top(), r.right(), r.bottom()},
                          {r.right(), r.bottom(), r.left(), r.bottom()},
                          {r.left(), r.bottom(), r.left(), r.top()}};
        S().SetDrawnLines(std::move(lines));
    }
    // The widget point of a paper point.
    QPointF PixelOfMm(QPointF mm) {
        // Two steps: paper millimetres to counts by the open drawing's own placing, then counts to
        // the widget by the plan's present view. A point worked out before the view changes is
        // therefore stale.
        const FitPoint c = S().Drawings().State().PaperToCounts.Apply({mm.x(), mm.y()});
        return Plan().ToWidget(c.X, c.Y);
    }
    // No button is held, so this is a hover and not a drag. sendEvent delivers it before
    // returning.
    void MoveTo(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent move(QEvent::MouseMove, at, Plan().mapToGlobal(at), Qt::NoButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(&Plan(), &move);
    }

    TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace kestrava::testing
