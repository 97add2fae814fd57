#include "../MainWindowFakes.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/Numbers.h"
#include "platform/TempDir.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/takeoff/FiguresWindow.h"
#include "shell/takeoff/TakeoffShell.h"

#include <QAction>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kestrava {
namespace {

using testing::TempDir;
using testing::WriteFile;

// 1:100 at 10 lines per mm: one count is 0.01 m.
const char* const Ini = "[Main]\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nShowInitHelp=NO\r\nBeeps=OFF\r\n";

// The main window with a 20 x 10 m room A traced and added to the accumulators; the plan is edited with
// the mouse and the keyboard as a user does.
class VertexHandlesTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    void SetUp() override {
        test::ShellTestApp();
        WriteFile(dir_.File("Kestrava.Ini"), Ini);
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), Services([] {}));
        window_->resize(1000, 800);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), 2000));
        S().Command("Command1");
        for (auto [x, y] : std::vector<std::pair<double, double>>{{100, 100}, {2100, 100}, {2100, 1100}, {100, 1100}, {100, 100}}) {
            S().PointerPressed(1, x, y);
            S().PointerReleased();
        }
        S().Command("MnuAdd");
        ASSERT_EQ(A().Area.value_or(0), 200);
    }
    void TearDown() override { window_.reset(); }

    Session& S() { return window_->GetSession(); }
    PlanWidget& Plan() { return window_->Plan(); }
    const Figure& A() { return *S().Figures().FindLetter('A'); }
    QPoint Pixel(double x, double y) { return Plan().ToWidget(x, y).toPoint(); }
    const std::string& Text(const char* name) { return S().Model().Text(name); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Plan().setFocus();
        QTest::keyClick(&Plan(), key, modifiers);
    }
    // Ctrl+click a little off the bottom edge of the room: it is selected.
    void SelectRoom() {
        QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::ControlModifier, Pixel(1100, 100) + QPoint(0, 2));
        ASSERT_EQ(S().SelectedFigure(), 'A');
    }
    std::vector<double> Corners() {
        std::vector<double> xy;
        for (const TabletPoint& p : A().Points) xy.insert(xy.end(), {p.X, p.Y});
        return xy;
    }
    static std::string Fixed1(double v) { return numbers::Fixed1(v); }

    TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

// A corner dragged in steps: the area, the totals and the plan follow each step; the drop writes one line
// to the history; Ctrl+Z gives the old values back exactly, Ctrl+Y (Edit > Redo) the new ones.
TEST_F(VertexHandlesTest, DraggingACornerChangesTheAreaTotalsAndHistoryAndCtrlZGivesThemBack) {
    SelectRoom();
    const std::vector<double> before = Corners();
    const std::string history = Text("TxtAHist");
    QAction* redo = window_->findChild<QAction*>(QStringLiteral("MnuRedo"));
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(redo->isEnabled());

    QTest::mousePress(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2100, 1100));
    double area = 200;
    for (int step = 1; step <= 5; ++step) {
        const QPoint to = Pixel(2100 + 100 * step, 1100);
        QTest::mouseMove(&Plan(), to);
        // The far corner at (w, h) metres from the first: (0, 0), (20, 0), (w, h), (0, 10) enclose
        // (20 h + 10 w) / 2.
        const QPointF counts = Plan().ToTablet(QPointF(to));
        const double w = (counts.x() - 100) * 0.01, h = (counts.y() - 100) * 0.01;
        area = (20 * h + 10 * w) / 2;
        EXPECT_NEAR(*A().Area, area, 1e-9) << step;
        EXPECT_EQ(Text("TxtAccumA"), Fixed1(area)) << step;
        EXPECT_EQ(Text("TxtAHist"), history) << step;
    }
    QTest::mouseRelease(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2600, 1100));
    EXPECT_GT(area, 220);
    EXPECT_EQ(Text("TxtAHist"), history + "edited A: 200.0 -> " + Fixed1(area) + "\r\n");
    EXPECT_EQ(S().Figures().Count(), 1);
    // The corner dragged is the chosen one: filled in the selection's colour where it now is.
    const QImage shown = Plan().grab().toImage();
    EXPECT_EQ(shown.pixelColor(Pixel(A().Points[2].X, A().Points[2].Y)), QColor(255, 0, 255));

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(A().Area.value_or(0), 200);
    EXPECT_EQ(Corners(), before);
    EXPECT_EQ(Text("TxtAccumA"), "200.0");
    EXPECT_TRUE(redo->isEnabled());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NEAR(*A().Area, area, 1e-9);
    EXPECT_FALSE(redo->isEnabled());
}

