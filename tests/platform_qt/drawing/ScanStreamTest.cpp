#include "DrawingMaker.h"
#include "ImageDifference.h"
#include "../QtTestApp.h"
#include "TestTiff.h"
#include "platform/qt/drawing/DrawingFile.h"
#include "platform/qt/drawing/RasterImage.h"
#include "platform/qt/drawing/ScanDrawing.h"
#include "platform/qt/drawing/TileRenderer.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace kestrava {
namespace {

using test::TiffForm;

// The test sheet at 300 dpi, 1771 x 1181 pixels (odd both ways, so that every halving drops a last
// row or column), in the form each case needs.
QImage Sheet() {
    drawing_maker::Sheet sheet;
    sheet.PaperMm = QSizeF(150, 100);
    sheet.RectangleMm = QRectF(20, 15, 100, 60);
    return drawing_maker::Scan(sheet, 300).copy(0, 0, 1771, 1181);
}

QImage ColourSheet() {
    QImage colour = Sheet().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&colour);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 40), 7));
    painter.setBrush(QColor(40, 120, 220, 160));
    painter.drawEllipse(QRectF(300, 200, 900, 600));
    return colour;
}

QImage PaletteSheet(bool greys) {
    QList<QRgb> table;
    for (int i = 0; i < 16; ++i) table << (greys ? qRgb(i * 17, i * 17, i * 17) : qRgb(i * 17, 255 - i * 9, (i * 70) % 256));
    return ColourSheet().convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

using test::WorstDifference;

// Descriptors of this process open on files in `folder`.
int OpenFilesIn(const QString& folder) {
    int count = 0;
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        count += fd.symLinkTarget().startsWith(prefix);
    return count;
}

int OpenFileIn(const QString& folder) {
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget().startsWith(prefix)) return fd.fileName().toInt();
    return -1;
}

class ScanStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("spill")));
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Spill() const { return dir_.filePath(QStringLiteral("spill")); }

    // Reads the file row by row with a budget that holds only the coarsest level in memory.
    drawing_file::Scan Stream(const QString& path, std::function<bool(double)> progress = {}) const {
        const drawing_file::Probe probe = drawing_file::Examine(path);
        EXPECT_TRUE(probe.Ok) << probe.Reason.toStdString();
        const QSize coarsest = ScanLevels::Sizes(probe.Pixels).back();
        ScanBudget budget;
        budget.MemoryBytes = std::int64_t(coarsest.width()) * coarsest.height() * 4;
        budget.Folder = Spill();
        budget.Progress = std::move(progress);
        return drawing_file::ReadScan(path, probe, budget);
    }

    QTemporaryDir dir_;
};

