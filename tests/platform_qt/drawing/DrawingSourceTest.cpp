#include "BadDrawingFiles.h"
#include "DrawingMaker.h"
#include "ImageDifference.h"
#include "../QtTestApp.h"
#include "platform/qt/drawing/DrawingFile.h"
#include "platform/qt/drawing/PdfDrawing.h"
#include "platform/qt/drawing/RasterImage.h"
#include "platform/qt/drawing/ScanDrawing.h"
#include "platform/qt/drawing/TileCache.h"
#include "platform/qt/drawing/TileRenderer.h"

#include <QDir>
#include <QPainter>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include <link.h>
#include <sys/stat.h>

namespace kestrava {
namespace {

class DrawingSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_TRUE(dir_.isValid());
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

using test::WorstDifference;

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col) dark += qGray(image.pixel(col, row)) < 160;
    return dark;
}

bool Loaded(const char* library) {
    struct Search {
        const char* Name;
        bool Found = false;
    } search{library};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->Name)) s->Found = true;
            return 0;
        },
        &search);
    return search.Found;
}

// A start loads neither Qt PDF nor the scan decoders: each comes with the first file that needs it (a
// BMP is read by Qt itself).
TEST_F(DrawingSourceTest, ModulesAreLoadedWithTheFirstFileThatNeedsThem) {
    if (Loaded("kestrava_pdf.so") || Loaded("kestrava_scan.so"))
        GTEST_SKIP() << "a drawing was opened earlier in this process";
    // A scan written, examined and read whole.
    const auto readScan = [this](const char* name) {
        ASSERT_TRUE(drawing_maker::WriteScan(Path(name), {}, 100));
        const drawing_file::Probe probe = drawing_file::Examine(Path(name));
        ASSERT_TRUE(probe.Ok);
        EXPECT_FALSE(drawing_file::ReadScan(Path(name), probe).Levels.Empty());
    };
    EXPECT_FALSE(Loaded("libQt6Pdf.so"));
    readScan("sheet.bmp");
    EXPECT_FALSE(Loaded("libQt6Pdf.so"));
    EXPECT_FALSE(Loaded("kestrava_scan.so"));

    ASSERT_TRUE(drawing_maker::WritePdf(Path("a3.pdf"), {}));
    ASSERT_TRUE(drawing_file::Examine(Path("a3.pdf")).Ok);
    EXPECT_TRUE(Loaded("kestrava_pdf.so"));
    EXPECT_TRUE(Loaded("libQt6Pdf.so"));
    EXPECT_FALSE(Loaded("kestrava_scan.so"));

    readScan("sheet.png");
    EXPECT_TRUE(Loaded("kestrava_scan.so"));
}

// A tile of a PDF page is the same area of the whole page rendered at once: Qt PDF 6.4 would give it
// at another scale and shifted unless the clip is asked for one pixel larger each way.
TEST_F(DrawingSourceTest, PdfTileIsTheCropOfAWholePageRender) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("a3.pdf"), {}));
    const drawing_file::Probe probe = drawing_file::Examine(Path("a3.pdf"));
    ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
    const drawing_file::Opened opened = drawing_file::OpenPage(probe, 0);
    ASSERT_TRUE(opened.Source);
    EXPECT_NEAR(opened.Source->WidthMm(), 420, 0.2);
    EXPECT_NEAR(opened.Source->HeightMm(), 297, 0.2);

    const auto& page = static_cast<const PdfDrawing&>(*opened.Source);
    const int level = 5; // 4 px per mm: 1681 x 1188 pixels, 7 x 5 tiles, the last ones cut short
    const QImage whole = page.RenderWhole(tiles::PixelsPerMm(level));
    ASSERT_EQ(whole.size(), page.SheetPixels(tiles::PixelsPerMm(level)));
    ASSERT_EQ(whole.size(), QSize(1681, 1188)); // A3 is 1190.55 points, which the file rounds up
    // The rectangle's top-left corner, its lower edge, and the border in the last, short tile.
    const TileKey keys[] = {{level, 0, 0}, {level, 3, 2}, {level, 6, 4}};
    for (const TileKey& key : keys) {
        SCOPED_TRACE(testing::Message() << key.Column << "," << key.Row);
        const QImage tile = TileRenderer::RenderTile(*opened.Source, key);
        const QRect area = QRect(key.Column * tiles::Size, key.Row * tiles::Size, tiles::Size, tiles::Size) & whole.rect();
        ASSERT_EQ(tile.size(), area.size());
        const QImage crop = whole.copy(area);
        EXPECT_GT(DarkPixels(crop), 50);
        EXPECT_LE(WorstDifference(tile, crop), 3);
    }
}

