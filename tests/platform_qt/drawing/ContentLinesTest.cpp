// What a page's content draws, read straight from the bytes of its content stream.
#include "platform/qt/drawing/pdf/ContentLines.h"
#include "platform/qt/drawing/pdf/PathLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace kestrava {
namespace {

constexpr double PtPerMm = 72 / 25.4;
// Both ends are where the drawn line really starts and finishes, not places where it was cut or a
// curve was split.
constexpr std::uint8_t Ends = DrawnSegment::StartIsEnd | DrawnSegment::FinishIsEnd;
// The flags of a whole, uncut straight line. Pieces of a flattened curve and lines cut at the
// sheet's edge do not carry Straight.
constexpr std::uint8_t Line = Ends | DrawnSegment::Straight;

// An A3 landscape page (420 by 297 mm) in points, turned by `rotate`, cropped to `crop` (points) if given.
PdfPageFrame A3(int rotate = 0, PdfBox crop = {0, 0, 420 * PtPerMm, 297 * PtPerMm}) {
    PdfPageFrame frame;
    // A sideways page takes its crop box as its media box too, so callers that turn by 90 or 270
    // pass a portrait crop of 297 by 420 mm. The sheet then comes out as 420 by 297 mm again.
    frame.MediaBox = rotate % 180 ? crop : PdfBox{0, 0, 420 * PtPerMm, 297 * PtPerMm};
    frame.CropBox = crop;
    frame.Rotate = rotate;
    const double w = std::abs(crop.X1 - crop.X0) / PtPerMm, h = std::abs(crop.Y1 - crop.Y0) / PtPerMm;
    frame.SheetWidthMm = rotate % 180 ? h : w;
    frame.SheetHeightMm = rotate % 180 ? w : h;
    return frame;
}

// Content drawn in millimetres, y up from the page's bottom-left corner.
std::string InMm(const std::string& content) { return "2.8346456692913385 0 0 2.8346456692913385 0 0 cm\n" + content; }

// The empty qpdf handle means that the tests rely on the content bytes alone.
DrawnLines Read(const std::string& content, const PdfPageFrame& frame = A3()) {
    return ReadContentLines(content, QPDFObjectHandle(), frame);
}

// Order counts: segments are compared by index, so a case must list them as the reader emits them.
// For a filled path that puts the closing lines after all the lines drawn.
void ExpectSegments(const DrawnLines& got, const std::vector<DrawnSegment>& want, const std::string& name) {
    // A failed ASSERT returns from this helper only. It keeps the loop from indexing past the
    // shorter list, but the calling test goes on.
    ASSERT_EQ(got.Segments.size(), want.size()) << name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const DrawnSegment& g = got.Segments[i];
        const DrawnSegment& w = want[i];
        EXPECT_NEAR(g.X0, w.X0, 1e-9) << name << " segment " << i;
        EXPECT_NEAR(g.Y0, w.Y0, 1e-9) << name << " segment " << i;
        EXPECT_NEAR(g.X1, w.X1, 1e-9) << name << " segment " << i;
        EXPECT_NEAR(g.Y1, w.Y1, 1e-9) << name << " segment " << i;
        // Cast to int so that a mismatch prints the flags as a number.
        EXPECT_EQ(int(g.Flags), int(w.Flags)) << name << " segment " << i;
    }
}

struct Case {
    const char* Name;
    PdfPageFrame Frame;
    std::string Content;
    // Coordinates here are already on the sheet, so content at y = 147 mm is expected at 297 - 147
    // = 150.
    std::vector<DrawnSegment> Want; // sheet mm, y down from the top
};