// Every tile at four zoom levels (finer than the scan, about its own, and two coarser, averaged from
// the halved levels) is the same read row by row through a spill file as read whole by Qt's readers
// and halved in memory.
TEST_F(ScanStreamTest, TilesAreTheSameAsFromTheWholeImage) {
    const QImage grey = Sheet(), colour = ColourSheet();
    const struct {
        const char* File;
        QImage Image;
        TiffForm Form;
        int Tolerance; // RGBA and 16-bit go through the libraries' own conversions, Qt's and ours
    } cases[] = {
        {"grey-strips.tif", grey, {TiffForm::Grey}, 0},
        {"grey-tiles-lzw.tif", grey, {TiffForm::Grey, true, COMPRESSION_LZW}, 0},
        {"grey-inverted.tif", grey, {TiffForm::InvertedGrey}, 0},
        {"mono-white-zero.tif", grey, {TiffForm::MonoWhiteIsZero, false, COMPRESSION_CCITTFAX4}, 0},
        {"mono-black-zero-tiles.tif", grey, {TiffForm::MonoBlackIsZero, true}, 0},
        {"palette-greys.tif", PaletteSheet(true), {TiffForm::Palette}, 0},
        {"palette-colours-tiles.tif", PaletteSheet(false), {TiffForm::Palette, true, COMPRESSION_DEFLATE}, 0},
        {"rgb.tif", colour, {TiffForm::Rgb, false, COMPRESSION_LZW}, 0},
        {"rgb-tiles.tif", colour, {TiffForm::Rgb, true}, 0},
        {"rgba.tif", colour.convertToFormat(QImage::Format_ARGB32), {TiffForm::Rgba}, 1},
        {"grey16.tif", grey, {TiffForm::Grey16}, 1},
        // Read by the library's colour conversion from one strip of the whole image: once, not once a band.
        {"grey16-one-strip.tif", grey, {TiffForm::Grey16, false, COMPRESSION_PACKBITS, 300, RESUNIT_INCH, 0}, 1},
        {"grey.jpg", grey, {}, 0},
        {"colour.jpg", colour, {}, 0},
        {"colour-progressive.jpg", colour, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = Path(QString::fromLatin1(c.File));
        if (path.endsWith(QLatin1String(".jpg"))) {
            QImageWriter writer(path);
            writer.setProgressiveScanWrite(path.contains(QLatin1String("progressive")));
            ASSERT_TRUE(writer.write(c.Image));
        } else {
            ASSERT_TRUE(test::WriteTiff(path, c.Image, c.Form));
        }
        QImageReader reader(path);
        const QImage read = reader.read();
        ASSERT_FALSE(read.isNull()) << reader.errorString().toStdString();
        // Qt reads 8-bit min-is-white and palette TIFFs as 32 bits, kept as colour; read row by row
        // they stay one byte a pixel, the same greys.
        QImage normalised = ScanDrawing::Normalised(read);
        if (normalised.format() == QImage::Format_RGB32 && normalised.allGray())
            normalised = normalised.convertToFormat(QImage::Format_Grayscale8);
        const ScanDrawing whole(normalised, 300);

        drawing_file::Scan scan = Stream(path);
        ASSERT_FALSE(scan.Levels.Empty()) << scan.Reason.toStdString();
        EXPECT_EQ(scan.Levels.Format(), whole.Levels().Format());
        ASSERT_EQ(scan.Levels.Count(), 3u);
        EXPECT_TRUE(scan.Levels.Spilled());
        EXPECT_TRUE(scan.Levels.Level(0).Image.isNull());
        EXPECT_TRUE(scan.Levels.Level(1).Image.isNull());
        EXPECT_FALSE(scan.Levels.Level(2).Image.isNull());
        const ScanDrawing streamed(std::move(scan.Levels), 300);
        int worst = 0, tiles = 0;
        for (const int level : {3, 5, 6, 7}) {
            const double ppm = tiles::PixelsPerMm(level);
            const int columns = int(std::ceil(whole.WidthMm() * ppm / tiles::Size));
            const int rows = int(std::ceil(whole.HeightMm() * ppm / tiles::Size));
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column, ++tiles) {
                    const TileKey key{level, column, row};
                    worst = std::max(worst, WorstDifference(TileRenderer::RenderTile(streamed, key),
                                                            TileRenderer::RenderTile(whole, key)));
                }
        }
        EXPECT_GT(tiles, 90);
        EXPECT_LE(worst, c.Tolerance);
    }
}

// The halved levels themselves are the same pixels as halving the whole image in memory.
TEST_F(ScanStreamTest, LevelsAreTheHalvedImages) {
    const QImage grey = Sheet();
    ASSERT_TRUE(test::WriteTiff(Path(QStringLiteral("mono.tif")), grey, {TiffForm::MonoWhiteIsZero}));
    ASSERT_TRUE(test::WriteTiff(Path(QStringLiteral("rgb.tif")), ColourSheet(), {TiffForm::Rgb}));
    for (const char* name : {"mono.tif", "rgb.tif"}) {
        SCOPED_TRACE(name);
        const drawing_file::Scan scan = Stream(Path(QString::fromLatin1(name)));
        ASSERT_EQ(scan.Levels.Count(), 3u);
        QImage level = ScanDrawing::Normalised(QImageReader(Path(QString::fromLatin1(name))).read());
        for (std::size_t k = 0; k < scan.Levels.Count(); ++k) {
            SCOPED_TRACE(k);
            const QImage part = scan.Levels.Part(k, QRect(0, 0, scan.Levels.Level(k).Width, scan.Levels.Level(k).Height));
            const QImage expected = level.convertToFormat(k == 0 && name[0] == 'm' ? QImage::Format_Grayscale8 : level.format());
            EXPECT_EQ(part.size(), expected.size());
            EXPECT_EQ(WorstDifference(part, expected), 0);
            level = ScanDrawing::Halved(level);
        }
    }
}

