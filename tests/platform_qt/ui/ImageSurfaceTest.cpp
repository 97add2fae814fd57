/*
 * Draws through the surface's frame coordinates and reads the result back as raw device pixels, so
 * each test ties the mapping, the pen mode and the pixel ratio to exact colours. The fixture
 * supplies a white image whose y axis points up, which makes xor results easy to predict and turns
 * frame y into pixel row 100 - y. Later tests build surfaces of their own for other frames and
 * ratios, and follow what is reported to the owner through OnChanged and TakeChangedArea. Pen mode
 * and changed area are state that lasts between calls, so the order of calls within a test
 * matters.
 */
#include "platform/qt/ui/ImageSurface.h"

#include "../QtTestApp.h"

#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace kestrava {
namespace {

// The mask drops the alpha byte, which an RGB32 image reads as 0xff, so results compare directly
// with six-digit colours. x and y are device pixels counted from the top left, not frame units.
QRgb Pixel(const ImageSurface& surface, int x, int y) { return surface.Image().pixel(x, y) & 0xffffff; }

constexpr QRgb WhitePixel = 0xffffff;
constexpr QRgb BlackPixel = 0x000000;
constexpr QRgb RedPixel = 0xff0000;

// A 100 x 100 image with a y-up frame of one unit per pixel, painted white like the tablet area.
class ImageSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        // The arguments are left, top, right and bottom. A top greater than the bottom is what
        // turns the y axis up: frame y 100 is pixel row 0.
        surface.SetFrame(0, 100, 100, 0);
        surface.FillRect(0, 0, 100, 100, colours::White);
    }

    // Counts device pixels over the current image size, so the total follows a Resize and is not
    // divided by the pixel ratio.
    int CountPixels(QRgb colour) const {
        int count = 0;
        for (int y = 0; y < surface.Image().height(); ++y)
            for (int x = 0; x < surface.Image().width(); ++x)
                count += Pixel(surface, x, y) == colour ? 1 : 0;
        return count;
    }

    ImageSurface surface{QSize(100, 100), 1.0};
};