TEST(ContentLinesTest, PathsLandAtTheirSheetMillimetres) {
    // The cm cases fix the order of matrices. After a shift by 100 and then a swap of x and y, the
    // point (0, 10) is swapped to (10, 0) first and shifted to (110, 0) second, which lies at
    // (110, 297) on the sheet. In the case with every operator, S gives one line and each other
    // operator gives two, because filling or closing a two-point path adds the line back to its
    // start.
    const Case cases[] = {
        {"the 200 by 100 mm rectangle", A3(), InMm("60 147 200 100 re S"),
         {{60, 150, 260, 150, Line}, {260, 150, 260, 50, Line}, {260, 50, 60, 50, Line}, {60, 50, 60, 150, Line}}},
        {"two crossing lines", A3(), InMm("300 157 m 380 237 l 300 237 m 380 157 l S"),
         {{300, 140, 380, 60, Line}, {300, 60, 380, 140, Line}}},
        {"points straight, no cm", A3(), "0 0 m 72 72 l S", {{0, 297, 25.4, 297 - 25.4, Line}}},
        {"cm within q and Q, then the matrix before", A3(),
         InMm("q 2 0 0 2 10 0 cm 0 10 m 10 10 l S Q 0 10 m 10 10 l S"),
         {{10, 277, 30, 277, Line}, {0, 287, 10, 287, Line}}},
        {"cm after cm: the second applied first", A3(), InMm("1 0 0 1 100 0 cm 0 1 1 0 0 0 cm 0 10 m 0 20 l S"),
         {{110, 297, 120, 297, Line}}},
        {"a page turned by 90: its bottom edge is the sheet's left", A3(90, {0, 0, 297 * PtPerMm, 420 * PtPerMm}),
         InMm("50 60 100 200 re S"),
         {{60, 50, 60, 150, Line}, {60, 150, 260, 150, Line}, {260, 150, 260, 50, Line}, {260, 50, 60, 50, Line}}},
        {"a page turned by 180", A3(180), InMm("10 10 m 20 10 l S"), {{410, 10, 400, 10, Line}}},
        {"a page turned by 270", A3(270, {0, 0, 297 * PtPerMm, 420 * PtPerMm}), InMm("10 10 m 10 20 l S"),
         {{410, 287, 400, 287, Line}}},
        {"h closes back to the subpath's start", A3(), InMm("0 0 m 10 0 l 10 10 l h S"),
         {{0, 297, 10, 297, Line}, {10, 297, 10, 287, Line}, {10, 287, 0, 297, Line}}},
        {"s closes and strokes", A3(), InMm("0 0 m 10 0 l 10 10 l s"),
         {{0, 297, 10, 297, Line}, {10, 297, 10, 287, Line}, {10, 287, 0, 297, Line}}},
        {"a fill closes each open subpath", A3(), InMm("0 0 m 10 0 l 10 10 l 50 0 m 60 0 l 60 10 l f*"),
         {{0, 297, 10, 297, Line}, {10, 297, 10, 287, Line}, {50, 297, 60, 297, Line}, {60, 297, 60, 287, Line},
          {10, 287, 0, 297, Line}, {60, 287, 50, 297, Line}}},
        {"a stroke leaves an open subpath open", A3(), InMm("0 0 m 10 0 l 10 10 l S"),
         {{0, 297, 10, 297, Line}, {10, 297, 10, 287, Line}}},
        {"every painting operator counts", A3(),
         InMm("0 0 m 1 0 l S 0 1 m 1 1 l f 0 2 m 1 2 l F 0 3 m 1 3 l B 0 4 m 1 4 l B* 0 5 m 1 5 l b 0 6 m 1 6 l b*"),
         {{0, 297, 1, 297, Line}, {0, 296, 1, 296, Line}, {1, 296, 0, 296, Line}, {0, 295, 1, 295, Line},
          {1, 295, 0, 295, Line}, {0, 294, 1, 294, Line}, {1, 294, 0, 294, Line}, {0, 293, 1, 293, Line},
          {1, 293, 0, 293, Line}, {0, 292, 1, 292, Line}, {1, 292, 0, 292, Line}, {0, 291, 1, 291, Line},
          {1, 291, 0, 291, Line}}},
        {"a path ended by n, or a clip's W n, draws nothing; one clipped and stroked does", A3(),
         InMm("0 0 m 10 0 l n 0 0 10 10 re W n 0 0 10 10 re W* n 0 5 m 10 5 l W S"), {{0, 292, 10, 292, Line}}},
        {"a dot draws no line", A3(), InMm("5 5 m 5 5 l S"), {}},
        {"cut at the crop box: a cut end is no end, nor its middle a mid point", A3(), InMm("-10 10 m 10 10 l S"),
         {{0, 287, 10, 287, DrawnSegment::FinishIsEnd}}},
        {"cut at both sides", A3(), InMm("-10 10 m 430 10 l S"), {{0, 287, 420, 287, 0}}},
        {"wholly outside the sheet", A3(), InMm("-10 10 m -5 10 l 10 300 m 20 300 l S"), {}},
        {"a crop box moves the sheet's corner", A3(0, {100 * PtPerMm, 100 * PtPerMm, 300 * PtPerMm, 200 * PtPerMm}),
         InMm("150 150 m 250 150 l S"), {{50, 50, 150, 50, Line}}},
        {"text, images and shading draw no lines", A3(),
         InMm("BT /F1 12 Tf 10 10 Td (re S) Tj ET /Im1 Do /Sh1 sh BI /W 1 /H 1 /BPC 1 /CS /G ID \x01 EI 0 0 m 1 0 l S"),
         {{0, 297, 1, 297, Line}}},
    };
    for (const Case& c : cases) {
        const DrawnLines lines = Read(c.Content, c.Frame);
        ExpectSegments(lines, c.Want, c.Name);
        // These cases are all valid content, so even a note beside the right segments is a
        // failure.
        EXPECT_TRUE(lines.Notes.empty()) << c.Name << ": " << (lines.Notes.empty() ? "" : lines.Notes[0]);
    }
}

