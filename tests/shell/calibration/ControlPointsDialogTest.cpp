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
    // A dialog closed with OK deletes itself once the events queued for it have run.
    void Closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(dialog.isNull());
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
                                      "0.99010.\nRotation 0.000\u00b0, skew 0.000\u00b0.\nStandard error of one "
                                      "coordinate 0.000 mm on the paper (0.000 M), from 2 degrees of freedom.");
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

// Coordinates and distances are lengths, typed in the length unit of the area unit in force: with
// areas in hectares a grid of 10 m squares typed in metres gives 1:100, not 1:10000.
TEST_F(ControlPointsDialogTest, CoordinatesAndDistancesAreLengthsWhateverTheAreaUnit) {
    struct Case {
        const char* Units;
        const char* Shown;  // the coordinates' unit in the column titles
        double PerMetre;    // what is typed for one metre
    };
    const Case cases[] = {{"Hectares", "M", 1}, {"Acres", "Feet", 3.28084}, {"Feet", "Feet", 3.28084}};
    const double corners[][2] = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
    const double real[][2] = {{500, 800}, {510, 800}, {510, 810}, {500, 810}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Units);
        profile.Set("Units", c.Units);
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        Open();
        const QString unit = QString::fromLatin1(c.Shown);
        EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), QStringLiteral("X (") + unit + QStringLiteral(")"));
        EXPECT_EQ(grid->horizontalHeaderItem(7)->text(), QStringLiteral("Residual (") + unit + QStringLiteral(")"));
        EXPECT_NE(Label("LblControlIntro").find("coordinates in " + std::string(c.Shown) + "."), std::string::npos);
        for (int i = 0; i < 4; ++i) {
            PointAt(corners[i][0], corners[i][1]);
            TypeRow(i, real[i][0] * c.PerMetre, real[i][1] * c.PerMetre);
        }
        EXPECT_NE(Label("LblFitSummary").find("Scale along X 1:100, along Y 1:100"), std::string::npos)
            << Label("LblFitSummary");
        QTest::mouseClick(Button("CmdOK"), Qt::LeftButton);
        Closed();
        ASSERT_NE(session->Cal().ActiveFit(), nullptr);
        EXPECT_EQ(session->Model().Text("TxtScale"), "1:100\u2248");
        // One count, 0.1 mm of paper, is 10 mm on the ground.
        EXPECT_NEAR(session->Cal().FitMetresPerCount(), 0.01, 1e-12);

        // The same on the distances page: 1000 counts are 10 m.
        Open();
        dialog->findChild<QTabWidget*>(QStringLiteral("TabFitKind"))->setCurrentIndex(1);
        auto* distances = dialog->findChild<QTableWidget*>(QStringLiteral("GrdDistances"));
        EXPECT_EQ(distances->horizontalHeaderItem(5)->text(), QStringLiteral("Distance (") + unit + QStringLiteral(")"));
        PointAt(1000, 1000);
        PointAt(2000, 1000);
        distances->item(0, 5)->setText(QString::fromStdString(numbers::General(10 * c.PerMetre)));
        QTest::mouseClick(Button("CmdOK"), Qt::LeftButton);
        Closed();
        EXPECT_EQ(session->Model().Text("TxtScale"), "1:100\u2248");
    }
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
