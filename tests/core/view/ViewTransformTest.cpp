#include "core/view/ViewTransform.h"
#include "core/view/ViewCommands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava {
namespace {

// The plan frame of a 300 x 200 mm tablet at 10 lines per mm: 3450 counts across, 2700 up.
constexpr CountRect Plan{-350, 2300, 3100, -400};

ViewTransform Fitted(double width, double height) {
    ViewTransform view;
    view.SetContent(Plan);
    view.SetViewport(width, height);
    return view;
}

TEST(ViewTransformTest, ContentIsTheFrameUntilTheViewportHasASize) {
    ViewTransform view;
    view.SetContent(Plan);
    const CountRect v = view.Visible();
    EXPECT_EQ(v.Left, -350);
    EXPECT_EQ(v.Top, 2300);
    EXPECT_EQ(v.Right, 3100);
    EXPECT_EQ(v.Bottom, -400);
}

// Wide, tall and exactly fitting viewports: one scale on both axes, the whole plan in view, centred on
// the axis with room to spare.
TEST(ViewTransformTest, FitLetterBoxesThePlanWithOneScale) {
    const struct {
        double Width, Height;
    } cases[] = {{1000, 400}, {300, 900}, {345, 270}, {1920, 1080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        const ViewTransform view = Fitted(c.Width, c.Height);
        const CountRect v = view.Visible();
        EXPECT_NEAR(v.Width() / c.Width, v.Height() / c.Height, 1e-12);
        EXPECT_LE(v.Left, Plan.Left + 1e-9);
        EXPECT_GE(v.Right, Plan.Right - 1e-9);
        EXPECT_GE(v.Top, Plan.Top - 1e-9);
        EXPECT_LE(v.Bottom, Plan.Bottom + 1e-9);
        EXPECT_NEAR(Plan.Left - v.Left, v.Right - Plan.Right, 1e-9);
        EXPECT_NEAR(v.Top - Plan.Top, Plan.Bottom - v.Bottom, 1e-9);
        // The tight axis touches both edges.
        EXPECT_TRUE(std::abs(v.Width() - Plan.Width()) < 1e-9 || std::abs(v.Height() - Plan.Height()) < 1e-9);
    }
}

TEST(ViewTransformTest, PointerPositionsTurnIntoCountsBetweenPixels) {
    const ViewTransform view = Fitted(800, 600);
    const TabletPoint at = view.ToCounts(100, 200);
    const TabletPoint quarter = view.ToCounts(100.25, 200.75);
    EXPECT_NEAR(quarter.X - at.X, 0.25 * view.CountsPerPixel(), 1e-9);
    EXPECT_NEAR(at.Y - quarter.Y, 0.75 * view.CountsPerPixel(), 1e-9);
    const PixelPoint back = view.ToPixels(quarter.X, quarter.Y);
    EXPECT_NEAR(back.X, 100.25, 1e-9);
    EXPECT_NEAR(back.Y, 200.75, 1e-9);
    // 2700 counts up over 600 pixels: the height is the tight axis.
    EXPECT_NEAR(view.CountsPerPixel(), 2700.0 / 600, 1e-12);
}

// The plan point under the pointer stays under it, whatever the zoom steps and the pointer's place.
TEST(ViewTransformTest, ZoomKeepsThePointUnderThePointer) {
    const struct {
        double Px, Py, Factor;
    } cases[] = {{400, 300, 2}, {10, 20, 4}, {790, 590, 1.25}, {123.4, 456.7, 16}, {400, 300, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Px << ", " << c.Py << " x" << c.Factor);
        ViewTransform view = Fitted(800, 800 * 2700.0 / 3450);
        const TabletPoint before = view.ToCounts(c.Px, c.Py);
        view.ZoomBy(c.Factor, c.Px, c.Py);
        EXPECT_DOUBLE_EQ(view.Zoom(), c.Factor);
        const TabletPoint after = view.ToCounts(c.Px, c.Py);
        EXPECT_NEAR(after.X, before.X, 1e-9);
        EXPECT_NEAR(after.Y, before.Y, 1e-9);
        EXPECT_NEAR(view.CountsPerPixel(), 3450.0 / 800 / c.Factor, 1e-12);
    }
}

// Wheel notches from the fitted view on letter-boxed viewports, the pointer on the sheet's corners and
// edges: the point stays under the pointer at every notch, no more margin shows beside the sheet than
// the fitted view had, and notching back out ends on the fitted view.
TEST(ViewTransformTest, NotchesFromFitKeepThePointUnderThePointer) {
    const struct {
        double Width, Height;
    } viewports[] = {{1000, 400}, {300, 900}, {1920, 1080}};
    for (const auto& c : viewports) {
        const ViewTransform fitted = Fitted(c.Width, c.Height);
        const PixelPoint topLeft = fitted.ToPixels(Plan.Left, Plan.Top);
        const PixelPoint bottomRight = fitted.ToPixels(Plan.Right, Plan.Bottom);
        const double marginX = topLeft.X, marginY = topLeft.Y;
        ASSERT_TRUE(marginX > 1 || marginY > 1); // letter-boxed, or the case shows nothing
        const PixelPoint pointers[] = {{topLeft.X + 1, topLeft.Y + 1},
                                       {bottomRight.X - 1, bottomRight.Y - 1},
                                       {topLeft.X + 1, bottomRight.Y - 1},
                                       {(topLeft.X + bottomRight.X) / 2, topLeft.Y + 3},
                                       {bottomRight.X - 3, (topLeft.Y + bottomRight.Y) / 2}};
        for (const PixelPoint& at : pointers) {
            SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height << " at " << at.X << ", " << at.Y);
            ViewTransform view = fitted;
            const TabletPoint under = view.ToCounts(at.X, at.Y);
            for (int notch = 1; notch <= 12; ++notch) {
                view.ZoomBy(ViewTransform::Step, at.X, at.Y);
                const TabletPoint now = view.ToCounts(at.X, at.Y);
                ASSERT_NEAR(now.X, under.X, 1e-9) << "notch " << notch;
                ASSERT_NEAR(now.Y, under.Y, 1e-9) << "notch " << notch;
                const PixelPoint sheetTopLeft = view.ToPixels(Plan.Left, Plan.Top);
                const PixelPoint sheetBottomRight = view.ToPixels(Plan.Right, Plan.Bottom);
                EXPECT_LE(sheetTopLeft.X, marginX + 1e-6);
                EXPECT_LE(sheetTopLeft.Y, marginY + 1e-6);
                EXPECT_GE(sheetBottomRight.X, c.Width - marginX - 1e-6);
                EXPECT_GE(sheetBottomRight.Y, c.Height - marginY - 1e-6);
            }
            for (int notch = 1; notch <= 12; ++notch) view.ZoomBy(1 / ViewTransform::Step, at.X, at.Y);
            EXPECT_NEAR(view.Zoom(), 1, 1e-12);
            EXPECT_NEAR(view.Visible().Left, fitted.Visible().Left, 1e-6);
            EXPECT_NEAR(view.Visible().Top, fitted.Visible().Top, 1e-6);
        }
    }
}

// Zoomed far in about a pointer beside the sheet, or panned and scrolled as far as they go, the view
// keeps part of the sheet; the scroll bars reach the margins it may show.
TEST(ViewTransformTest, BesideTheSheetTheViewNeverLosesIt) {
    ViewTransform view = Fitted(1000, 400); // margins left and right of the sheet
    const double margin = view.ToPixels(Plan.Left, Plan.Top).X;
    ASSERT_GT(margin, 100);
    for (int notch = 0; notch < 30; ++notch) view.ZoomBy(ViewTransform::Step, 2, 200);
    EXPECT_LT(view.ToPixels(Plan.Left, 0).X, 1000);
    EXPECT_NEAR(view.ToPixels(Plan.Left, 0).X, margin, 1e-6);

    view.PanPixels(-1e9, 0);
    EXPECT_NEAR(view.ToPixels(Plan.Right, 0).X, 1000 - margin, 1e-6);
    const ScrollRange across = view.Horizontal();
    EXPECT_NEAR(across.Position, across.Total - across.Page, 1e-6);
    EXPECT_NEAR(across.Total, Plan.Width() * view.PixelsPerCount() + 2 * margin, 1e-6);
    view.ScrollTo(0, view.Vertical().Position);
    EXPECT_NEAR(view.ToPixels(Plan.Left, 0).X, margin, 1e-6);
    EXPECT_NEAR(view.Horizontal().Position, 0, 1e-9);
}

// Fitting an area: it fills the view across or up, centred; one larger than the plan gives the fitted
// view, a speck the zoom's limit.
TEST(ViewTransformTest, FitToFillsTheViewWithTheArea) {
    const struct {
        CountRect Area;
        double Zoom;
    } cases[] = {{{1000, 1200, 1800, 800}, 3450.0 / 800},
                 {{-1000, 3000, 4000, -1000}, 1},
                 {{2000, 2000.5, 2000.5, 2000}, ViewTransform::MaxZoom}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Area.Left << ", " << c.Area.Bottom);
        ViewTransform view = Fitted(800, 800 * 2700.0 / 3450);
        view.FitTo(c.Area);
        EXPECT_NEAR(view.Zoom(), c.Zoom, 1e-9);
        if (c.Zoom == 1) continue;
        const CountRect v = view.Visible();
        EXPECT_NEAR((v.Left + v.Right) / 2, (c.Area.Left + c.Area.Right) / 2, 1e-6);
        EXPECT_NEAR((v.Top + v.Bottom) / 2, (c.Area.Top + c.Area.Bottom) / 2, 1e-6);
    }
}