// A double-click on an edge puts a corner there; Delete takes the chosen corner away, not the figure; with
// no corner chosen Delete is Delete Figure again.
TEST_F(VertexHandlesTest, DoubleClickInsertsACornerAndDeleteRemovesIt) {
    SelectRoom();
    QTest::mouseDClick(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(1100, 100));
    ASSERT_EQ(S().SelectedVertices().size(), 5u);
    EXPECT_NEAR(S().SelectedVertices()[1].X, 1100, 10);
    EXPECT_NEAR(*A().Area, 200, 0.5); // on the edge, to a pixel

    Key(Qt::Key_Delete);
    EXPECT_EQ(S().SelectedVertices().size(), 4u);
    EXPECT_EQ(S().Figures().Count(), 1);
    EXPECT_EQ(A().Area.value_or(0), 200);

    Key(Qt::Key_Delete);
    EXPECT_EQ(S().Figures().Count(), 0);
}

// Removing corners stops at three, and the status says why.
TEST_F(VertexHandlesTest, AnOutlineKeepsThreeCorners) {
    SelectRoom();
    for (const auto& [x, y] : {std::pair{100.0, 100.0}, {2100.0, 100.0}}) {
        QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(x, y));
        Key(Qt::Key_Delete);
    }
    EXPECT_EQ(S().SelectedVertices().size(), 3u);
    EXPECT_EQ(Text("TxtStatus"), "An outline keeps at least three corners.");
    EXPECT_EQ(S().Figures().Count(), 1);
}

// Tracing is as it was: with no figure selected a press on a corner starts a figure there, and while a
// figure is traced a press on the selected figure's corner is a point of it. Ctrl+click on nothing
// takes the selection away, and with none it is a press as any other; and a click a wait of its own is for (Add Label's) is that wait's.
TEST_F(VertexHandlesTest, TracingByTheMouseIsAsBeforeWhetherOrNotAFigureIsSelected) {
    const std::vector<double> before = Corners();
    const std::size_t points = S().Points().Points().size();
    QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2100, 1100));
    EXPECT_EQ(S().Digitiser().MeasureStatus, "Measuring");
    EXPECT_EQ(S().Points().Points().size(), points + 1);
    Key(Qt::Key_Escape);
    EXPECT_EQ(S().Points().Points().size(), points);

    SelectRoom();
    QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2500, 1500));
    ASSERT_EQ(S().Digitiser().MeasureStatus, "Measuring");
    EXPECT_TRUE(S().SelectedVertices().empty());
    QTest::mousePress(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2100, 1100));
    QTest::mouseMove(&Plan(), Pixel(2400, 1100));
    QTest::mouseRelease(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2400, 1100));
    EXPECT_EQ(S().Points().Points().size(), points + 2);
    EXPECT_EQ(Corners(), before);
    Key(Qt::Key_Escape);

    QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::ControlModifier, Pixel(2800, 2000));
    EXPECT_EQ(S().SelectedFigure(), 0);
    EXPECT_EQ(S().Digitiser().MeasureStatus, "Waiting");
    // With nothing selected, Ctrl+click on nothing is a press that starts a figure, as it always was.
    QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::ControlModifier, Pixel(2800, 2000));
    EXPECT_EQ(S().Digitiser().MeasureStatus, "Measuring");
    EXPECT_EQ(S().Points().Points().size(), points + 1);
    Key(Qt::Key_Escape);

    // Add Label waits for its click, Ctrl held or not.
    dialogs_.InputAnswers.push_back("Column");
    S().Command("MnuLabel");
    QTest::mouseClick(&Plan(), Qt::LeftButton, Qt::ControlModifier, Pixel(1100, 100) + QPoint(0, 2));
    EXPECT_EQ(S().Labels().Count(), 1);
    EXPECT_EQ(S().SelectedFigure(), 0);
}

// The figures list follows a drag step by step, cell for cell as a list filled afresh shows it, and
// shows the figure selected on the plan as its selected row.
TEST_F(VertexHandlesTest, TheFiguresListFollowsTheDragAndTheSelectionOnThePlan) {
    // B, a line beside the room, ended with the other button.
    S().Command("MnuLengthMode");
    for (auto [x, y, button] : {std::tuple{3000.0, 100.0, 1}, {3500.0, 600.0, 1}, {3500.0, 600.0, 2}}) {
        S().PointerPressed(button, x, y);
        S().PointerReleased();
    }
    S().Command("MnuLengthMode");
    window_->RunCommand("MnuFigures");
    QTableWidget& live = window_->Takeoff().Figures().Table();
    ASSERT_EQ(live.rowCount(), 2);
    const auto cells = [](const QTableWidget& table) {
        QStringList texts;
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c) texts << table.item(r, c)->text();
        return texts;
    };
    SelectRoom();
    ASSERT_EQ(live.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(live.selectionModel()->selectedRows().first().row(), 0);

    const QStringList before = cells(live);
    QTest::mousePress(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2100, 1100));
    for (int step = 1; step <= 3; ++step) {
        QTest::mouseMove(&Plan(), Pixel(2100 + 150 * step, 1100 + 50 * step));
        FiguresWindow afresh(S(), nullptr);
        EXPECT_EQ(cells(live), cells(afresh.Table())) << step;
    }
    QTest::mouseRelease(&Plan(), Qt::LeftButton, Qt::NoModifier, Pixel(2550, 1250));
    EXPECT_NE(cells(live), before);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cells(live), before);
}

} // namespace
} // namespace kestrava