// A point of the cubic curve through p0..p3 at t.
struct P {
    double X, Y;
};
// Evaluated here from the control points in sheet millimetres, apart from the reader's own
// flattening. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so the "c" case below passes
// through (100, 80).
P Bezier(P a, P b, P c, P d, double t) {
    const double u = 1 - t;
    return {u * u * u * a.X + 3 * u * u * t * b.X + 3 * u * t * t * c.X + t * t * t * d.X,
            u * u * u * a.Y + 3 * u * u * t * b.Y + 3 * u * t * t * c.Y + t * t * t * d.Y};
}

TEST(ContentLinesTest, CurvesAreFlattenedWithinTheToleranceAndOnlyTheirOwnEndsAreEnds) {
    // The three ways of writing a curve, on the sheet (y down): c with both control points, v with the
    // first at the start, y with the second at the end.
    struct CurveCase {
        const char* Name;
        std::string Content;
        P A, B, C, D;
    } cases[] = {
        {"c", InMm("20 277 m 20 197 180 197 180 277 c S"), {20, 20}, {20, 100}, {180, 100}, {180, 20}},
        {"v", InMm("20 277 m 60 237 100 277 v S"), {20, 20}, {20, 20}, {60, 60}, {100, 20}},
        {"y", InMm("20 277 m 60 237 100 277 y S"), {20, 20}, {60, 60}, {100, 20}, {100, 20}},
    };
    for (const CurveCase& c : cases) {
        const DrawnLines lines = Read(c.Content);
        // Makes sure that the curve was really split. It also keeps front and back valid and
        // different, so each end flag can be checked on its own piece.
        ASSERT_GT(lines.Segments.size(), 4u) << c.Name;
        const DrawnSegment& first = lines.Segments.front();
        const DrawnSegment& last = lines.Segments.back();
        EXPECT_NEAR(first.X0, c.A.X, 1e-12) << c.Name;
        EXPECT_NEAR(first.Y0, c.A.Y, 1e-12) << c.Name;
        EXPECT_NEAR(last.X1, c.D.X, 1e-12) << c.Name;
        EXPECT_NEAR(last.Y1, c.D.Y, 1e-12) << c.Name;
        // Exactly one flag is expected: the piece starts where the curve does, but its other end
        // is only a joint, and it is not marked Straight.
        EXPECT_EQ(int(first.Flags), int(DrawnSegment::StartIsEnd)) << c.Name;
        EXPECT_EQ(int(last.Flags), int(DrawnSegment::FinishIsEnd)) << c.Name;
        const std::size_t n = lines.Segments.size();
        for (std::size_t i = 0; i < n; ++i) {
            const DrawnSegment& s = lines.Segments[i];
            // Written as i + 1 < n to leave out the last piece, which carries an end flag as the
            // first one does.
            if (i > 0 && i + 1 < n) {
                EXPECT_EQ(int(s.Flags), 0) << c.Name << " piece " << i;
            }
            if (i > 0) {
                // Compared exactly, not within a tolerance: neighbouring pieces must share the
                // very same joint, or the curve would have gaps.
                EXPECT_EQ(s.X0, lines.Segments[i - 1].X1) << c.Name << " piece " << i;
                EXPECT_EQ(s.Y0, lines.Segments[i - 1].Y1) << c.Name << " piece " << i;
            }
            // Pieces of equal steps of t: the curve's point halfway along the step is near the chord.
            const P mid = Bezier(c.A, c.B, c.C, c.D, (i + 0.5) / n);
            const double dx = s.X1 - s.X0, dy = s.Y1 - s.Y0;
            // The cross product divided by the chord's length is the distance of the curve's point
            // from the line through the piece, in millimetres. It relies on equal steps of t; with
            // uneven steps, mid would belong to another piece.
            const double off = std::abs((mid.X - s.X0) * dy - (mid.Y - s.Y0) * dx) / std::hypot(dx, dy);
            EXPECT_LE(off, 0.0101) << c.Name << " piece " << i;
        }
    }
}

