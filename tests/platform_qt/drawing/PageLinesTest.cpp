// The lines of PDF files' pages as qpdf reads them: the test sheets of lines, a sheet another program
// wrote, forms that draw each other in every bad way, and damaged streams.
#include "support/DecimalCommaLocale.h"
#include "DrawingMaker.h"
#include "../QtTestApp.h"
#include "platform/qt/drawing/pdf/ContentLines.h"
#include "platform/qt/drawing/pdf/QpdfPageLines.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kestrava {
namespace {

namespace maker = drawing_maker;
constexpr std::uint8_t Line = DrawnSegment::StartIsEnd | DrawnSegment::FinishIsEnd | DrawnSegment::Straight;

struct Seg {
    double X0, Y0, X1, Y1;
};

// Whether the lines hold the segment (either way round), within `tolerance` mm, drawn as one line.
bool Holds(const DrawnLines& lines, const Seg& s, double tolerance) {
    return std::any_of(lines.Segments.begin(), lines.Segments.end(), [&](const DrawnSegment& d) {
        const auto near = [&](double a, double b) { return std::abs(a - b) <= tolerance; };
        const bool same = near(d.X0, s.X0) && near(d.Y0, s.Y0) && near(d.X1, s.X1) && near(d.Y1, s.Y1);
        const bool turned = near(d.X0, s.X1) && near(d.Y0, s.Y1) && near(d.X1, s.X0) && near(d.Y1, s.Y0);
        return (same || turned) && d.Flags == Line;
    });
}

std::vector<Seg> RectangleSides(double left, double top, double right, double bottom) {
    return {{left, top, right, top}, {right, top, right, bottom}, {right, bottom, left, bottom}, {left, bottom, left, top}};
}

class PageLinesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)).toStdString(); }
    QTemporaryDir dir_;
};

TEST_F(PageLinesTest, TheSheetsOfLinesLandAtTheirSheetMillimetres) {
    // Written in a locale whose decimal sign is a comma, and read in it: neither side may follow it.
    testing::DecimalCommaLocale comma;
    ASSERT_TRUE(maker::WriteVectorPdf(QString::fromStdString(Path("lines.pdf")), maker::LineSheets()));
    const double* r = maker::LineSheetsRectangleMm;
    const std::vector<Seg> rectangle = RectangleSides(r[0], r[1], r[2], r[3]);
    const double* x = maker::LineSheetsCrossingMm;
    const std::vector<Seg> crossing = {{x[0] - 40, x[1] + 40, x[0] + 40, x[1] - 40}, {x[0] - 40, x[1] - 40, x[0] + 40, x[1] + 40}};
    struct Case {
        const char* Name;
        int Page;
        std::vector<Seg> Want;
        std::size_t Count;
    } cases[] = {
        {"the rectangle and two crossing lines", 0, {}, 6},
        {"the rectangle through a form's matrix and a cm", 1, rectangle, 4},
        {"the rectangle on a page turned by 90", 2, rectangle, 4},
    };
    cases[0].Want = rectangle;
    cases[0].Want.insert(cases[0].Want.end(), crossing.begin(), crossing.end());
    for (const Case& c : cases) {
        const DrawnLines lines = ReadPageLines(Path("lines.pdf"), "", c.Page, 420, 297);
        EXPECT_TRUE(lines.Notes.empty()) << c.Name;
        EXPECT_EQ(lines.Segments.size(), c.Count) << c.Name;
        for (const Seg& s : c.Want)
            EXPECT_TRUE(Holds(lines, s, 1e-9)) << c.Name << ": (" << s.X0 << ", " << s.Y0 << ") to (" << s.X1 << ", " << s.Y1 << ")";
    }

    // The circle: its four arcs end exactly at its quadrant points, and every piece lies on the circle
    // within the flattening and the arcs' own closeness to a circle (a 2.7e-4 part of the radius).
    const DrawnLines curves = ReadPageLines(Path("lines.pdf"), "", 3, 420, 297);
    EXPECT_TRUE(curves.Notes.empty());
    std::vector<DrawnSegment> ends;
    for (const DrawnSegment& s : curves.Segments) {
        EXPECT_FALSE(s.Flags & DrawnSegment::Straight);
        if (s.Flags & DrawnSegment::StartIsEnd) ends.push_back(s);
    }
    ASSERT_EQ(ends.size(), 6u); // four arcs and the two curves
    const double quadrants[4][2] = {{260, 148.5}, {210, 98.5}, {160, 148.5}, {210, 198.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ends[i].X0, quadrants[i][0], 1e-9) << "arc " << i;
        EXPECT_NEAR(ends[i].Y0, quadrants[i][1], 1e-9) << "arc " << i;
    }
    for (const DrawnSegment& s : curves.Segments) {
        if (s.Y0 < 90) continue; // the v and y curves, near the top
        EXPECT_NEAR(std::hypot(s.X0 - 210, s.Y0 - 148.5), 50, 0.014);
        EXPECT_NEAR(std::hypot((s.X0 + s.X1) / 2 - 210, (s.Y0 + s.Y1) / 2 - 148.5), 50, 0.014 + 0.011);
    }
}