TEST_F(ImageSurfaceTest, NewAndResizedImagesShowTheWindowGrey) {
    ImageSurface fresh(QSize(20, 10), 1.0);
    EXPECT_EQ(fresh.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(fresh.Image().pixel(19, 9) & 0xffffff, 0x808080u);

    // The size is given in device pixels and the ratio does not multiply it: 40 x 30 at ratio 2
    // still holds 1200 pixels.
    surface.Resize(QSize(40, 30), 2.0);
    EXPECT_EQ(surface.Image().size(), QSize(40, 30));
    EXPECT_EQ(surface.Image().devicePixelRatio(), 2.0);
    EXPECT_EQ(CountPixels(0x808080), 40 * 30) << "a resize clears the old drawing";
}

TEST_F(ImageSurfaceTest, SetBackgroundClearsToTheNewColourAndResizeKeepsIt) {
    surface.SetBackground(colours::White);
    EXPECT_EQ(CountPixels(WhitePixel), 100 * 100);
    // A resize repaints the image, so white here means the chosen background was kept instead of
    // the default grey.
    surface.Resize(QSize(10, 10), 1.0);
    EXPECT_EQ(CountPixels(WhitePixel), 10 * 10);
}

TEST_F(ImageSurfaceTest, YUpFrameHasItsOriginAtTheBottomLeft) {
    // The far edges are left out: frame 0 to 10 covers columns 0 to 9 and rows 90 to 99, which
    // makes the 100 pixels counted below.
    surface.FillRect(0, 0, 10, 10, colours::Red);
    EXPECT_EQ(Pixel(surface, 0, 99), RedPixel);
    EXPECT_EQ(Pixel(surface, 9, 90), RedPixel);
    EXPECT_EQ(Pixel(surface, 10, 99), WhitePixel);
    EXPECT_EQ(Pixel(surface, 0, 89), WhitePixel);
    EXPECT_EQ(Pixel(surface, 0, 0), WhitePixel);
    EXPECT_EQ(CountPixels(RedPixel), 100);
}

TEST_F(ImageSurfaceTest, AxesAreScaledIndependently) {
    // The plan view's frame for a 300 x 200 mm tablet at 10 lines per mm, on a 345 x 270 image:
    // ten counts per pixel on both axes, the tablet origin 350 counts from the left, 400 from the bottom.
    ImageSurface plan(QSize(345, 270), 1.0);
    // The frame spans 3450 x 2700 counts. The origin lands at x = (0 + 350) / 10 = 35 and y =
    // (2300 - 0) / 10 = 230.
    plan.SetFrame(-350, 2300, 3100, -400);
    EXPECT_EQ(plan.ToPixels(0, 0), QPointF(35, 230));
    EXPECT_EQ(plan.ToPixels(3100, 2300), QPointF(345, 0));
    EXPECT_EQ(plan.ToFrame(QPointF(35, 230)), QPointF(0, 0));

    ImageSurface stretched(QSize(200, 50), 1.0);
    // Here top is less than bottom, so y runs down. One unit is 2 pixels across but only half a
    // pixel down, which takes (50, 50) to (100, 25).
    stretched.SetFrame(0, 0, 100, 100);
    EXPECT_EQ(stretched.ToPixels(50, 50), QPointF(100, 25));
}

TEST_F(ImageSurfaceTest, FrameIsInDeviceIndependentPixels) {
    // 200 device pixels at ratio 2 are 100 logical ones, so the frame is again one unit per
    // logical pixel. The red square of 10 units then fills 20 x 20 device pixels, columns 0 to 19
    // and rows 180 to 199.
    ImageSurface sharp(QSize(200, 200), 2.0);
    sharp.SetFrame(0, 100, 100, 0);
    sharp.FillRect(0, 0, 100, 100, colours::White);
    sharp.FillRect(0, 0, 10, 10, colours::Red);
    EXPECT_EQ(Pixel(sharp, 0, 199), RedPixel);
    EXPECT_EQ(Pixel(sharp, 19, 180), RedPixel);
    EXPECT_EQ(Pixel(sharp, 20, 199), WhitePixel);
    EXPECT_EQ(sharp.ToFrame(QPointF(10, 90)), QPointF(10, 10));

    // A line is one device-independent pixel wide: two device pixels at this ratio.
    sharp.SetPenMode(PenMode::Xor);
    // Frame y 50 is logical row 50, so the stroke takes device rows 100 and 101. The rows on
    // either side must stay white.
    sharp.Line(50, 50, 90, 50, colours::White);
    EXPECT_EQ(Pixel(sharp, 120, 99), WhitePixel);
    EXPECT_EQ(Pixel(sharp, 120, 100), BlackPixel);
    EXPECT_EQ(Pixel(sharp, 120, 101), BlackPixel);
    EXPECT_EQ(Pixel(sharp, 120, 102), WhitePixel);
    sharp.Line(50, 50, 90, 50, colours::White);
    EXPECT_EQ(Pixel(sharp, 120, 100), WhitePixel);
}

// onWhite is the pen xored with 0xffffff: cyan, 0x00ffff, turns white into 0xff0000.
struct XorCase {
    const char* name;
    Rgb pen;
    QRgb onWhite;
};

class XorColourTest : public ImageSurfaceTest, public ::testing::WithParamInterface<XorCase> {};

TEST_P(XorColourTest, LineShowsTheXorOfPenAndWhiteAndASecondLineErasesIt) {
    surface.SetPenMode(PenMode::Xor);
    surface.Line(10, 50, 90, 50, GetParam().pen);
    EXPECT_EQ(Pixel(surface, 50, 50), GetParam().onWhite);
    // From 10 to 90 is 80 pixels with the end pixel left out; the bound allows one fewer.
    EXPECT_GE(CountPixels(GetParam().onWhite), 79);
    surface.Line(10, 50, 90, 50, GetParam().pen);
    // Counting the whole image also catches a stray pixel left at either end of the line.
    EXPECT_EQ(CountPixels(WhitePixel), 100 * 100);
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(PenColours, XorColourTest,
                         ::testing::Values(XorCase{"WhiteGivesBlack", colours::White, BlackPixel},
                                           XorCase{"CyanGivesRed", colours::Cyan, RedPixel}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageSurfaceTest, XorTwiceRestoresEveryPixelOfACrossAndARubberBand) {
    surface.FillRect(20, 20, 60, 60, colours::Blue);
    // A deep copy, so that it shares no data with the image being drawn on.
    const QImage before = surface.Image().copy();
    surface.SetPenMode(PenMode::Xor);
    auto drawAll = [&] {
        surface.Line(45, 50, 55, 50, colours::White); // cross cursor
        surface.Line(50, 45, 50, 55, colours::White);
        // With fractional ends the line has to be rounded to pixels, and both passes must choose
        // the same ones or some would stay inverted.
        surface.Line(3.3, 7.7, 96.1, 81.4, colours::Cyan); // rubber band across both colours
        surface.Line(96.1, 81.4, 12, 90, colours::White);
    };
    drawAll();
    // Guards the last check, which would also pass if nothing had been drawn at all.
    EXPECT_NE(surface.Image(), before);
    drawAll();
    EXPECT_EQ(surface.Image(), before);
}

TEST_F(ImageSurfaceTest, XorOverAnExistingSegmentErasesTheOverlap) {
    surface.SetPenMode(PenMode::Xor);
    surface.Line(10, 50, 50, 50, colours::White);
    // Columns 30 to 49 are now inverted twice and return to white, while 20 and 60 lie on one
    // segment each and stay black.
    surface.Line(30, 50, 70, 50, colours::White);
    EXPECT_EQ(Pixel(surface, 20, 50), BlackPixel);
    EXPECT_EQ(Pixel(surface, 40, 50), WhitePixel);
    EXPECT_EQ(Pixel(surface, 60, 50), BlackPixel);
}

TEST_F(ImageSurfaceTest, SegmentsOfAFigureMeetWithoutAHoleAtTheirCorners) {
    surface.SetPenMode(PenMode::Xor);
    // Each line starts where the one before ended. Since a line omits its end pixel, a corner is
    // painted once, by the line that starts there; painted by both, xor would turn it white again.
    surface.Line(20, 20, 80, 20, colours::White);
    surface.Line(80, 20, 80, 80, colours::White);
    surface.Line(80, 80, 20, 20, colours::White);
    // Frame (20, 20), (80, 20) and (80, 80) are pixels (20, 80), (80, 80) and (80, 20).
    EXPECT_EQ(Pixel(surface, 20, 80), BlackPixel);
    EXPECT_EQ(Pixel(surface, 80, 80), BlackPixel);
    EXPECT_EQ(Pixel(surface, 80, 20), BlackPixel);
    EXPECT_EQ(Pixel(surface, 50, 50), BlackPixel) << "on the diagonal";
    EXPECT_EQ(CountPixels(BlackPixel), 60 + 60 + 60) << "each side leaves out its end pixel only";
}

TEST_F(ImageSurfaceTest, BlacknessDrawsBlackWhateverTheColourAndTheBackground) {
    // Blackens frame y 0 to 50, which is pixel rows 50 to 99, so the vertical line crosses both
    // backgrounds.
    surface.FillRect(0, 0, 100, 50, colours::Black);
    surface.SetPenMode(PenMode::Blackness);
    EXPECT_EQ(surface.GetPenMode(), PenMode::Blackness);
    surface.Line(50, 10, 50, 90, colours::Cyan);
    // The second stroke tells this mode from Xor, where white would go to 0xff0000 under cyan and
    // then to 0x00ffff under white.
    surface.Line(50, 10, 50, 90, colours::White);
    EXPECT_EQ(Pixel(surface, 50, 20), BlackPixel) << "over white";
    EXPECT_EQ(Pixel(surface, 50, 80), BlackPixel) << "over black: not xored back to white";
}

TEST_F(ImageSurfaceTest, CopyModeDrawsTheGivenColour) {
    surface.FillRect(0, 0, 100, 50, colours::Blue);
    surface.SetPenMode(PenMode::Copy);
    surface.Line(50, 10, 50, 90, colours::Cyan);
    EXPECT_EQ(Pixel(surface, 50, 20), 0x00ffffu);
    EXPECT_EQ(Pixel(surface, 50, 80), 0x00ffffu);
}

TEST_F(ImageSurfaceTest, FillRectAndTextIgnoreXorMode) {
    surface.SetPenMode(PenMode::Xor);
    // Under xor this fill would leave 400 black pixels.
    surface.FillRect(10, 10, 30, 30, colours::White);
    EXPECT_EQ(CountPixels(WhitePixel), 100 * 100) << "a white fill on white stays white";
    surface.FillRect(10, 10, 30, 30, colours::Red);
    surface.FillRect(10, 10, 30, 30, colours::Red);
    EXPECT_EQ(CountPixels(RedPixel), 400) << "a second fill does not erase the first";

    surface.Text(40, 90, "Label", colours::Blue);
    surface.Text(40, 90, "Label", colours::Blue);
    // Glyph shapes depend on the installed font, so only some fully blue pixel is asked for, not a
    // number.
    EXPECT_GT(CountPixels(0x0000ff), 0) << "text drawn twice stays visible";
    // A fill or a text may not leave the pen mode changed for the next line.
    EXPECT_EQ(surface.GetPenMode(), PenMode::Xor);
}

TEST_F(ImageSurfaceTest, TextHangsBelowAndRightOfItsPosition) {
    surface.Text(20, 80, "A", colours::Red);
    const QImage& image = surface.Image();
    int top = image.height(), left = image.width(), red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Smoothed glyph edges blend red with white. These limits accept pixels that are a
            // little over half covered and reject paler ones.
            if (c.red() > 200 && c.green() < 120 && c.blue() < 120) {
                ++red;
                top = std::min(top, y);
                left = std::min(left, x);
            }
        }
    ASSERT_GT(red, 5);
    // (20, 80) in the y-up frame is pixel (20, 20): the letter lies just below and right of it.
    EXPECT_GE(top, 20);
    // The slack leaves room for the gap above a capital letter, and the limit on left does the
    // same for the space before it.
    EXPECT_LT(top, 30);
    EXPECT_GE(left, 20);
    EXPECT_LT(left, 26);
}

TEST_F(ImageSurfaceTest, RefreshAndEveryDrawingCallTheOwner) {
    // The counts are exact: a drawing call must report once, however many steps it takes inside.
    int calls = 0;
    surface.Refresh(); // no owner yet: nothing happens
    surface.OnChanged = [&] { ++calls; };
    surface.Refresh();
    EXPECT_EQ(calls, 1);
    // The reader draws the cursor and rubber band without a refresh; the window must still repaint.
    surface.SetPenMode(PenMode::Xor);
    surface.Line(10, 10, 50, 50, colours::Cyan);
    EXPECT_EQ(calls, 2);
    surface.FillRect(0, 0, 5, 5, colours::White);
    EXPECT_EQ(calls, 3);
    surface.Text(20, 20, "A", colours::Red);
    EXPECT_EQ(calls, 4);
}

// The device pixels that differ between two images of the same size.
QRect ChangedPixels(const QImage& before, const QImage& after) {
    // Starts as a null rectangle, so the first differing pixel becomes the box itself; equal
    // images give an empty result.
    QRect changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    return changed;
}

TEST_F(ImageSurfaceTest, ChangedAreaCoversWhatWasDrawnAndLittleMore) {
    struct Case {
        const char* What;
        qreal Ratio;
        std::function<void(ImageSurface&)> Draw;
        // The limits are the drawn size plus a little: the line spans 40 x 20 and may report 43 x
        // 23, the fill 10 x 20 and may report 12 x 22.
        int MostWidth, MostHeight; // of the area, in device-independent pixels
    };
    const Case cases[] = {
        {"line", 1.0, [](ImageSurface& s) { s.Line(10, 10, 50, 30, colours::Cyan); }, 43, 23},
        {"line at twice the pixels", 2.0, [](ImageSurface& s) { s.Line(60, 90, 20, 70, colours::Cyan); }, 43, 23},
        {"fill", 1.0, [](ImageSurface& s) { s.FillRect(20, 20, 30, 40, colours::Red); }, 12, 22},
        {"text", 1.0, [](ImageSurface& s) { s.Text(30, 60, "Area A", colours::Blue); }, 70, 30},
        {"text at twice the pixels", 2.0, [](ImageSurface& s) { s.Text(5, 95, "B", colours::Blue); }, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ImageSurface s(QSize(100, 100) * c.Ratio, c.Ratio);
        s.SetFrame(0, 100, 100, 0);
        s.SetPenMode(PenMode::Xor);
        s.FillRect(0, 0, 100, 100, colours::White);
        // Taking the area also resets it. Without this call the white fill would still count and
        // the next area would be the whole image.
        EXPECT_EQ(s.TakeChangedArea(), QRect(0, 0, 100, 100));
        const QImage before = s.Image();
        c.Draw(s);
        const QRect drawn = ChangedPixels(before, s.Image());
        ASSERT_FALSE(drawn.isEmpty());
        const QRect area = s.TakeChangedArea();
        // Brings device pixels to the logical units of the area. At ratio 2 a box from 41, 3 wide,
        // becomes 20.5 to 22, so the area has to round outwards to contain it.
        const QRectF drawnLogical(QPointF(drawn.topLeft()) / c.Ratio, QSizeF(drawn.size()) / c.Ratio);
        EXPECT_TRUE(QRectF(area).contains(drawnLogical)) << "area " << area.x() << "," << area.y() << " "
                                                         << area.width() << "x" << area.height();
        // Reporting the whole image would pass the containment check, so the size is limited too.
        EXPECT_LE(area.width(), c.MostWidth);
        EXPECT_LE(area.height(), c.MostHeight);
        // Asked again with nothing drawn (a Refresh of the session's own): all of it.
        EXPECT_EQ(s.TakeChangedArea(), QRect(0, 0, 100, 100));
    }
}

// Texts are laid out once and drawn by one painter that stays open between the lines of a redraw. The
// pixels must be those of a painter of its own for each text, drawing at the baseline, as a redraw did
// before; and a copy taken of the image in between must keep what it showed.
TEST_F(ImageSurfaceTest, TextsThroughOnePainterMatchAPainterForEachText) {
    struct Piece {
        double X, Y;
        const char* Text;
        Rgb Colour;
    };
    // The pieces repeat a text at another fractional position, reach below the baseline, use UTF-8
    // beyond ASCII and run off the right edge.
    const Piece pieces[] = {{20, 80, "A", colours::Red},       {20.4, 79.7, "A", colours::Red},
                            {61.5, 40.25, "AA", colours::Red}, {5, 30, "Plot 12", colours::Blue},
                            {33.3, 66.6, "gjpq", colours::Blue}, {70, 95, "\xc3\xa4\xc3\xbc", colours::Blue},
                            {90, 10, "past the edge", colours::Red}};
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        ImageSurface s(QSize(100, 100) * ratio, ratio);
        s.SetFrame(0, 100, 100, 0);
        s.FillRect(0, 0, 100, 100, colours::White);
        QImage expected = s.Image().copy();
        QImage halfway;
        int drawn = 0;
        for (const Piece& p : pieces) {
            // A line between the texts, straight into the image while the painter is open.
            s.SetPenMode(PenMode::Blackness);
            // Drawn before its text and three units below the text's top, so the glyphs may blend
            // over black. Putting the text down later or earlier than the line would change
            // pixels.
            s.Line(p.X, p.Y - 3, p.X + 30, p.Y - 3, colours::Black);
            s.Text(p.X, p.Y, p.Text, p.Colour);
            {
                QPainter painter(&expected);
                painter.setRenderHint(QPainter::Antialiasing, false);
                QFont font = painter.font();
                // Must equal the size the surface uses for its texts, in logical pixels, or the
                // images cannot match.
                font.setPixelSize(13);
                painter.setFont(font);
                const QPointF topLeft = s.ToPixels(p.X, p.Y);
                // setPixel below takes device pixels while the painter takes logical ones, hence
                // the ratio here and not in topLeft.
                const QPointF lineAt = s.ToPixels(p.X, p.Y - 3) * ratio;
                // Repeats the surface's line by hand, start included and end left out. For x 20.4
                // at ratio 2 it runs from 40 (40.8 cut) to 99, two rows thick. Columns past the
                // right edge are skipped, but rows are not checked, so a new piece needs its line
                // inside the image.
                for (int x = static_cast<int>(lineAt.x()); x < static_cast<int>(s.ToPixels(p.X + 30, 0).x() * ratio); ++x)
                    for (int w = 0; w < static_cast<int>(ratio); ++w)
                        if (x < expected.width()) expected.setPixel(x, static_cast<int>(lineAt.y()) + w, qRgb(0, 0, 0));
                painter.setPen(QColor(p.Colour.R, p.Colour.G, p.Colour.B));
                // drawText expects the baseline, while the surface takes the top of the text, so
                // the ascent is added.
                painter.drawText(topLeft + QPointF(0, QFontMetricsF(font, &expected).ascent()), QString::fromUtf8(p.Text));
            }
            // Plain assignment on purpose: QImage shares its data until one side is written to.
            if (++drawn == 3) halfway = s.Image();
        }
        const QImage shownHalfway = halfway.copy();
        EXPECT_EQ(s.Image(), expected);
        EXPECT_EQ(halfway, shownHalfway) << "the copy taken halfway changed with the drawing after it";
        // Had the later pieces been written into shared data, the two would be equal.
        EXPECT_NE(halfway, s.Image());
        // A second run draws from the laid-out texts: still the same.
        s.FillRect(0, 0, 100, 100, colours::White);
        // Line and text must alternate as in the first run, because overlapping pieces depend on
        // their order.
        for (const Piece& p : pieces) {
            s.SetPenMode(PenMode::Blackness);
            s.Line(p.X, p.Y - 3, p.X + 30, p.Y - 3, colours::Black);
            s.Text(p.X, p.Y, p.Text, p.Colour);
        }
        EXPECT_EQ(s.Image(), expected);
    }
}

TEST_F(ImageSurfaceTest, DrawingOnAnEmptyImageDoesNothing) {
    ImageSurface empty;
    // A QPainter cannot be opened on a null image, so the calls below have to cope without one.
    EXPECT_TRUE(empty.Image().isNull());
    empty.SetFrame(0, 1, 1, 0);
    empty.FillRect(0, 0, 1, 1, colours::Red);
    empty.Line(0, 0, 1, 1, colours::Red);
    empty.Text(0, 0, "x", colours::Red);
    EXPECT_TRUE(empty.Image().isNull());
}

} // namespace
} // namespace kestrava
