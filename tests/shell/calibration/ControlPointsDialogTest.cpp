#include "shell/calibration/ControlPointsDialog.h"

#include "core/session/Session.h"
#include "platform/Numbers.h"
#include "../ShellTestApp.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrava::testing {
namespace {

// The pointer format at 10 lines per mm: clicks on the plan are the control points.
class ControlPointsDialogTest : public ::testing::Test, protected SessionFakes {
protected:
    ControlPointsDialogTest() : app(test::ShellTestApp()) {
        profile.Set("Emulation", "Format7");
        profile.Set("Resolution", "10");
        profile.Set("LPI_or_LPMM", "LPMM");
        profile.Set("Scale", "100");
        profile.Set("Beeps", "OFF");
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
    }
    ~ControlPointsDialogTest() override {
        if (dialog) delete dialog.data();
    }

    void Open() {
        session->Command("Command1");
        ShowControlPointsDialog(*session, &main);
        dialog = main.findChild<ControlPointsDialog*>(QStringLiteral("DlgControlPoints"));
        ASSERT_NE(dialog, nullptr);
        grid = dialog->findChild<QTableWidget*>(QStringLiteral("GrdControlPoints"));
    }
    void PointAt(double x, double y) {
        session->PointerPressed(1, x, y);
        session->PointerReleased();
    }
    // Types the point's coordinates into its row, as the user does in the grid.
    void TypeRow(int row, double x, double y) {
        grid->item(row, 3)->setText(QString::fromStdString(numbers::General(x)));
        grid->item(row, 4)->setText(QString::fromStdString(numbers::General(y)));
    }
    std::string Label(const char* name) {
        return dialog->findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
    }
    QPushButton* Button(const char* name) { return dialog->findChild<QPushButton*>(QString::fromLatin1(name)); }

    QApplication& app;
    FakeSerialPort port;
    RecordingSurface surface;
    QWidget main;
    std::unique_ptr<Session> session;
    QPointer<ControlPointsDialog> dialog;
    QTableWidget* grid = nullptr;
};

TEST_F(ControlPointsDialogTest, ClicksBecomePointsTypedCoordinatesAFitAndOkPutsItInForce) {
    Open();
    EXPECT_FALSE(Button("CmdOK")->isEnabled());
    // 100 mm squares of a grid with 1 m crossings at 1:100, drawn 1 % too wide.
    const double corners[][2] = {{1000, 1000}, {2010, 1000}, {2010, 2000}, {1000, 2000}};
    const double real[][2] = {{500, 800}, {510, 800}, {510, 810}, {500, 810}};
    for (const auto& c : corners) PointAt(c[0], c[1]);
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "2010.0");
    // The points went to the dialog, not to the measuring loop.
    EXPECT_EQ(session->Points().Count(), 0);
    for (int i = 0; i < 3; ++i) TypeRow(i, real[i][0], real[i][1]);
    EXPECT_NE(Label("LblFitWarnings").find("An affine fit of three points has no check on itself"), std::string::npos);
    TypeRow(3, real[3][0], real[3][1]);
    EXPECT_EQ(Label("LblFitSummary"), "Affine fit of 4 points.\nScale along X 1:99.0099, along Y 1:100, ratio "
                                      "0.99010.\nRotation 0.000\u00b0, skew 0.000\u00b0.\nRoot mean square error "
                                      "0.000 mm on the paper (0.000 M).");
    EXPECT_TRUE(Button("CmdOK")->isEnabled());
    // Leaving a point out refits at once.
    grid->item(3, 0)->setCheckState(Qt::Unchecked);
    EXPECT_NE(Label("LblFitSummary").find("of 3 points"), std::string::npos);
    grid->item(3, 0)->setCheckState(Qt::Checked);

    QTest::mouseClick(Button("CmdOK"), Qt::LeftButton);
    ASSERT_NE(session->Cal().ActiveFit(), nullptr);
    EXPECT_EQ(session->Model().Text("TxtScale"), "1:99.5\u2248");
    // Measuring goes on with the fit: one grid square is 100 square metres.
    for (const auto& c : corners) PointAt(c[0], c[1]);
    PointAt(corners[0][0], corners[0][1]);
    EXPECT_EQ(session->Model().Text("TxtArea"), "100.0");
}

TEST_F(ControlPointsDialogTest, TheDistancesPageFitsFromKnownLengths) {
    Open();
    auto* pages = dialog->findChild<QTabWidget*>(QStringLiteral("TabFitKind"));
    pages->setCurrentIndex(1);
    auto* distances = dialog->findChild<QTableWidget*>(QStringLiteral("GrdDistances"));
    EXPECT_FALSE(Button("CmdOK")->isEnabled());
    // 1000 counts are 10 m at 1:100; the tape says 10.1 m: the paper has shrunk 1 %.
    PointAt(1000, 1000);
    PointAt(2000, 1000);
    ASSERT_EQ(distances->rowCount(), 1);
    distances->item(0, 5)->setText(QStringLiteral("10.1"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("LblDistanceSummary"))->text().toStdString(),
              "Distance fit of 1 pair.\nScale 1:101 in every direction.");
    ASSERT_TRUE(Button("CmdOK")->isEnabled());
    QTest::mouseClick(Button("CmdOK"), Qt::LeftButton);
    ASSERT_NE(session->Cal().ActiveFit(), nullptr);
    EXPECT_EQ(session->Model().Text("TxtScale"), "1:101\u2248");
    EXPECT_EQ(session->Model().Text("TxtFit"), "Distance fit, 1 pair");
    EXPECT_EQ(session->Points().Count(), 0);
}

TEST_F(ControlPointsDialogTest, CancelKeepsTheScaleAndGivesThePointsBack) {
    Open();
    PointAt(1000, 1000);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CmdCancel")), Qt::LeftButton);
    EXPECT_EQ(session->Cal().ActiveFit(), nullptr);
    EXPECT_EQ(session->Model().Text("TxtScale"), "1:100");
    PointAt(1000, 1000);
    EXPECT_EQ(session->Points().Count(), 1);
}

TEST_F(ControlPointsDialogTest, BeforeStartItSaysSo) {
    ShowControlPointsDialog(*session, &main);
    EXPECT_EQ(main.findChild<ControlPointsDialog*>(), nullptr);
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0], "You must start communications with the digitiser before placing control points");
}

} // namespace
} // namespace kestrava::testing
