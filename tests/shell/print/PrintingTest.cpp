#include "../HistorySessionRig.h"
#include "shell/print/PrinterSurface.h"
#include "shell/print/Printing.h"
#include "DrawingMaker.h"
#include "platform/qt/drawing/DrawingFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kestrava {
namespace {

using testing::FakeClipboard;
using testing::HistorySessionRig;
using testing::RecordingSurface;

// 1:100 on a tablet of 457 by 304 mm at 10 lines per mm: one count is 0.01 m, the tablet 4570 by 3040
// counts. Depth 1 m for cut and fill.
const char* const PrintIni = "[Main]\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\nDepth=1\r\n"
                             "ShowInitHelp=NO\r\nBeeps=OFF\r\n";
constexpr double R = 10, W = 457, H = 304;
constexpr int Dpi = 100; // pictures of the pages

// Runs one of the PDF tools and gives its standard output; a tool that is missing or fails fails the test.
QByteArray RunTool(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing (package poppler-utils, scripts/install-deps)";
        return {};
    }
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// The first page of a PDF as a picture.
QImage PagePicture(const QString& pdf) {
    const QString stem = pdf + QStringLiteral(".page");
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The text of a PDF, one entry per line, blanks at either end removed, empty lines dropped.
std::vector<std::string> PdfLines(const QString& pdf) {
    const QString text = QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    std::vector<std::string> lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n\f]+")), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty()) lines.push_back(line.trimmed().toStdString());
    return lines;
}

// Where a point of the printed frame (tablet counts) lands in the page picture: the frame is laid on
// the printable area of a landscape PDF page with one scale, as large as fits, centred.
class PageMap {
public:
    // The frame (left, top, right, bottom) of the page, the tablet's by default.
    explicit PageMap(std::array<double, 4> frame = {-35 * R, 1.15 * H * R, (W + 10) * R, -30 * R}) : frame_(frame) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Landscape);
        area_ = printer.pageRect(QPrinter::Inch);
    }
    QPoint At(double x, double y) const {
        const auto [left, top, right, bottom] = frame_;
        const double scale = std::min(area_.width() / (right - left), area_.height() / (top - bottom));
        const double u = (x - (left + right) / 2) * scale, v = ((top + bottom) / 2 - y) * scale;
        return QPoint(qRound((area_.center().x() + u) * Dpi), qRound((area_.center().y() + v) * Dpi));
    }
    QPoint PageTopLeft() const { return QPoint(qRound(area_.left() * Dpi), qRound(area_.top() * Dpi)); }

private:
    std::array<double, 4> frame_;
    QRectF area_;
};

enum class Ink { Black, Blue };

bool IsInk(QRgb pixel, Ink ink) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    // Dark on white paper: small letters come out of the picture with soft, greyish edges.
    if (ink == Ink::Black) return r < 100 && g < 100 && b < 100;
    return b > 150 && r < 110 && g < 110;
}

// How many pixels of the given ink lie in the box of `size` pixels whose top-left corner is `corner`.
int InkIn(const QImage& page, QPoint corner, QSize size, Ink ink) {
    int found = 0;
    for (int y = corner.y(); y < corner.y() + size.height(); ++y)
        for (int x = corner.x(); x < corner.x() + size.width(); ++x)
            if (page.valid(x, y) && IsInk(page.pixel(x, y), ink)) ++found;
    return found;
}

// Ink in a small square centred on a point.
int InkAround(const QImage& page, QPoint centre, Ink ink, int half = 3) {
    return InkIn(page, centre - QPoint(half, half), QSize(2 * half + 1, 2 * half + 1), ink);
}

bool IsPrintGrey(QRgb pixel) { return std::abs(qRed(pixel) - 55) < 4 && qGreen(pixel) == qRed(pixel) && qBlue(pixel) == qRed(pixel); }

class PrintingTest : public ::testing::Test {
protected:
    PrintingTest() { testing::WriteTextFile(ini_, PrintIni); }