TEST_F(PageLinesTest, ASheetAnotherProgramWroteGivesItsRectangle) {
    test::QtTestApp(); // the writer draws its caption with the application's fonts
    maker::Sheet sheet;
    sheet.RectangleMm = QRectF(60, 50, 200, 100);
    ASSERT_TRUE(maker::WritePdf(QString::fromStdString(Path("sheet.pdf")), sheet));
    // Its page is 1191 by 842 points, whole points: the sheet is shown at that size.
    const DrawnLines lines = ReadPageLines(Path("sheet.pdf"), "", 0, 1191 * 25.4 / 72, 842 * 25.4 / 72);
    EXPECT_TRUE(lines.Notes.empty()) << lines.Notes.front();
    // The writer keeps its numbers to a few decimals of its own units.
    for (const Seg& s : RectangleSides(60, 50, 260, 150))
        EXPECT_TRUE(Holds(lines, s, 0.01)) << "(" << s.X0 << ", " << s.Y0 << ") to (" << s.X1 << ", " << s.Y1 << ")";
    for (const Seg& s : RectangleSides(10, 10, 410, 287)) EXPECT_TRUE(Holds(lines, s, 0.01)) << "the border";
}

// An A3 page of `content` in memory whose resources name forms; each form draws the others by the same
// names. `damaged` forms say they are deflated and are not.
struct FormsPage {
    QPDF Pdf;
    QPDFObjectHandle Resources;
    FormsPage(const std::vector<maker::VectorForm>& forms, const std::vector<std::string>& damaged = {}) {
        Pdf.setSuppressWarnings(true);
        Pdf.emptyPDF();
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        Resources = QPDFObjectHandle::newDictionary();
        Resources.replaceKey("/XObject", xobjects);
        for (const maker::VectorForm& form : forms) {
            QPDFObjectHandle stream = QPDFObjectHandle::newStream(&Pdf, form.Content);
            QPDFObjectHandle dict = stream.getDict();
            dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
            if (!form.Matrix.empty()) dict.replaceKey("/Matrix", QPDFObjectHandle::parse(form.Matrix));
            if (std::find(damaged.begin(), damaged.end(), form.Name) != damaged.end())
                dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
            dict.replaceKey("/Resources", Resources);
            xobjects.replaceKey("/" + form.Name, stream);
        }
    }
    DrawnLines Read(const std::string& content, const ContentLimits& limits = {}) {
        PdfPageFrame frame;
        frame.MediaBox = frame.CropBox = {0, 0, 420 * 72 / 25.4, 297 * 72 / 25.4};
        frame.SheetWidthMm = 420;
        frame.SheetHeightMm = 297;
        return ReadContentLines(content, Resources, frame, nullptr, limits);
    }
};