// A page turned by its /Rotate shows as its sheet: the rectangle the portrait page draws turned lies
// where the upright page draws it, pixel for pixel (the upright page's crossing lines, further right,
// left out), in the whole sheet and in a tile.
TEST_F(DrawingSourceTest, APageTurnedByItsRotateShowsAsTheUprightPage) {
    ASSERT_TRUE(drawing_maker::WriteVectorPdf(Path("lines.pdf"), drawing_maker::LineSheets()));
    const drawing_file::Probe probe = drawing_file::Examine(Path("lines.pdf"));
    ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
    const drawing_file::Opened upright = drawing_file::OpenPage(probe, 0), turned = drawing_file::OpenPage(probe, 2);
    ASSERT_TRUE(upright.Source && turned.Source);
    EXPECT_NEAR(turned.Source->WidthMm(), 420, 0.2);
    EXPECT_NEAR(turned.Source->HeightMm(), 297, 0.2);
    const int level = 5; // 4 px per mm
    const QImage uprightWhole = static_cast<const PdfDrawing&>(*upright.Source).RenderWhole(tiles::PixelsPerMm(level));
    const QImage turnedWhole = static_cast<const PdfDrawing&>(*turned.Source).RenderWhole(tiles::PixelsPerMm(level));
    ASSERT_EQ(turnedWhole.size(), uprightWhole.size());
    const QRect rectangle(0, 0, 280 * 4, turnedWhole.height());
    EXPECT_GT(DarkPixels(turnedWhole.copy(rectangle)), 4 * 600);
    EXPECT_LE(WorstDifference(turnedWhole.copy(rectangle), uprightWhole.copy(rectangle)), 3);
    // And where the sheet has it: dark on its top and left edges, light inside.
    const auto grey = [&](double xMm, double yMm) { return qGray(turnedWhole.pixel(xMm * 4, yMm * 4)); };
    EXPECT_LT(grey(160, 50), 100);
    EXPECT_LT(grey(60, 100), 100);
    EXPECT_GT(grey(160, 100), 200);
    // The tile over the rectangle's top-left corner (60, 50) mm.
    const TileKey corner{level, 0, 0};
    EXPECT_LE(WorstDifference(TileRenderer::RenderTile(*turned.Source, corner),
                              TileRenderer::RenderTile(*upright.Source, corner)), 3);
}