    // A run on the print settings, with some of them given other values first (the first key read wins).
    void Run(const char* otherSettings = "") {
        testing::WriteTextFile(ini_, "[Main]\r\n" + std::string(otherSettings) + (PrintIni + 8));
        rig_ = std::make_unique<HistorySessionRig>(ini_, clipboard_);
    }
    // Prints into the test's folder instead of a printer; the file must be new and named as a dated plan.
    QString PrintedScreen() {
        const QString pdf = PrintScreen(rig_->S(), &rig_->Main(), destination_);
        EXPECT_FALSE(pdf.isEmpty());
        return pdf;
    }
    QString PrintedData() {
        const QString pdf = PrintData(rig_->S(), &rig_->Main(), destination_);
        EXPECT_FALSE(pdf.isEmpty());
        return pdf;
    }
    void AddLabel(const std::string& text, double x, double y) {
        rig_->Dialogs().InputAnswers = {text};
        rig_->S().Command("MnuLabel");
        rig_->Click(1, x, y);
    }
    // A square with its lower-left corner at (x, y), closed on that corner.
    void Square(double x, double y, double side) {
        rig_->Outline({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
    }

    QTemporaryDir dir_;
    std::string ini_ = dir_.filePath(QStringLiteral("Kestrava.Ini")).toStdString();
    PrintDestination destination_{false, dir_.filePath(QStringLiteral("Documents"))};
    FakeClipboard clipboard_;
    std::unique_ptr<HistorySessionRig> rig_;
};

TEST_F(PrintingTest, PrintScreenDrawsThePlanWhereThePlanShowsIt) {
    Run();
    rig_->Start();
    Square(500, 500, 1000);  // A, ends on (500, 500)
    Square(2500, 500, 1000); // B, ends on (2500, 500)
    AddLabel("Shed", 1000, 2500);
    ASSERT_EQ(rig_->S().Points().Count(), 10);

    const QString pdf = PrintedScreen();
    EXPECT_EQ(rig_->Model().Text("TxtStatus"), "Printed to " + QDir::toNativeSeparators(pdf).toStdString());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/Kestrava-plan-\\d{8}-\\d{6}\\.pdf$")).match(pdf).hasMatch())
        << pdf.toStdString();
    const QImage page = PagePicture(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()); // landscape
    const PageMap map;

    // The grey tablet spans 0 to W r across on the frame, white beyond it.
    const int row = map.At(0, 2800).y();
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x) {
        if (!IsPrintGrey(page.pixel(x, row))) continue;
        if (first < 0) first = x;
        last = x;
    }
    EXPECT_NEAR(first, map.At(0, 0).x(), 2);
    EXPECT_NEAR(last, map.At(W * R, 0).x(), 2);
    const int column = map.At(4000, 0).x();
    int top = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        if (!IsPrintGrey(page.pixel(column, y))) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    EXPECT_NEAR(top, map.At(0, H * R).y(), 2);
    EXPECT_NEAR(bottom, map.At(0, 0).y(), 2);
    EXPECT_EQ(page.pixel(map.At(-200, 1500)), qRgb(255, 255, 255));
    // Only its edge is grey: inside, the figures stand on white paper.
    EXPECT_EQ(page.pixel(map.At(2000, 2000)), qRgb(255, 255, 255));

    // The heading at the page's top-left corner, in black.
    EXPECT_GT(InkIn(page, map.PageTopLeft(), QSize(80, 20), Ink::Black), 10);

    // The sides of both squares in black, and nothing joining the end of A to the start of B.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {1000, 500}, {1500, 1000}, {1000, 1500}, {500, 1000}, {3000, 500}, {3500, 1000}, {3000, 1500}})
        EXPECT_GT(InkAround(page, map.At(x, y), Ink::Black), 0) << x << "," << y;
    for (double x : {1700.0, 2000.0, 2300.0}) EXPECT_EQ(InkAround(page, map.At(x, 500), Ink::Black), 0) << x;

    // The letters hang below and right of the last point of their figure, where no side runs.
    for (double x : {500.0, 2500.0})
        EXPECT_GT(InkIn(page, map.At(x, 500) + QPoint(3, 3), QSize(15, 15), Ink::Black), 5) << x;
    EXPECT_EQ(InkIn(page, map.At(1500, 500) + QPoint(3, 3), QSize(15, 15), Ink::Black), 0);

    // The label in blue below and right of where it was clicked, and blue nowhere else.
    const QPoint label = map.At(1000, 2500);
    const int blueThere = InkIn(page, label, QSize(60, 20), Ink::Blue);
    EXPECT_GT(blueThere, 10);
    EXPECT_EQ(InkIn(page, QPoint(0, 0), page.size(), Ink::Blue), blueThere);
}

// The lightest and the darkest grey in a small square around a point.
std::pair<int, int> GreyRange(const QImage& page, QPoint centre, int half = 4) {
    int lightest = 0, darkest = 255;
    for (int y = centre.y() - half; y <= centre.y() + half; ++y)
        for (int x = centre.x() - half; x <= centre.x() + half; ++x) {
            if (!page.valid(x, y)) continue;
            lightest = std::max(lightest, qGray(page.pixel(x, y)));
            darkest = std::min(darkest, qGray(page.pixel(x, y)));
        }
    return {lightest, darkest};
}

// The generated A3 sheet opened with the mouse, and its 200 x 120 mm rectangle traced from
// (60, 50) mm: a source that is null fails the test.
class DrawingPrintingTest : public PrintingTest {
protected:
    drawing_file::Opened TracedOverTheTestSheet() {
        Run("Emulation=Format7\r\n");
        const QString file = dir_.filePath(QStringLiteral("plan.pdf"));
        EXPECT_TRUE(drawing_maker::WritePdf(file, {}));
        drawing_file::Opened opened = drawing_file::OpenPage(drawing_file::Examine(file), 0);
        if (!opened.Source) return opened;
        DrawingState sheet;
        sheet.Path = file.toStdString();
        sheet.Name = "plan.pdf";
        sheet.WidthMm = opened.Source->WidthMm();
        sheet.HeightMm = opened.Source->HeightMm();
        rig_->S().Drawings().Open(sheet);
        rig_->Start();
        rig_->Outline({SheetCounts(60, 50), SheetCounts(260, 50), SheetCounts(260, 170), SheetCounts(60, 170)});
        return opened;
    }
    // Paper millimetres on the sheet to tablet counts.
    std::pair<double, double> SheetCounts(double u, double v) const {
        const FitPoint c = rig_->S().Drawings().State().PaperToCounts.Apply({u, v});
        return {c.X, c.Y};
    }
    // Where the printed page puts the frame of `area`.
    PageMap PrintedFrame(PrintedArea area) const {
        RecordingSurface frame;
        rig_->S().DrawPrintedPlan(frame, area);
        EXPECT_FALSE(frame.Ops.empty());
        if (frame.Ops.empty()) return PageMap();
        const RecordingSurface::Op& f = frame.Ops.front();
        return PageMap({f.X1, f.Y1, f.X2, f.Y2});
    }
};

TEST_F(DrawingPrintingTest, PrintScreenPutsTheDrawingInLightGreyUnderTheFigures) {
    const drawing_file::Opened opened = TracedOverTheTestSheet();
    ASSERT_TRUE(opened.Source);
    auto counts = [&](double u, double v) { return SheetCounts(u, v); };
    const PageMap map = PrintedFrame(PrintedArea::Plan);
    const QImage page =
        PagePicture(PrintScreen(rig_->S(), &rig_->Main(), destination_, opened.Source.get(), PrintedArea::Plan));
    ASSERT_FALSE(page.isNull());
    // The traced top edge in black; the sheet's border, 10 mm in, which nobody traced, in light grey.
    const auto [tx, ty] = counts(160, 50);
    EXPECT_GT(InkAround(page, map.At(tx, ty), Ink::Black), 0);
    const auto [bx, by] = counts(10, 150);
    const auto [lightest, darkest] = GreyRange(page, map.At(bx, by));
    EXPECT_EQ(lightest, 255);
    EXPECT_GT(darkest, 100);
    EXPECT_LT(darkest, 240);

    // Without the drawing the border is not there.
    const QImage plain = PagePicture(PrintScreen(rig_->S(), &rig_->Main(), destination_, nullptr));
    EXPECT_EQ(GreyRange(plain, map.At(bx, by)).second, 255);
}

TEST_F(DrawingPrintingTest, VisibleAreaPrintsOnlyWhatTheViewShows) {
    const drawing_file::Opened opened = TracedOverTheTestSheet();
    ASSERT_TRUE(opened.Source);
    // Magnified four times about the rectangle's top-left corner: its top edge runs out of the view
    // on the right, and the sheet's far corner is not in it.
    Session& session = rig_->S();
    session.ViewportResized(800, 600);
    const auto [cx, cy] = SheetCounts(60, 50);
    const PixelPoint corner = session.View().ToPixels(cx, cy);
    session.View().ZoomAbout(4, corner.X, corner.Y);
    session.ViewChanged();
    const CountRect view = session.View().Visible();
    const auto [ex, ey] = SheetCounts(160, 50);
    ASSERT_GT(ex, view.Right); // the middle of the top edge is outside the view
    const auto [nx, ny] = SheetCounts(62, 50);
    ASSERT_LT(nx, view.Right);

    const PageMap visible = PrintedFrame(PrintedArea::View);
    const QImage page =
        PagePicture(PrintScreen(rig_->S(), &rig_->Main(), destination_, opened.Source.get(), PrintedArea::View));
    ASSERT_FALSE(page.isNull());
    // The part of the edge the view shows is printed where the view's frame puts it, magnified: the
    // visible frame is far smaller than the whole one, so the same edge lies much further right.
    EXPECT_GT(InkAround(page, visible.At(nx, ny), Ink::Black), 0);
    const PageMap whole = PrintedFrame(PrintedArea::Plan);
    EXPECT_GT(visible.At(nx, ny).x() - visible.At(cx, cy).x(), 3 * (whole.At(nx, ny).x() - whole.At(cx, cy).x()));
    // Nothing of the sheet or the figures beyond the view: the page right of the frame is white.
    const QPoint right = visible.At(view.Right, (view.Top + view.Bottom) / 2);
    EXPECT_EQ(InkIn(page, right + QPoint(4, -page.height()), QSize(page.width(), 2 * page.height()), Ink::Black), 0);
    const auto [fx, fy] = SheetCounts(400, 290);
    EXPECT_FALSE(page.rect().contains(visible.At(fx, fy)) && InkAround(page, visible.At(fx, fy), Ink::Black) > 0);
}

TEST_F(PrintingTest, PageFrameComesFromTheTabletSizeAndResolution) {
    Run("Resolution=100\r\nLPI_or_LPMM=LPI\r\n"); // 457 by 304 mm at 100 lines per inch
    RecordingSurface page;
    rig_->S().DrawPrintedPlan(page);
    ASSERT_FALSE(page.Ops.empty());
    const RecordingSurface::Op& frame = page.Ops.front();
    ASSERT_EQ(frame.K, RecordingSurface::Op::Frame);
    EXPECT_NEAR(frame.X1, -137.8, 0.05);
    EXPECT_NEAR(frame.Y1, 1376.4, 0.05);
    EXPECT_NEAR(frame.X2, 1838.6, 0.05);
    EXPECT_NEAR(frame.Y2, -118.1, 0.05);

    // On the page the frame keeps its shape: 1976.4 by 1494.5 counts on a 360 by 280 area fill its
    // width and are centred down it, one count as long across as up.
    QImage paper(400, 300, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    PrinterSurface surface(painter, QRectF(20, 10, 360, 280));
    surface.SetFrame(frame.X1, frame.Y1, frame.X2, frame.Y2);
    const QPointF topLeft = surface.Map(frame.X1, frame.Y1), bottomRight = surface.Map(frame.X2, frame.Y2);
    EXPECT_NEAR(topLeft.x(), 20, 1e-9);
    EXPECT_NEAR(bottomRight.x(), 380, 1e-9);
    const double scale = 360 / (frame.X2 - frame.X1);
    EXPECT_NEAR(bottomRight.y() - topLeft.y(), (frame.Y1 - frame.Y2) * scale, 1e-9);
    EXPECT_NEAR(topLeft.y() - 10, 290 - bottomRight.y(), 1e-9);
    const QPointF unit = surface.Map(100, 100) - surface.Map(0, 0);
    EXPECT_NEAR(unit.x(), -unit.y(), 1e-9);
    // Paper has no exclusive-or: in blackness mode a white pen still draws black.
    surface.SetPenMode(PenMode::Blackness);
    surface.Line(0, 0, 1000, 0, colours::White);
    painter.end();
    const QPoint onLine = surface.Map(500, 0).toPoint();
    EXPECT_GT(InkIn(paper, onLine - QPoint(0, 2), QSize(1, 5), Ink::Black), 0);
}

TEST_F(PrintingTest, PrintDataPrintsTheCheckedHistories) {
    Run("ShowLength=NO\r\nShowArea=NO\r\nShowVolume=NO\r\n");
    rig_->Start();
    rig_->S().Command("MnuCFStart");
    Square(100, 100, 2000); // 400
    Square(100, 100, 1500); // 225
    Square(100, 100, 1000); // 100
    ASSERT_EQ(rig_->Model().Text("TxtCutandFill"), "466.7");
    ASSERT_TRUE(rig_->Model().Checked("MnuCFHist"));
    ASSERT_TRUE(rig_->Model().Checked("MnuCostHist")); // checked, but never printed

    const QString pdf = PrintedData();
    EXPECT_EQ(rig_->Model().Text("TxtStatus"), "Printed to " + QDir::toNativeSeparators(pdf).toStdString());
    std::vector<std::string> expected{"Cut & Fill"};
    for (const QString& line : QString::fromStdString(rig_->Model().Text("TxtCFHist")).split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty()) expected.push_back(line.trimmed().toStdString());
    expected.push_back("Cut & Fill Total =466.7");
    ASSERT_GE(expected.size(), 5u); // the history has its lines
    EXPECT_EQ(PdfLines(pdf), expected);
}

TEST_F(PrintingTest, PrintDataWithNothingCheckedIsAnEmptyDocument) {
    Run("ShowLength=NO\r\nShowArea=NO\r\nShowVolume=NO\r\nShowCutFill=NO\r\n");
    rig_->Start();
    Square(100, 100, 1000);
    ASSERT_FALSE(rig_->Model().Text("TxtAHist").empty());

    const QString pdf = PrintedData();
    EXPECT_TRUE(PdfLines(pdf).empty());
    const QImage page = PagePicture(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(InkIn(page, QPoint(0, 0), page.size(), Ink::Black), 0);
}

TEST_F(PrintingTest, PdfFilesNeverOverwriteEachOther) {
    const QString folder = dir_.path();
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    QString error;
    const QString first = NewPdfFile(folder, QStringLiteral("Kestrava-plan"), when, &error);
    EXPECT_EQ(first, QDir(folder).filePath(QStringLiteral("Kestrava-plan-20260304-050607.pdf")));
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    const QString second = NewPdfFile(folder, QStringLiteral("Kestrava-plan"), when, &error);
    EXPECT_EQ(second, QDir(folder).filePath(QStringLiteral("Kestrava-plan-20260304-050607-2.pdf")));
    EXPECT_EQ(testing::ReadTextFile(first.toStdString()), "kept");

    // A folder that cannot be made is reported, with nothing printed.
    const PdfOutcome outcome =
        PrintToPdf(QDir(first).filePath(QStringLiteral("sub")), QStringLiteral("Kestrava-plan"),
                   [](QPrinter&) { return true; });
    EXPECT_FALSE(outcome.Ok);
    EXPECT_FALSE(outcome.Error.isEmpty());
}

} // namespace
} // namespace kestrava