TEST(ViewTransformTest, ZoomStaysBetweenFitAndItsLimit) {
    ViewTransform view = Fitted(800, 600);
    view.ZoomBy(0.5);
    EXPECT_EQ(view.Zoom(), 1);
    view.ZoomBy(1e6);
    EXPECT_EQ(view.Zoom(), ViewTransform::MaxZoom);
    view.Fit();
    EXPECT_EQ(view.Zoom(), 1);
    EXPECT_NEAR(view.Visible().Left, Fitted(800, 600).Visible().Left, 1e-9);
}

// Panning and scrolling never take the view off the plan, and the scroll bars say where it is.
TEST(ViewTransformTest, PanAndScrollStayOnThePlan) {
    ViewTransform view = Fitted(800, 800 * 2700.0 / 3450);
    view.ZoomBy(4);
    view.PanPixels(1e6, 1e6); // dragged far right and down: the plan's left and top edges come in
    EXPECT_NEAR(view.Visible().Left, Plan.Left, 1e-9);
    EXPECT_NEAR(view.Visible().Top, Plan.Top, 1e-9);
    EXPECT_NEAR(view.Horizontal().Position, 0, 1e-9);
    EXPECT_NEAR(view.Vertical().Position, 0, 1e-9);
    EXPECT_NEAR(view.Horizontal().Total, 4 * 800, 1e-9);
    EXPECT_NEAR(view.Horizontal().Page, 800, 1e-9);

    view.PanPixels(-1e6, -1e6);
    EXPECT_NEAR(view.Visible().Right, Plan.Right, 1e-9);
    EXPECT_NEAR(view.Visible().Bottom, Plan.Bottom, 1e-9);
    EXPECT_NEAR(view.Horizontal().Position, 3 * 800, 1e-6);

    view.ScrollTo(1200, 100);
    EXPECT_NEAR(view.Horizontal().Position, 1200, 1e-6);
    EXPECT_NEAR(view.Vertical().Position, 100, 1e-6);
    const TabletPoint before = view.ToCounts(0, 0);
    view.PanPixels(-40, 10);
    const TabletPoint after = view.ToCounts(0, 0);
    EXPECT_NEAR(after.X - before.X, 40 * view.CountsPerPixel(), 1e-9);
    EXPECT_NEAR(after.Y - before.Y, 10 * view.CountsPerPixel(), 1e-9);
}

