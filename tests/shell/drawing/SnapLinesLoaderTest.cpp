#include "../SnapWindowRig.h"

#include "core/snapping/SnapIndex.h"

#include <QMouseEvent>

namespace kestrava::testing {
namespace {

// The sheets' numbers are written to the file with a few digits fewer than a double holds, and the PDF
// engine gives the page's size as a float: a corner is where the page draws it to within this (a
// thousandth of a count, where the 3 px the press is off are more than ten).
constexpr double Exact = 1e-3;

class SnapLinesLoaderTest : public SnapWindowRig {
protected:
    // The sheets of lines written as a PDF of four pages.
    QString WriteLineSheets() {
        const QString pdf = QString::fromStdString(dir_.File("lines.pdf"));
        EXPECT_TRUE(drawing_maker::WriteVectorPdf(pdf, drawing_maker::LineSheets()));
        return pdf;
    }
    // The page's lines come from its own content, read and indexed beside the window.
    const SnapIndex* WaitForLines() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return S().SnapLines() != nullptr; }, 10000));
        return S().SnapLines();
    }
    // Where a press 3 px right of and above the paper point lands, in counts.
    FitPoint PressNear(QPointF mm) {
        const QPointF at = PixelOfMm(mm) + QPointF(3, -3);
        MoveTo(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, Plan().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&Plan(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Plan().mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&Plan(), &release);
        return {S().Digitiser().MouseX, S().Digitiser().MouseY};
    }
    FitPoint Counts(QPointF mm) { return S().Drawings().State().PaperToCounts.Apply({mm.x(), mm.y()}); }
};

// A press near the rectangle's corner lands on it exactly, whether the page draws it itself, through a
// form with a matrix placed by a cm, or turned by the page's /Rotate; near the crossing of two lines it
// lands on the crossing.
TEST_F(SnapLinesLoaderTest, APressLandsOnThePagesOwnCornersHoweverThePageDrawsThem) {
    Open();
    const QString pdf = WriteLineSheets();
    const double* r = drawing_maker::LineSheetsRectangleMm;
    const QPointF corners[] = {{r[0], r[1]}, {r[2], r[3]}};
    for (int page : {0, 1, 2}) {
        SCOPED_TRACE(page + 1);
        ASSERT_TRUE(window_->Drawings().Open(pdf, page));
        ASSERT_TRUE(WaitForLines());
        for (const QPointF& corner : corners) {
            const FitPoint landed = PressNear(corner), exact = Counts(corner);
            EXPECT_NEAR(landed.X, exact.X, Exact);
            EXPECT_NEAR(landed.Y, exact.Y, Exact);
        }
    }
    ASSERT_TRUE(window_->Drawings().Open(pdf, 0));
    ASSERT_TRUE(WaitForLines());
    const QPointF crossing(drawing_maker::LineSheetsCrossingMm[0], drawing_maker::LineSheetsCrossingMm[1]);
    const FitPoint landed = PressNear(crossing), exact = Counts(crossing);
    EXPECT_NEAR(landed.X, exact.X, Exact);
    EXPECT_NEAR(landed.Y, exact.Y, Exact);
}

// Going to another sheet takes its lines away at once (a press is not moved to the lines of a page no
// longer shown); coming back gives the page's index again without reading it.
TEST_F(SnapLinesLoaderTest, AnotherSheetHasItsOwnLinesAndAPageShownAgainIsNotReadAgain) {
    Open();
    const QString pdf = WriteLineSheets();
    ASSERT_TRUE(window_->Drawings().Open(pdf, 0));
    const SnapIndex* first = WaitForLines();
    ASSERT_TRUE(first);
    ASSERT_TRUE(window_->Drawings().Open(pdf, 3));
    const SnapIndex* curves = WaitForLines();
    ASSERT_TRUE(curves);
    EXPECT_NE(curves, first);
    // Back to the first page: its index is the one kept, there at once.
    ASSERT_TRUE(window_->Drawings().Open(pdf, 0));
    EXPECT_EQ(S().SnapLines(), first);
}

} // namespace
} // namespace kestrava::testing