TEST_F(ScanStreamTest, ResolutionIsReadAsQtReadsIt) {
    const QImage grey = Sheet().copy(0, 0, 300, 200);
    const struct {
        const char* File;
        float Resolution;
        std::uint16_t Unit;
        double Dpi; // about
    } cases[] = {
        {"inch.tif", 600, RESUNIT_INCH, 600}, {"cm.tif", 118.11f, RESUNIT_CENTIMETER, 300},
        {"none.tif", 300, RESUNIT_NONE, 0},   {"72.tif", 72, RESUNIT_INCH, 72},
        {"150.jpg", 150, 0, 150},             {"400.jpg", 400, 0, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = Path(QString::fromLatin1(c.File));
        if (path.endsWith(QLatin1String(".jpg"))) {
            QImage image = grey;
            image.setDotsPerMeterX(qRound(c.Resolution / 0.0254));
            image.setDotsPerMeterY(image.dotsPerMeterX());
            ASSERT_TRUE(QImageWriter(path).write(image));
        } else {
            TiffForm form;
            form.Resolution = c.Resolution;
            form.Unit = c.Unit;
            ASSERT_TRUE(test::WriteTiff(path, grey, form));
        }
        const drawing_file::Scan scan = Stream(path);
        ASSERT_FALSE(scan.Levels.Empty()) << scan.Reason.toStdString();
        EXPECT_NEAR(scan.FileDpi, c.Dpi, 0.1);
        EXPECT_EQ(scan.FileDpi, ScanDpi(QImageReader(path).read().dotsPerMeterX()));
    }
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST_F(ScanStreamTest, DamagedAndCutShortFilesGiveTheirReason) {
    const QImage grey = Sheet();
    const QByteArray tiff = test::GreyTiffDirectoryFirst(grey);
    ASSERT_TRUE(Write(Path(QStringLiteral("whole.tif")), tiff));
    ASSERT_FALSE(Stream(Path(QStringLiteral("whole.tif"))).Levels.Empty());
    ASSERT_TRUE(test::WriteTiff(Path(QStringLiteral("lzw.tif")), grey, {TiffForm::Grey, false, COMPRESSION_LZW}));
    ASSERT_TRUE(QImageWriter(Path(QStringLiteral("whole.jpg"))).write(grey));
    const QByteArray lzw = Bytes(Path(QStringLiteral("lzw.tif"))), jpeg = Bytes(Path(QStringLiteral("whole.jpg")));
    QByteArray garbledLzw = lzw;
    for (int i = 0; i < 4000; ++i) garbledLzw[int(lzw.size() / 3) + i] = char((i * 37) ^ 0x5a);
    QByteArray garbledJpeg = jpeg;
    garbledJpeg.replace(int(jpeg.size() / 2), 2, QByteArrayLiteral("\xff\xd9"));
    const QString cutTiff = QStringLiteral("the TIFF file is cut short: its image data run to byte %1, but the file has %2 bytes")
                                .arg(tiff.size())
                                .arg(tiff.size() / 2);
    const struct {
        const char* File;
        QByteArray Content;
        QString Reason;
    } cases[] = {
        {"cut.tif", tiff.left(tiff.size() / 2), cutTiff},
        {"garbled.tif", garbledLzw, QStringLiteral("the TIFF file is damaged (")},
        {"cut.jpg", jpeg.left(jpeg.size() * 6 / 10), QStringLiteral("the JPEG file is cut short: it ends before the image's last row")},
        {"garbled.jpg", garbledJpeg, QStringLiteral("the JPEG file is damaged (Corrupt JPEG data")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = Path(QString::fromLatin1(c.File));
        ASSERT_TRUE(Write(path, c.Content));
        const drawing_file::Probe probe = drawing_file::Examine(path);
        ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
        const drawing_file::Scan scan = drawing_file::ReadScan(path, probe, {0, Spill(), {}});
        EXPECT_TRUE(scan.Levels.Empty());
        EXPECT_FALSE(scan.Cancelled);
        EXPECT_TRUE(scan.Reason.startsWith(c.Reason)) << scan.Reason.toStdString();
        EXPECT_EQ(OpenFilesIn(Spill()), 0);
    }
    EXPECT_TRUE(QDir(Spill()).isEmpty());
}

// The spill file has no name from the start, and goes with the last thing holding the drawing.
TEST_F(ScanStreamTest, TemporaryFileHasNoNameAndGoesWithTheDrawing) {
    ASSERT_TRUE(test::WriteTiff(Path(QStringLiteral("sheet.tif")), Sheet(), {TiffForm::Grey}));
    std::vector<double> told;
    drawing_file::Scan scan = Stream(Path(QStringLiteral("sheet.tif")), [&](double part) {
        told.push_back(part);
        return true;
    });
    ASSERT_FALSE(scan.Levels.Empty());
    ASSERT_GE(told.size(), 4u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 1.0);
    EXPECT_TRUE(QDir(Spill()).isEmpty());
    EXPECT_EQ(OpenFilesIn(Spill()), 1);
    std::shared_ptr<DrawingSource> drawing = drawing_file::OpenScan(std::move(scan), 300).Source;
    ASSERT_TRUE(drawing);
    EXPECT_FALSE(TileRenderer::RenderTile(*drawing, {7, 1, 1}).isNull());
    drawing.reset();
    EXPECT_EQ(OpenFilesIn(Spill()), 0);

    // Stopped halfway: nothing kept, nothing to tell.
    drawing_file::Scan stopped = Stream(Path(QStringLiteral("sheet.tif")), [](double part) { return part < 0.5; });
    EXPECT_TRUE(stopped.Cancelled);
    EXPECT_TRUE(stopped.Levels.Empty());
    EXPECT_EQ(OpenFilesIn(Spill()), 0);
    EXPECT_TRUE(QDir(Spill()).isEmpty());
}

// The spill file is written on a thread of its own while the rows decode: a write that fails there
// still refuses the scan with its reason, and leaves nothing behind.
TEST_F(ScanStreamTest, ASpillFileThatCannotGrowRefusesTheScanWithItsReason) {
    ASSERT_TRUE(test::WriteTiff(Path(QStringLiteral("sheet.tif")), Sheet(), {TiffForm::Grey}));
    drawing_file::Scan scan;
    {
        testing::FileSizeLimit limit(64 * 1024);
        scan = Stream(Path(QStringLiteral("sheet.tif")));
    }
    EXPECT_TRUE(scan.Levels.Empty());
    EXPECT_FALSE(scan.Cancelled);
    EXPECT_TRUE(scan.Reason.startsWith(QStringLiteral("the image could not be kept in the temporary folder")))
        << scan.Reason.toStdString();
    EXPECT_EQ(OpenFilesIn(Spill()), 0);
}

// Tiles from the spill file come the same from two threads at once, and a spill file that can no
// longer be read gives failed tiles, not a crash; the levels in memory still render.
TEST_F(ScanStreamTest, SpilledTilesRenderOnAnyThreadAndFailWhenUnreadable) {
    ASSERT_TRUE(test::WriteTiff(Path(QStringLiteral("sheet.tif")), ColourSheet(), {TiffForm::Rgb}));
    const std::shared_ptr<DrawingSource> drawing = drawing_file::OpenScan(Stream(Path(QStringLiteral("sheet.tif"))), 300).Source;
    ASSERT_TRUE(drawing);
    std::vector<TileKey> keys;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 9; ++column) keys.push_back({7, column, row});
    std::vector<QImage> here(keys.size()), there(keys.size());
    std::thread other([&] {
        for (std::size_t i = 0; i < keys.size(); ++i) there[i] = TileRenderer::RenderTile(*drawing, keys[i]);
    });
    for (std::size_t i = keys.size(); i-- > 0;) here[i] = TileRenderer::RenderTile(*drawing, keys[i]);
    other.join();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_FALSE(here[i].isNull());
        EXPECT_EQ(here[i], there[i]);
    }

    const int fd = OpenFileIn(Spill());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 1000), 0);
    EXPECT_TRUE(TileRenderer::RenderTile(*drawing, {7, 3, 3}).isNull());
    EXPECT_FALSE(TileRenderer::RenderTile(*drawing, {3, 0, 0}).isNull()); // the overview, in memory
    TileRenderer renderer(drawing);
    std::optional<QImage> arrived;
    renderer.OnTile = [&](const TileKey&, const QImage& image, bool) { arrived = image; };
    renderer.Request({{6, 1, 1}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.has_value(); }, 10000));
    EXPECT_TRUE(arrived->isNull());
}