// A stroke thinner than a pixel is drawn a full pixel wide, so that at fit hatching stays as dark as the
// page means it, not a pale grey of its true coverage. Across the pixels, as hatching runs: a stroke
// along them is made a pixel wide in any case.
TEST_F(DrawingSourceTest, StrokesThinnerThanAPixelAreDrawnAPixelWide) {
    constexpr double pointsPerMm = 72 / 25.4;
    struct Stroke {
        double WidthMm, StartMm; // from (StartMm, 0) up to the right at 45 degrees
    };
    const Stroke strokes[] = {{0.1, 0}, {0.0, 20}, {0.3, 40}, {2.0, 60}};
    drawing_maker::VectorPage page;
    page.WidthPt = page.HeightPt = 150 * pointsPerMm;
    const auto pt = [&](double mm) { return QString::number(mm * pointsPerMm, 'f', 4); };
    for (const Stroke& stroke : strokes)
        page.Content += QStringLiteral("%1 w %2 0 m %3 %4 l S\n")
                            .arg(pt(stroke.WidthMm), pt(stroke.StartMm), pt(stroke.StartMm + 100), pt(100))
                            .toStdString();
    ASSERT_TRUE(drawing_maker::WriteVectorPdf(Path("thin.pdf"), {page}));
    const drawing_file::Probe probe = drawing_file::Examine(Path("thin.pdf"));
    ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
    const drawing_file::Opened opened = drawing_file::OpenPage(probe, 0);
    ASSERT_TRUE(opened.Source);
    ASSERT_EQ(tiles::PixelsPerMm(3), 1.0); // the first three strokes a third of a pixel and less
    const QImage drawn = static_cast<const PdfDrawing&>(*opened.Source).RenderWhole(1.0);
    ASSERT_EQ(drawn.width(), 150);
    QImage sheet(drawn.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, drawn);
    const int row = 100; // 50 mm up from the bottom, where each stroke is 50 mm right of its start
    for (const Stroke& stroke : strokes) {
        SCOPED_TRACE(testing::Message() << stroke.WidthMm << " mm");
        const int column = static_cast<int>(stroke.StartMm) + 50;
        int darkest = 255;
        for (int x = column - 2; x <= column + 2; ++x) darkest = std::min(darkest, qGray(sheet.pixel(x, row)));
        EXPECT_LT(darkest, 64);
        // And no wider than a pixel: three columns off it is white.
        if (stroke.WidthMm < 1) {
            EXPECT_GT(qGray(sheet.pixel(column - 3, row)), 240);
        }
    }
}

TEST_F(DrawingSourceTest, ScanTilesComeFromTheScanAtTheirLevel) {
    // 406.4 dpi is 16 px per mm: level 7 is the scan itself, level 6 each four pixels averaged.
    drawing_maker::Sheet sheet;
    sheet.PaperMm = QSizeF(100, 80);
    sheet.RectangleMm = QRectF(10, 10, 50, 40);
    const QImage scan = drawing_maker::Scan(sheet, 406.4);
    ASSERT_EQ(scan.size(), QSize(1600, 1280));
    const ScanDrawing drawing(scan, 406.4);
    EXPECT_NEAR(drawing.WidthMm(), 100, 1e-9);
    EXPECT_NEAR(drawing.FinestPixelsPerMm(), 16, 1e-9);

    const QImage fine = TileRenderer::RenderTile(drawing, {7, 0, 0});
    EXPECT_EQ(fine.format(), QImage::Format_Grayscale8);
    EXPECT_LE(WorstDifference(fine, scan.copy(0, 0, 256, 256)), 0);
    const QImage coarse = TileRenderer::RenderTile(drawing, {6, 0, 0});
    EXPECT_LE(WorstDifference(coarse, ScanDrawing::Halved(scan.copy(0, 0, 512, 512))), 2);
    EXPECT_GT(DarkPixels(fine), 50);
}