bool HasNote(const DrawnLines& lines, const std::string& part) {
    return std::any_of(lines.Notes.begin(), lines.Notes.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

TEST_F(PageLinesTest, FormsAreDrawnWithTheirMatrixAndKeepTheirStateToThemselves) {
    // The form saves twice and moves its space without restoring: what follows it is drawn as before.
    FormsPage page({{"Box", "q q 5 0 0 5 0 0 cm 0 0 m 10 0 l S", "[1 0 0 1 72 0]"}});
    const DrawnLines lines = page.Read("/Box Do 0 72 m 72 72 l S");
    EXPECT_TRUE(lines.Notes.empty());
    ASSERT_EQ(lines.Segments.size(), 2u);
    EXPECT_NEAR(lines.Segments[0].X0, 25.4, 1e-9);
    EXPECT_NEAR(lines.Segments[0].X1, 25.4 + 50 * 25.4 / 72, 1e-9);
    EXPECT_NEAR(lines.Segments[1].X0, 0, 1e-9);
    EXPECT_NEAR(lines.Segments[1].Y0, 297 - 25.4, 1e-9);
    EXPECT_NEAR(lines.Segments[1].X1, 25.4, 1e-9);
}

TEST_F(PageLinesTest, FormsDrawingThemselvesOrTooDeepOrDamagedAreLeftOutWithANote) {
    // A chain of 40 forms, each drawing a line 1 pt further right and the next.
    std::vector<maker::VectorForm> chain;
    for (int i = 0; i < 40; ++i)
        chain.push_back({"C" + std::to_string(i), "0 0 m 0 10 l S /C" + std::to_string(i + 1) + " Do", "[1 0 0 1 1 0]"});
    FormsPage deep(chain);
    const DrawnLines tooDeep = deep.Read("/C0 Do");
    EXPECT_EQ(tooDeep.Segments.size(), 32u);
    EXPECT_TRUE(HasNote(tooDeep, "more than 32 deep")) << tooDeep.Notes.size();

    FormsPage loop({{"A", "0 0 m 10 0 l S /B Do", ""}, {"B", "0 5 m 10 5 l S /A Do /B Do", ""}});
    const DrawnLines drawsItself = loop.Read("/A Do /B Do");
    EXPECT_EQ(drawsItself.Segments.size(), 4u); // A, B in A; B, A in B
    EXPECT_TRUE(HasNote(drawsItself, "draws itself"));

    FormsPage damaged({{"Bad", "0 0 m 10 0 l S", ""}, {"Good", "0 5 m 10 5 l S", ""}}, {"Bad"});
    const DrawnLines unreadable = damaged.Read("/Bad Do /Good Do");
    EXPECT_EQ(unreadable.Segments.size(), 1u);
    EXPECT_TRUE(HasNote(unreadable, "A form on the page cannot be read"));

    // Ten forms each drawing the next ten times would draw the last ten thousand million times.
    std::vector<maker::VectorForm> fan;
    for (int i = 0; i < 10; ++i) {
        std::string content = "0 0 m 1 1 l S";
        for (int k = 0; k < 10; ++k) content += " /F" + std::to_string(i + 1) + " Do";
        fan.push_back({"F" + std::to_string(i), content, ""});
    }
    // Each drawing counts against the page's budget besides its few bytes, so the reading stops long
    // before the most lines a page keeps.
    FormsPage fanOut(fan);
    const ContentLimits limits;
    const DrawnLines overBudget = fanOut.Read("/F0 Do");
    EXPECT_TRUE(HasNote(overBudget, "is more than 256 MB to read"));
    EXPECT_FALSE(HasNote(overBudget, "more than 2000000 lines"));
    EXPECT_GT(overBudget.Segments.size(), 0u);
    EXPECT_LE(overBudget.Segments.size(), limits.MostContentBytes / limits.FormDrawBytes);
}

TEST_F(PageLinesTest, MoreLinesThanThePageKeepsAreLeftOutWithANote) {
    // A form of 1000 rectangles drawn 501 times: 2,004,000 sides.
    std::string rectangles;
    for (int i = 0; i < 1000; ++i) rectangles += std::to_string(i % 400) + " 10 1 1 re ";
    rectangles += "S";
    std::string content;
    for (int i = 0; i < 501; ++i) content += "/R Do ";
    FormsPage page({{"R", rectangles, ""}});
    const DrawnLines lines = page.Read(content);
    EXPECT_EQ(lines.Segments.size(), MostDrawnSegments);
    EXPECT_TRUE(HasNote(lines, "more than 2000000 lines"));
}

TEST_F(PageLinesTest, ADamagedContentStreamIsLeftOutAndTheOthersRead) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle bad = QPDFObjectHandle::newStream(&pdf, "not deflated at all");
    bad.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
    QPDFObjectHandle contents = QPDFObjectHandle::newArray();
    contents.appendItem(QPDFObjectHandle::newStream(&pdf, "0 0 m 72 0 l S"));
    contents.appendItem(bad);
    contents.appendItem(QPDFObjectHandle::newStream(&pdf, "0 72 m 72 72 l S"));
    QPDFObjectHandle dict = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 1190.5511811023623 841.8897637795276] >>");
    dict.replaceKey("/Contents", contents);
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(dict)), false);
    const DrawnLines lines = PageLinesOf(pdf.getAllPages().at(0), 420, 297);
    EXPECT_EQ(lines.Segments.size(), 2u);
    EXPECT_TRUE(HasNote(lines, "A part of the page's content cannot be read"));

    const DrawnLines missing = ReadPageLines(Path("none.pdf"), "", 0, 420, 297);
    EXPECT_TRUE(missing.Segments.empty());
    EXPECT_TRUE(HasNote(missing, "The page's lines cannot be read"));
}

} // namespace
} // namespace kestrava