// A pan key moves the plan an eighth of the view, to the whole pixel, in each direction.
TEST(ViewTransformTest, PanKeysMoveByWholePixels) {
    ViewTransform view = Fitted(803, 611);
    view.ZoomBy(8);
    const struct {
        const char* Name;
        double Dx, Dy; // where a plan point moves, in pixels
    } keys[] = {{"MnuPanLeft", 100, 0}, {"MnuPanRight", -100, 0}, {"MnuPanUp", 0, 76}, {"MnuPanDown", 0, -76}};
    for (const auto& key : keys) {
        const PixelPoint before = view.ToPixels(1000, 1000);
        ASSERT_TRUE(RunViewCommand(key.Name, view));
        const PixelPoint after = view.ToPixels(1000, 1000);
        EXPECT_NEAR(after.X - before.X, key.Dx, 1e-6) << key.Name;
        EXPECT_NEAR(after.Y - before.Y, key.Dy, 1e-6) << key.Name;
    }
}

TEST(ViewTransformTest, ResizedViewportKeepsZoomAndMiddle) {
    ViewTransform view = Fitted(800, 600);
    view.ZoomBy(8, 300, 300);
    const CountRect before = view.Visible();
    view.SetViewport(1000, 700);
    const CountRect after = view.Visible();
    EXPECT_EQ(view.Zoom(), 8);
    EXPECT_NEAR((after.Left + after.Right) / 2, (before.Left + before.Right) / 2, 1e-9);
    EXPECT_NEAR((after.Top + after.Bottom) / 2, (before.Top + before.Bottom) / 2, 1e-9);
    // A new content at fit is fitted again.
    view.Fit();
    view.SetContent({0, 1000, 1000, 0});
    EXPECT_NEAR(view.Visible().Height(), 1000, 1e-9);
}

} // namespace
} // namespace kestrava