TEST_F(DrawingSourceTest, OneBitScansStayOneBitAndHalveToGrey) {
    QImage mono(64, 32, QImage::Format_Mono);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    mono.fill(1);
    for (int x = 0; x < 64; ++x) mono.setPixel(x, 0, 0); // a black top row
    EXPECT_EQ(ScanDrawing::Normalised(mono).format(), QImage::Format_Mono);
    const QImage half = ScanDrawing::Halved(mono);
    ASSERT_EQ(half.size(), QSize(32, 16));
    EXPECT_EQ(half.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(qGray(half.pixel(5, 0)), 128); // two black of four
    EXPECT_EQ(qGray(half.pixel(5, 1)), 255);
}

// Each file a user might pick by mistake: refused with a reason that says what is wrong with it.
TEST_F(DrawingSourceTest, BadFilesAreRefusedWithTheirReason) {
    using namespace test::bad_drawing;
    ASSERT_TRUE(Write(Path("empty.pdf"), {}));
    ASSERT_TRUE(Write(Path("notes.txt"), "not a drawing at all\n"));
    ASSERT_TRUE(Write(Path("damaged.pdf"), "%PDF-1.4\n\x01\x02 garbage without objects\n"));
    ASSERT_TRUE(Write(Path("locked.pdf"), EncryptedPdf()));
    ASSERT_TRUE(Write(Path("blank.pdf"), PdfWithoutPages()));
    ASSERT_TRUE(Write(Path("huge.png"), PngHeaderOnly(60000, 60000)));
    ASSERT_TRUE(Write(Path("long.png"), PngHeaderOnly(2000000, 10))); // beyond what Qt reads a size of
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.pdf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe.pdf")).constData(), 0600), 0); // never opened: it would wait
    const struct {
        const char* File;
        const char* Reason;
    } cases[] = {
        {"missing.pdf", "the file does not exist"},
        {"folder.pdf", "the file cannot be read (it is not a regular file)"},
        {"pipe.pdf", "the file cannot be read (it is not a regular file)"},
        {"empty.pdf", "the file is empty"},
        {"notes.txt", "the file is not a PDF file or a PNG, JPEG, TIFF or BMP image"},
        {"damaged.pdf", "the PDF file is damaged"},
        {"locked.pdf", "the PDF file is protected by a password or encrypted"},
        {"blank.pdf", "the PDF file has no pages"},
        {"huge.png", "the image is too big: 60000 x 60000 pixels are more than a scan may have (2500 million "
                     "pixels, 1000000 on a side; an A0 sheet at 1200 dots per inch has 2232 million)"},
        {"long.png", "the image is too big: 2000000 x 10 pixels are more than a scan may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const drawing_file::Probe probe = drawing_file::Examine(Path(c.File));
        EXPECT_FALSE(probe.Ok);
        EXPECT_TRUE(probe.Reason.startsWith(QString::fromLatin1(c.Reason))) << probe.Reason.toStdString();
    }
}

TEST_F(DrawingSourceTest, DamagedScansWrongPagesAndResolutionsAreRefused) {
    using namespace test::bad_drawing;
    ASSERT_TRUE(Write(Path("cut.png"), PngHeaderOnly(100, 100)));
    ASSERT_TRUE(Write(Path("cut.bmp"), BmpHeaderOnly(100, 100)));
    for (const auto& [file, reason] : {std::pair{"cut.png", "the PNG file is damaged ("},
                                       std::pair{"cut.bmp", "the image could not be read ("}}) {
        SCOPED_TRACE(file);
        const drawing_file::Probe cut = drawing_file::Examine(Path(file));
        ASSERT_TRUE(cut.Ok) << cut.Reason.toStdString();
        const drawing_file::Scan scan = drawing_file::ReadScan(Path(file), cut);
        EXPECT_TRUE(scan.Levels.Empty());
        EXPECT_TRUE(scan.Reason.startsWith(QString::fromLatin1(reason))) << scan.Reason.toStdString();
    }

    drawing_maker::Sheet twoPages;
    twoPages.Pages = 2;
    ASSERT_TRUE(drawing_maker::WritePdf(Path("two.pdf"), twoPages));
    const drawing_file::Probe pdf = drawing_file::Examine(Path("two.pdf"));
    ASSERT_TRUE(pdf.Ok);
    EXPECT_EQ(pdf.PageCount, 2);
    EXPECT_TRUE(drawing_file::OpenPage(pdf, 1).Source);
    const drawing_file::Opened third = drawing_file::OpenPage(pdf, 2);
    EXPECT_FALSE(third.Source);
    EXPECT_EQ(third.Reason, QStringLiteral("page 3 is not in the file, which has 2 page(s)"));
    EXPECT_FALSE(drawing_file::PagePreview(pdf, 1, 100).isNull());

    // A page larger than any roll, or too thin to hold a figure, is refused; the longest roll opens.
    const struct {
        const char* Width;
        const char* Height;
        const char* Reason; // empty: opens
    } sizes[] = {
        {"1000000", "1000000", "page 1 is 3.528e+05 by 3.528e+05 mm; a page to measure on is 1 mm to 100 m a side"},
        {"1000", "0.001", "page 1 is 352.8 by 0.0003528 mm; a page to measure on is 1 mm to 100 m a side"},
        {"283000", "4600", ""},
    };
    for (const auto& size : sizes) {
        const QString file = Path((std::string("page-") + size.Width + ".pdf").c_str());
        ASSERT_TRUE(Write(file, PdfOfPageSize(size.Width, size.Height)));
        const drawing_file::Probe probe = drawing_file::Examine(file);
        ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
        const drawing_file::Opened page = drawing_file::OpenPage(probe, 0);
        EXPECT_EQ(page.Reason.toStdString(), size.Reason) << size.Width;
        EXPECT_EQ(page.Source == nullptr, *size.Reason != 0) << size.Width;
    }

    ASSERT_TRUE(drawing_maker::WriteScan(Path("plain.png"), {}, 100, false));
    const drawing_file::Probe plain = drawing_file::Examine(Path("plain.png"));
    drawing_file::Scan read = drawing_file::ReadScan(Path("plain.png"), plain);
    EXPECT_EQ(read.FileDpi, 0); // the file does not say
    EXPECT_FALSE(read.DpiPlausible());
    const drawing_file::Opened tooFew = drawing_file::OpenScan(read, 10);
    EXPECT_FALSE(tooFew.Source);
    EXPECT_EQ(tooFew.Reason, QStringLiteral("10 dots per inch is not a scan's resolution (50 to 4800)"));
    const drawing_file::Opened opened = drawing_file::OpenScan(std::move(read), 100);
    ASSERT_TRUE(opened.Source);
    EXPECT_NEAR(opened.Source->WidthMm(), 420, 0.3);
}

// The scales a page states in its viewports come with the page; damaged ones are left out with a note.
TEST_F(DrawingSourceTest, APageStatesItsOwnScalesInItsViewports) {
    using namespace test::bad_drawing;
    const auto viewport = [](const char* box, const char* measure) {
        return QByteArrayLiteral("<< /Type /Viewport /BBox [") + box + QByteArrayLiteral("] /Measure ") + measure +
               QByteArrayLiteral(" >>");
    };
    // 1:100 in metres: a point of paper is 0.0352777... m.
    const char* metres = "<< /Type /Measure /Subtype /RL /R (1:100) /X [<< /Type /NumberFormat /U (m) "
                         "/C 0.03527777777777778 /D 100 >>] >>";
    const char* damaged = "<< /Type /Measure /Subtype /RL /R (1:0) /X [<< /U (m) /C (none) >>] >>";
    const struct {
        const char* Name;
        QByteArray PageKeys;
        int Regions;
        const char* Note; // the first note, or empty
    } cases[] = {
        {"stated", "/Rotate 90 /VP [" + viewport("100 100 300 200", metres) + "]", 1, ""},
        {"damaged", "/VP [" + viewport("100 100 300 200", damaged) + "]", 0,
         "Viewport 1 has no usable conversion factor: its scale is left out."},
        {"missing", QByteArrayLiteral("/VP [9 0 R 12 0 R]"), 0, ""},
        {"not-an-array", QByteArrayLiteral("/VP (no)"), 0, ""},
        {"thousands", "/VP [" + viewport("0 0 10 10", metres).repeated(5000) + "]", 256,
         "The page has 5000 viewports: those past 256 are left out."},
    };
    for (const auto& c : cases) {
        const QString file = Path((std::string(c.Name) + ".pdf").c_str());
        ASSERT_TRUE(Write(file, PdfOfPageSize("1000", "500", c.PageKeys)));
        const drawing_file::Probe probe = drawing_file::Examine(file);
        ASSERT_TRUE(probe.Ok) << c.Name;
        const drawing_file::Opened page = drawing_file::OpenPage(probe, 0);
        ASSERT_TRUE(page.Source) << c.Name;
        EXPECT_EQ(static_cast<int>(page.Scales.Regions.size()), c.Regions) << c.Name;
        if (*c.Note) {
            ASSERT_FALSE(page.Scales.Notes.empty()) << c.Name;
            EXPECT_EQ(page.Scales.Notes.back(), c.Note) << c.Name;
        } else {
            EXPECT_TRUE(page.Scales.Notes.empty()) << c.Name << ": " << page.Scales.Notes.front();
        }
    }
    // The page turned a quarter: the box lies where the sheet shows it, at the scale the page states.
    const drawing_file::Opened stated = drawing_file::OpenPage(drawing_file::Examine(Path("stated.pdf")), 0);
    ASSERT_EQ(stated.Scales.Regions.size(), 1u);
    const PageScaleRegion& region = stated.Scales.Regions[0];
    constexpr double Mm = 25.4 / 72;
    EXPECT_NEAR(stated.Source->WidthMm(), 500 * Mm, 1e-6);
    EXPECT_NEAR(region.LeftMm, 100 * Mm, 1e-6);
    EXPECT_NEAR(region.TopMm, 100 * Mm, 1e-6);
    EXPECT_NEAR(region.RightMm, 200 * Mm, 1e-6);
    EXPECT_NEAR(region.BottomMm, 300 * Mm, 1e-6);
    EXPECT_NEAR(region.Denominator, 100, 1e-9);
    EXPECT_EQ(region.Ratio, "1:100");
}

TEST_F(DrawingSourceTest, ScanResolutionComesFromTheFileWhenItGivesOne) {
    for (const char* name : {"sheet.png", "sheet.tif", "sheet.jpg", "sheet.bmp"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(drawing_maker::WriteScan(Path(name), {}, 150));
        const drawing_file::Probe probe = drawing_file::Examine(Path(name));
        ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
        EXPECT_EQ(probe.Pixels, QSize(2480, 1754));
        const drawing_file::Scan scan = drawing_file::ReadScan(Path(name), probe);
        EXPECT_NEAR(scan.FileDpi, 150, 0.1);
        EXPECT_EQ(scan.Levels.Format(), QImage::Format_Grayscale8);
    }
}

TEST_F(DrawingSourceTest, CacheDropsTheLeastRecentlyUsedTile) {
    QImage tile(256, 256, QImage::Format_Grayscale8);
    TileCache cache(3 * tile.sizeInBytes());
    const TileKey a{1, 0, 0}, b{1, 1, 0}, c{1, 0, 1}, d{1, 1, 1}, e{2, 0, 0};
    for (const TileKey& key : {a, b, c}) cache.Insert(key, tile);
    EXPECT_EQ(cache.Count(), 3);
    ASSERT_NE(cache.Find(a), nullptr); // a is now the most recently used
    cache.Insert(d, tile);             // b goes
    EXPECT_TRUE(cache.Contains(a));
    EXPECT_FALSE(cache.Contains(b));
    cache.Insert(e, tile); // c goes
    EXPECT_FALSE(cache.Contains(c));
    EXPECT_TRUE(cache.Contains(d));
    EXPECT_EQ(cache.Bytes(), 3 * tile.sizeInBytes());
    cache.Insert(e, tile); // the same key again replaces it
    EXPECT_EQ(cache.Count(), 3);
}

TEST_F(DrawingSourceTest, WorkerRendersTilesAndHandsThemBackOnTheOwnersThread) {
    ASSERT_TRUE(drawing_maker::WritePdf(Path("a3.pdf"), {}));
    const drawing_file::Probe probe = drawing_file::Examine(Path("a3.pdf"));
    std::shared_ptr<const DrawingSource> source = drawing_file::OpenPage(probe, 0).Source;
    ASSERT_TRUE(source);
    TileRenderer renderer(source);
    std::map<TileKey, QImage> got;
    bool onOwnersThread = true;
    renderer.OnTile = [&](const TileKey& key, const QImage& image, bool) {
        onOwnersThread = onOwnersThread && QThread::currentThread() == renderer.thread();
        got[key] = image;
    };
    const std::vector<TileKey> keys{{4, 0, 0}, {4, 1, 0}, {4, 0, 1}};
    renderer.Request(keys);
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == keys.size(); }, 10000));
    EXPECT_TRUE(onOwnersThread);
    for (const TileKey& key : keys) EXPECT_EQ(WorstDifference(got[key], TileRenderer::RenderTile(*source, key)), 0);
}

} // namespace
} // namespace kestrava