TEST(ContentLinesTest, BadContentIsReadAsFarAsItCanBeAndSaysSo) {
    const std::string big(400, '9'); // a number past any double
    const std::string huge = "1" + std::string(308, '0'); // a double, but ten times it is not
    // 1e18 is an ordinary double, but a curve that reaches so far asks for more pieces than an int
    // can count. The case expects 256 pieces, each noted as too far to place.
    const std::string far = "1" + std::string(18, '0');
    // Near 1e30 neighbouring doubles are about 1.4e14 apart, so adding or subtracting 737 changes
    // nothing and the cut at the sheet's edge cannot be worked out.
    const std::string far30 = "1" + std::string(30, '0');

    // Most cases follow the bad part with a good line, so one segment shows that reading went on
    // after the error. A dropped operator leaves the current point alone: after "20 l" fails, "30
    // 30 l" still draws from (10, 10). The last case gives its length, 26, because it begins with
    // a zero byte that would end a plain C string; change the number along with the text.
    struct BadCase {
        const char* Name;
        std::string Content;
        std::size_t Segments;
        const char* Note; // a part of the one note expected
    } cases[] = {
        {"an operand missing", InMm("10 10 m 20 l 30 30 l S"), 1, "an error in its content"},
        {"a name where a number goes", InMm("10 10 m /X 20 l 30 30 l S"), 1, "an error in its content"},
        {"a number too large for a double", InMm(big + " 0 m 10 10 m 20 20 l S"), 1, "2 errors in its content"},
        {"l before any m", InMm("20 20 l 10 10 m 20 20 l S"), 1, "an error in its content"},
        {"Do with no name", InMm("Do 10 10 m 20 20 l S"), 1, "an error in its content"},
        {"a matrix of no finite size, after one that places points too far",
         InMm(huge + " 0 0 " + huge + " 0 0 cm " + huge + " 0 0 1 0 0 cm 0 0 m 1 1 l S"), 0, "an error in its content"},
        {"points past any double once placed", InMm("10 0 0 10 0 0 cm " + huge + " 0 m 0 0 l 1 1 m 2 2 l S"), 1, "numbers too large"},
        {"a line from beyond one side to beyond the other", InMm("-" + huge + " 10 m " + huge + " 10 l 1 1 m 2 2 l S"), 1,
         "numbers too large"},
        // Flattened into the most pieces (not one, as an int count overflowed gave), all too far to place.
        {"a curve whose pieces would be more than an int counts", InMm("0 0 m 0 " + far + " " + far + " 0 10 10 c S"), 0,
         "256 lines with numbers too large"},
        {"a line from far beyond the sheet, whose cut would be lost in rounding", InMm("-" + far30 + " 0 m 737 0 l 1 1 m 2 2 l S"),
         1, "numbers too large"},
        {"a fill closing back to a start too far to place", InMm("10 0 0 10 0 0 cm -" + huge + " 0 m 1 1 l 2 1 l f"), 1,
         "numbers too large"},
        {"more Q than q", InMm("Q Q Q 10 10 m 20 20 l S"), 1, ""},
        {"an unclosed string", InMm("10 10 m 20 20 l S (never closed"), 1, ""},
        {"an unclosed array and dictionary", InMm("10 10 m 20 20 l S [ << /A"), 1, ""},
        {"an inline image that never ends", InMm("10 10 m 20 20 l S BI /W 1 ID \x01\x02\x03"), 1, ""},
        {"bytes that are no PDF", std::string("\x00\xff)>>}{\x80 10 10 m 20 20 l S", 26), 1, "in its content"},
    };
    for (const BadCase& c : cases) {
        const DrawnLines lines = Read(c.Content);
        EXPECT_EQ(lines.Segments.size(), c.Segments) << c.Name;
        for (const DrawnSegment& s : lines.Segments) {
            // Whatever the input, infinity and NaN must not reach the segments handed back.
            EXPECT_TRUE(std::isfinite(s.X0) && std::isfinite(s.Y0) && std::isfinite(s.X1) && std::isfinite(s.Y1))
                << c.Name;
        }
        // An empty Note means that the case makes no claim about notes, not that there must be
        // none.
        if (*c.Note == '\0') continue;
        // Guards Notes[0] below. A failure here ends the whole test, so the cases after it do not
        // run.
        ASSERT_FALSE(lines.Notes.empty()) << c.Name;
        EXPECT_NE(lines.Notes[0].find(c.Note), std::string::npos) << c.Name << ": " << lines.Notes[0];
    }
}

