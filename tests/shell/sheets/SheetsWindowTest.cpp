/*
 * Checks the window that lists a drawing set's sheets against a real main window and its session.
 * The fixture opens a generated two-page PDF and traces squares on both pages; the tests then send
 * commands, clicks and keys, and read the table back as text. Control runs both ways: a clicked
 * row changes the session's current sheet, and a change in the session alters the rows and the
 * selection. StartWithTwoSheets has to come first in a test, because the helpers reach through a
 * window that is null until then.
 */
#include "DrawingMaker.h"
#include "../MainWindowFakes.h"
#include "../SessionPresses.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/sheets/SheetsWindow.h"

#include <QAction>
#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrava {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The mouse over the window at 10 lines per mm: a page's millimetre is 10 counts.
const char* const MouseIni = "[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\n"
                             "ShowInitHelp=NO\r\nBeeps=OFF\r\n";

class SheetsWindowTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    // Runs before any window is built, as Qt widgets need an application object.
    SheetsWindowTest() { test::ShellTestApp(); }
    // The window goes here, while the temporary folder and the fakes of the base class still
    // exist; members and bases are destroyed only after this body.
    ~SheetsWindowTest() override { window_.reset(); }

    // A two-page set, both pages added at once with the second chosen last; page 1 at 1:100 with two
    // squares, page 2 at 1:50 with one.
    void StartWithTwoSheets() {
        // The settings must be on disk before the window is constructed with their path.
        WriteFile(dir_.File("Kestrava.Ini"), MouseIni);
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), Services([] {}));
        window_->resize(1000, 700);
        window_->show();
        drawing_maker::Sheet sheet;
        sheet.Pages = 2;
        ASSERT_TRUE(drawing_maker::WritePdf(QString::fromStdString(dir_.File("set.pdf")), sheet));
        DrawingCommands::Questions questions;
        // Answers the page question without a dialog. The indexes count from 0, so {0, 1} means
        // pages 1 and 2.
        questions.ChoosePage = [](const drawing_file::Probe&, const QString&) { return std::vector<int>{0, 1}; };
        window_->Drawings().SetQuestions(questions);
        S().Command("Command1");
        ASSERT_TRUE(window_->Drawings().Open(QString::fromStdString(dir_.File("set.pdf"))));
        ASSERT_EQ(S().Sheets().Sheets().size(), 2u);
        ASSERT_EQ(S().Sheets().CurrentIndex(), 1) << "the page chosen last is shown";
        S().Command("MnuScale1_5"); // 1:50
        Square(100, 100, 1000);     // 100 mm: 5 m, 25 Sq.M
        // Scale and squares go to the sheet being shown, so page 2 is finished before page 1 is
        // brought up.
        S().ShowSheet(0);
        S().Command("MnuScale1_6"); // 1:100
        Square(100, 100, 1000);     // 10 m: 100 Sq.M
        Square(1500, 100, 500);     // 5 m: 25 Sq.M
    }
    Session& S() { return window_->GetSession(); }
    void Click(double x, double y) { testing::Press(S(), x, y); }
    void Square(double x, double y, double side) { testing::PressSquare(S(), x, y, side); }
    QTableWidget& Table() { return window_->Sheets().Table(); }
    std::vector<std::vector<std::string>> Rows() {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < Table().rowCount(); ++r) {
            std::vector<std::string> row;
            // Each cell's item is dereferenced, so even the blank cells of the job row must hold
            // one.
            for (int c = 0; c < Table().columnCount(); ++c) row.push_back(Table().item(r, c)->text().toStdString());
            rows.push_back(row);
        }
        return rows;
    }
    // Gives -1 when no row, or more than one, is selected.
    int SelectedRow() {
        const auto rows = Table().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
    void ClickRow(int row) {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to
        // the table itself.
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, Table().visualItemRect(Table().item(row, 0)).center());
    }

    TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(SheetsWindowTest, ListsEachSheetsScaleFiguresAndTotalsAndTheJobs) {
    StartWithTwoSheets();
    window_->RunCommand("MnuSheets");
    ASSERT_TRUE(window_->Sheets().isVisible());
    EXPECT_TRUE(S().Model().Checked("MnuSheets"));
    QStringList titles;
    for (int c = 0; c < Table().columnCount(); ++c) titles << Table().horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles.join(QStringLiteral("|")), QStringLiteral("File|Page|Scale|Figures|Length (M)|Area (Sq.M)"));
    // Lengths are perimeters: page 1 has 4 x 10 + 4 x 5 = 60 m, page 2 has 4 x 5 = 20 m, and the
    // job adds them to 80 m. Areas add up likewise: 125 + 25 = 150.
    const std::vector<std::vector<std::string>> expected{
        {"set.pdf", "1", "1:100 set by you", "2", "60.00", "125.0"},
        {"set.pdf", "2", "1:50 set by you", "1", "20.00", "25.00"},
        {"Job", "", "", "3", "80.00", "150.0"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(SelectedRow(), 0) << "the shown sheet";

    // It follows: a figure deleted, a scale set while the window is shut.
    S().SelectFigure(S().Figures().Figures()[2].Letter);
    // Index 2 is the square drawn last, the 5 m one on page 1, so that sheet drops from 125 to 100
    // and the job from 150 to 125.
    S().Command("MnuDeleteFigure");
    EXPECT_EQ(Rows()[0][3], "1");
    EXPECT_EQ(Rows()[0][5], "100.0");
    EXPECT_EQ(Rows()[2][5], "125.0");
    // The same command opens and shuts the window, and its check mark follows.
    window_->RunCommand("MnuSheets");
    EXPECT_FALSE(S().Model().Checked("MnuSheets"));
    S().Command("MnuScale1_8"); // 1:500 on page 1, while the window is shut
    window_->RunCommand("MnuSheets");
    EXPECT_EQ(Rows()[0][2], "1:500 set by you");
    // Another unit: the totals follow at once.
    S().Command("MnuUnits1_1");
    EXPECT_EQ(Table().horizontalHeaderItem(5)->text().toStdString(),
              "Area (" + S().FigureUnits().Area + ")");
    EXPECT_NE(Rows()[2][5], "125.0");
}

// Choosing a row shows that sheet; Ctrl+PgDown and Ctrl+PgUp step through the sheets, and the list
// follows; the job's row shows nothing; no sheet changes while a figure is being traced.
TEST_F(SheetsWindowTest, ChoosingARowOrTheKeysShowsThatSheet) {
    StartWithTwoSheets();
    window_->RunCommand("MnuSheets");
    ClickRow(1);
    EXPECT_EQ(S().Sheets().CurrentIndex(), 1);
    EXPECT_EQ(S().Model().Text("TxtScale"), "1:50");
    EXPECT_EQ(S().Points().Count(), 5) << "the plan shows that sheet's one figure";
    // Row 2 is the job's total: the click leaves page 2 current and the selection returns to its
    // row.
    ClickRow(2);
    EXPECT_EQ(S().Sheets().CurrentIndex(), 1);
    EXPECT_EQ(SelectedRow(), 1);

    auto* previous = window_->findChild<QAction*>(QStringLiteral("MnuPreviousSheet"));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_PageUp));
    // A shortcut fires only in the active window, so the window is activated and the plan focused
    // before keys are sent.
    QApplication::setActiveWindow(window_.get());
    window_->Plan().setFocus();
    QTest::keyClick(&window_->Plan(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(S().Sheets().CurrentIndex(), 0);
    EXPECT_EQ(S().Model().Text("TxtScale"), "1:100");
    EXPECT_EQ(SelectedRow(), 0);
    QTest::keyClick(&window_->Plan(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(S().Sheets().CurrentIndex(), 1);
    EXPECT_EQ(SelectedRow(), 1);

    // Two presses leave an outline open, which is what blocks the change of sheet below.
    Click(100, 2000);
    Click(600, 2000);
    ClickRow(0);
    EXPECT_EQ(S().Sheets().CurrentIndex(), 1) << "a figure being traced keeps its sheet";
    // The clicked row does not stay selected; the selection goes back to the sheet still shown.
    EXPECT_EQ(SelectedRow(), 1);
    EXPECT_EQ(dialogs_.Log.back().Text, "Finish or cancel the figure being traced before going to another sheet.");
}

// Close Sheet removes the shown sheet (asking, as it has figures), and the list loses its row.
TEST_F(SheetsWindowTest, ClosingASheetTakesItsRowAway) {
    StartWithTwoSheets();
    window_->RunCommand("MnuSheets");
    auto* close = window_->findChild<QAction*>(QStringLiteral("MnuCloseDrawing"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Cl&ose Sheet"));
    // Queued before the trigger, since the question is asked while the action runs.
    dialogs_.MessageAnswers.push_back(MessageResult::Yes);
    close->trigger();
    // Page 1 was shown and is gone; page 2 and the job remain, and the job's count falls from 3
    // figures to 1.
    ASSERT_EQ(Table().rowCount(), 2);
    EXPECT_EQ(Rows()[0][1], "2");
    EXPECT_EQ(Rows()[1][3], "1");
}

} // namespace
} // namespace kestrava
