/*
 * Checks the snap mark at two levels. The first test drives a SnapMarker alone, painting it into
 * small images and reading the areas that Show and Hide return for repainting. The second moves
 * the mouse over a sheet in the rig's window and reads the plan's marker, the pixels grabbed from
 * it and the digitiser's position. That second test is one sequence in which the hovers, press,
 * release and key each start from the state the step before left.
 */
#include "../SnapWindowRig.h"
#include "shell/plan/SnapMarker.h"

#include <QImage>
#include <QPainter>

#include <optional>
#include <vector>

namespace kestrava::testing {
namespace {

using SnapMarkerTest = SnapWindowRig;

// Each kind has a mark of its own, and moving the mark repaints where it was and where it is.
TEST(SnapMarkerShapes, EachKindIsMarkedItsOwnWayAndAMoveRepaintsBothPlaces) {
    test::ShellTestApp();
    const SnapKind kinds[] = {SnapKind::End, SnapKind::Crossing, SnapKind::Mid, SnapKind::OnLine, SnapKind::Vertex};
    std::vector<QImage> marks;
    QImage blank(40, 40, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (const SnapKind kind : kinds) {
        // A fresh marker for each kind, so the returned area owes nothing to a mark shown earlier.
        SnapMarker marker;
        const QRect area = marker.Show(kind, {20, 20});
        // The rectangle runs from 15 to 25 both ways, five pixels to each side of the target at
        // 20.
        EXPECT_TRUE(area.contains(QRect(15, 15, 11, 11))) << static_cast<int>(kind);
        QImage image = blank.copy();
        QPainter painter(&image);
        marker.Paint(painter);
        painter.end();
        EXPECT_NE(image, blank) << static_cast<int>(kind);
        // Each image is held against those before it, so the five kinds are compared in all ten
        // pairs.
        for (const QImage& other : marks) EXPECT_NE(image, other) << static_cast<int>(kind);
        marks.push_back(image);
    }
    SnapMarker marker;
    const QRect first = marker.Show(SnapKind::End, {20, 20});
    EXPECT_TRUE(marker.Show(SnapKind::End, {20, 20}).isNull()) << "nothing new to paint";
    const QRect moved = marker.Show(SnapKind::Mid, {100, 60});
    // The area has to take in the old place too, or the End mark would stay on the screen after
    // the move.
    EXPECT_TRUE(moved.contains(first));
    EXPECT_TRUE(moved.contains(QPoint(100, 60)));
    EXPECT_TRUE(marker.Hide().contains(QPoint(100, 60)));
    EXPECT_FALSE(marker.Kind());
}

TEST_F(SnapMarkerTest, TheMarkerShowsTheTargetBeforeThePressAndAltHidesIt) {
    Open();
    OpenSheetWithLines();
    const QRectF r = drawing_maker::Sheet{}.RectangleMm;
    const QPointF corner = PixelOfMm(r.topLeft());
    const QPointF middle = PixelOfMm({r.center().x(), r.top()});
    // At is where the pointer goes and MarkAt where the mark must sit: the first case points 3
    // right of and 2 above the corner and expects the mark on the corner itself. MarkAt is not
    // read when Kind is empty.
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
        // The grabbed image is in device pixels: at ratio 2 the view's point (100, 60) is found at
        // (200, 120).
        const qreal ratio = shown.devicePixelRatio();
        bool marked = false;
        // Searches up to seven pixels each way from the target and stops at the first hit, so the
        // mark's exact shape doesn't matter here.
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
    // The expected counts come from the corner's paper position, not from a pixel, so a press
    // taken at the pointer, some pixels off, would miss the 1e-9 tolerance.
    const FitPoint exact = S().Drawings().State().PaperToCounts.Apply({r.left(), r.top()});
    EXPECT_NEAR(S().Digitiser().MouseX, exact.X, 1e-9);
    EXPECT_NEAR(S().Digitiser().MouseY, exact.Y, 1e-9);

    // S turns snapping off: the marker goes at once, before the pointer moves again.
    QMouseEvent release(QEvent::MouseButtonRelease, corner, Plan().mapToGlobal(corner), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&Plan(), &release);
    MoveTo(corner + QPointF(3, -2));
    // The marker must be back before the key is pressed, or its absence afterwards would prove
    // nothing.
    ASSERT_EQ(Plan().Marker().Kind(), SnapKind::End);
    Plan().setFocus();
    QTest::keyClick(window_.get(), Qt::Key_S);
    EXPECT_FALSE(S().Snapping().On());
    EXPECT_FALSE(Plan().Marker().Kind());
}

} // namespace
} // namespace kestrava::testing