TEST(ContentLinesTest, SavesPastTheMostKeptLeaveOutOnlyLinesWhosePlaceIsNotKnown) {
    std::string content;
    // Fills the saves exactly to the most that are kept, each with the millimetre matrix, so the
    // next q is the first one over.
    for (std::size_t i = 0; i < PathLines::MostSaves; ++i) content += "q ";
    // Past the most: a line before any cm is placed, and one after a cm; after a restore that is still
    // past the most, the matrix is not known and the line is left out; once back, it is known again.
    content += "q 0 5 m 10 5 l S q 2 0 0 2 0 0 cm 0 0 m 10 0 l S Q 0 0 m 10 0 l S Q";
    // Undoes the kept saves, which brings back the millimetre matrix for the last line.
    for (std::size_t i = 0; i < PathLines::MostSaves; ++i) content += " Q";
    content += " 0 20 m 10 20 l S";
    const DrawnLines lines = Read(InMm(content));
    // Four lines are drawn and three expected. The one at 5 mm lands at 297 - 5 = 292, the doubled
    // one runs from 0 to 20, and the one at 20 mm lands at 277. The line after the first Q is
    // missing, as the matrix to go back to was not kept.
    ExpectSegments(lines, {{0, 292, 10, 292, Line}, {0, 297, 20, 297, Line}, {0, 277, 10, 277, Line}}, "deep saves");
    ASSERT_EQ(lines.Notes.size(), 1u);
    EXPECT_NE(lines.Notes[0].find("a line drawn there cannot be placed"), std::string::npos) << lines.Notes[0];
}

TEST(ContentLinesTest, ContentPastTheBudgetIsLeftOutAndWhatCameBeforeKept) {
    std::string content;
    // All 20 lines come to 300 bytes, three times the budget set below.
    for (int i = 0; i < 20; ++i) content += "0 0 m 72 0 l S\n"; // 15 bytes a line
    ContentLimits limits;
    limits.MostContentBytes = 100;
    const DrawnLines lines = ReadContentLines(content, QPDFObjectHandle(), A3(), nullptr, limits);
    // Six lines take 90 bytes. The seventh would end at byte 105, so its S lies past the budget of
    // 100 and it is not painted.
    EXPECT_EQ(lines.Segments.size(), 6u);
    ASSERT_EQ(lines.Notes.size(), 1u);
    // The text is compared whole; a budget of 100 bytes reads as 0 in megabytes.
    EXPECT_EQ(lines.Notes[0], "The page's content, with the forms it draws, is more than 0 MB to read: the rest of its lines is left out.");
}

TEST(ContentLinesTest, ASetCancelStopsTheReadingEarly) {
    std::string content;
    for (int i = 0; i < 20000; ++i) content += "0 0 m 72 72 l S\n";
    std::atomic<bool> cancel{false};
    // With the flag present but unset all lines come back, which shows that the short result below
    // is due to the cancel and not to the content.
    EXPECT_EQ(ReadContentLines(content, QPDFObjectHandle(), A3(), &cancel).Segments.size(), 20000u);
    cancel = true;
    // The flag is set before the call, yet some segments are allowed: the reader may look at it
    // only now and then. The bound of 1000 limits how much is read before it stops.
    EXPECT_LT(ReadContentLines(content, QPDFObjectHandle(), A3(), &cancel).Segments.size(), 1000u);
}

} // namespace
} // namespace kestrava