// A scan is handed over before its first row, its levels filling as the rows come: halfway, a render
// at the coarsest level has the rows read so far as they end up and white below, and one at a finer,
// spilled level is drawn from the coarsest instead; both say they are partial. Once read, the same
// levels render the whole scan, no longer partial, as a scan read to its end does.
TEST_F(ScanStreamTest, LevelsHandedOverBeforeTheFirstRowFillAsTheRowsCome) {
    for (const auto& [file, image, form] : {std::tuple{"grey.tif", Sheet(), TiffForm{TiffForm::Grey}},
                                             std::tuple{"colour.tif", ColourSheet(), TiffForm{TiffForm::Rgb}}}) {
        SCOPED_TRACE(file);
        const QString path = Path(QString::fromLatin1(file));
        ASSERT_TRUE(test::WriteTiff(path, image, form));
        const drawing_file::Probe probe = drawing_file::Examine(path);
        ASSERT_TRUE(probe.Ok);
        const QSize coarsest = ScanLevels::Sizes(probe.Pixels).back();
        const double coarsestPpm = 300 / 25.4 / 4;
        ScanBudget budget;
        budget.MemoryBytes = std::int64_t(coarsest.width()) * coarsest.height() * 4;
        budget.Folder = Spill();
        std::shared_ptr<ScanDrawing> shown;
        double toldDpi = -1;
        int begunBeforeRows = -1, progressBeforeBegun = 0;
        budget.Begun = [&](const ScanLevels& levels, double fileDpi) {
            EXPECT_FALSE(levels.Whole());
            begunBeforeRows = levels.RowsThere(levels.Count() - 1);
            toldDpi = fileDpi;
            shown = std::make_shared<ScanDrawing>(levels, 300);
        };
        Raster halfway, finerHalfway;
        int rowsHalfway = 0;
        budget.Progress = [&](double part) {
            if (!shown) ++progressBeforeBegun;
            if (shown && part >= 0.5 && halfway.Bits.empty()) {
                rowsHalfway = shown->Levels().RowsThere(2);
                EXPECT_EQ(shown->Levels().RowsThere(0), 0); // spilled: not until the spill file is written
                EXPECT_TRUE(shown->Render(coarsestPpm, 0, 0, coarsest.width(), coarsest.height(), halfway));
                EXPECT_TRUE(shown->Render(300 / 25.4, 256, 0, 256, 256, finerHalfway));
            }
            return true;
        };
        drawing_file::Scan scan = drawing_file::ReadScan(path, probe, budget);
        ASSERT_FALSE(scan.Levels.Empty()) << scan.Reason.toStdString();
        ASSERT_TRUE(shown);
        EXPECT_EQ(progressBeforeBegun, 0);
        EXPECT_EQ(begunBeforeRows, 0);
        EXPECT_DOUBLE_EQ(toldDpi, scan.FileDpi);
        EXPECT_TRUE(scan.Levels.Whole());
        EXPECT_TRUE(shown->Levels().Whole());
        ASSERT_GT(rowsHalfway, coarsest.height() / 3);
        ASSERT_LT(rowsHalfway, coarsest.height());
        EXPECT_TRUE(halfway.Partial);
        EXPECT_TRUE(finerHalfway.Partial);

        const ScanDrawing read(std::move(scan.Levels), 300);
        Raster whole, wholeByShown, finer, finerByShown;
        ASSERT_TRUE(read.Render(coarsestPpm, 0, 0, coarsest.width(), coarsest.height(), whole));
        ASSERT_TRUE(shown->Render(coarsestPpm, 0, 0, coarsest.width(), coarsest.height(), wholeByShown));
        ASSERT_TRUE(read.Render(300 / 25.4, 256, 0, 256, 256, finer));
        ASSERT_TRUE(shown->Render(300 / 25.4, 256, 0, 256, 256, finerByShown));
        EXPECT_FALSE(whole.Partial);
        EXPECT_FALSE(wholeByShown.Partial);
        EXPECT_FALSE(finerByShown.Partial);
        // Compared as images: a grey row's padding bytes are not pixels.
        EXPECT_EQ(ToImage(wholeByShown), ToImage(whole));
        EXPECT_EQ(ToImage(finerByShown), ToImage(finer));
        EXPECT_NE(ToImage(finerHalfway), ToImage(finer)); // the coarsest level stood in for it
        // Halfway: the rows read (but the last, smoothed against what is not there yet) as they end up,
        // white below.
        const QImage was = ToImage(halfway), is = ToImage(whole);
        EXPECT_EQ(WorstDifference(was.copy(0, 0, was.width(), rowsHalfway - 1), is.copy(0, 0, is.width(), rowsHalfway - 1)), 0);
        const QImage below = was.copy(0, rowsHalfway, was.width(), was.height() - rowsHalfway);
        int notWhite = 0;
        const QImage belowGrey = below.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < belowGrey.height(); ++y)
            for (int x = 0; x < belowGrey.width(); ++x) notWhite += belowGrey.constScanLine(y)[x] != 255;
        EXPECT_EQ(notWhite, 0);
        shown.reset();
    }
    EXPECT_EQ(OpenFilesIn(Spill()), 0);
}

} // namespace
} // namespace kestrava
