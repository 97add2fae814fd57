/*
 * Writes PNG files of many kinds into a temporary folder, reads them row by row into halved scan
 * levels, and compares the result with Qt's reader or with known pixels. A file first goes through
 * Examine, whose probe ReadScan then needs, together with a memory budget and a spill folder for
 * what does not fit. ReadScan gives back either levels or a reason, so the tests look at
 * Levels.Empty() before they touch a level. The damaged and oversized files must give their reason
 * and leave the spill folder empty.
 */
#include "../QtTestApp.h"
#include "BadDrawingFiles.h"
#include "DrawingMaker.h"
#include "ImageDifference.h"
#include "TestPng.h"
#include "platform/qt/drawing/DrawingFile.h"
#include "platform/qt/drawing/ScanDrawing.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

using scan_halving::Depth;
using test::PngForm;
using test::WorstDifference;

// A sheet of 1201 x 803 pixels (odd both ways) with a drawing on it, colours and see-through parts.
QImage Sheet() {
    // 110 x 70 mm at 300 dpi is about 1299 x 826 pixels, so the cut to 1201 x 803 stays inside the
    // paper.
    drawing_maker::Sheet sheet;
    sheet.PaperMm = QSizeF(110, 70);
    sheet.RectangleMm = QRectF(10, 10, 80, 45);
    QImage image = drawing_maker::Scan(sheet, 300).copy(0, 0, 1201, 803).convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 40), 7));
    painter.setBrush(QColor(40, 120, 220, 160));
    painter.drawEllipse(QRectF(200, 150, 700, 450));
    // Source mode writes the alpha of 70 itself into the image. The default mode would blend the
    // colour onto opaque paper, as it does for the ellipse, and nothing see-through would be left
    // to test.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(900, 100, 200, 300), QColor(90, 200, 60, 70));
    return image;
}

class PngScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_TRUE(dir_.isValid());
        // ReadScan is handed this folder by path. It starts empty for each test, so anything found
        // in it afterwards came from the reading.
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("spill")));
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString Spill() const { return dir_.filePath(QStringLiteral("spill")); }

    // Reads the file row by row with a budget that holds only the coarsest level in memory.
    drawing_file::Scan Stream(const QString& path) const {
        const drawing_file::Probe probe = drawing_file::Examine(path);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a Scan can't do.
        EXPECT_TRUE(probe.Ok) << probe.Reason.toStdString();
        const QSize coarsest = ScanLevels::Sizes(probe.Pixels).back();
        // Four bytes a pixel is what a colour level takes. The multiplication starts from a 64-bit
        // number, so the product can't overflow an int.
        return drawing_file::ReadScan(path, probe, {std::int64_t(coarsest.width()) * coarsest.height() * 4, Spill(), {}});
    }

    // GoogleTest builds a new fixture for each test, so the folder and all files in it go when
    // that test ends.
    QTemporaryDir dir_;
};

// Every level read row by row is the same pixels as Qt's reader gives for the whole file, laid on white
// and halved in memory; 1-bit files stay 1-bit, greys stay grey.
TEST_F(PngScanTest, EveryKindReadsAsQtReadsIt) {
    const QImage sheet = Sheet();
    // Pixels is the depth expected of the finest level. It follows the content, not just the PNG
    // type: a 1-bit palette of greys is Mono and a 4-bit one Grey, but a palette with colours or
    // transparency is Colour.
    const struct {
        const char* File;
        PngForm Form;
        Depth Pixels;
        int Tolerance; // transparency and 16 bits go through Qt's painting and rounding, and ours
    } cases[] = {
        {"grey1.png", {PNG_COLOR_TYPE_GRAY, 1}, Depth::Mono, 0},
        {"grey2.png", {PNG_COLOR_TYPE_GRAY, 2}, Depth::Grey, 0},
        {"grey4.png", {PNG_COLOR_TYPE_GRAY, 4}, Depth::Grey, 0},
        {"grey8.png", {PNG_COLOR_TYPE_GRAY, 8}, Depth::Grey, 0},
        {"grey16.png", {PNG_COLOR_TYPE_GRAY, 16}, Depth::Grey, 1},
        {"grey8-black-transparent.png", {PNG_COLOR_TYPE_GRAY, 8, false, true}, Depth::Grey, 0},
        {"grey-alpha8.png", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, Depth::Grey, 1},
        {"grey-alpha16.png", {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, Depth::Grey, 1},
        {"palette1-greys.png", {PNG_COLOR_TYPE_PALETTE, 1}, Depth::Mono, 0},
        {"palette4-greys.png", {PNG_COLOR_TYPE_PALETTE, 4}, Depth::Grey, 0},
        {"palette8-colours.png", {PNG_COLOR_TYPE_PALETTE, 8, false, false, false}, Depth::Colour, 0},
        {"palette4-colours-transparent.png", {PNG_COLOR_TYPE_PALETTE, 4, false, true, false}, Depth::Colour, 1},
        {"palette2-greys-transparent.png", {PNG_COLOR_TYPE_PALETTE, 2, false, true}, Depth::Colour, 1},
        {"rgb8.png", {PNG_COLOR_TYPE_RGB, 8}, Depth::Colour, 0},
        {"rgb16.png", {PNG_COLOR_TYPE_RGB, 16}, Depth::Colour, 1},
        {"rgba8.png", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, Depth::Colour, 1},
        {"rgba16.png", {PNG_COLOR_TYPE_RGB_ALPHA, 16}, Depth::Colour, 1},
        {"grey1-interlaced.png", {PNG_COLOR_TYPE_GRAY, 1, true}, Depth::Mono, 0},
        {"palette4-greys-interlaced.png", {PNG_COLOR_TYPE_PALETTE, 4, true}, Depth::Grey, 0},
        {"rgba8-interlaced.png", {PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, Depth::Colour, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = Path(c.File);
        ASSERT_TRUE(test::WritePng(path, sheet, c.Form));
        QImageReader reader(path);
        QImage level = reader.read();
        ASSERT_FALSE(level.isNull()) << reader.errorString().toStdString();
        // Brings Qt's image to the form the levels have, so that the comparison below is of like
        // with like.
        level = ScanDrawing::Normalised(level);

        const drawing_file::Scan scan = Stream(path);
        ASSERT_FALSE(scan.Levels.Empty()) << scan.Reason.toStdString();
        ASSERT_EQ(scan.Levels.Count(), 3u);
        EXPECT_EQ(scan.Levels.Level(0).Depth, c.Pixels);
        EXPECT_TRUE(scan.Levels.Spilled());
        // These forms ask for no resolution, and 0 stands for none.
        EXPECT_EQ(scan.FileDpi, 0);
        for (std::size_t k = 0; k < scan.Levels.Count(); ++k) {
            SCOPED_TRACE(k);
            const ScanLevel& at = scan.Levels.Level(k);
            const QImage part = scan.Levels.Part(k, QRect(0, 0, at.Width, at.Height));
            EXPECT_EQ(part.size(), level.size());
            // One tolerance serves every level, since halving does not add up the error: four
            // pixels each off by 1 move their sum by at most 4, and so the rounded mean by at most
            // 1.
            EXPECT_LE(WorstDifference(part, level), c.Tolerance);
            // Halved after the comparison, so that round k sees the image halved k times: widths
            // 1201, 600, 300.
            level = ScanDrawing::Halved(level);
        }
    }
}

TEST_F(PngScanTest, ResolutionIsReadAsQtReadsIt) {
    const QImage sheet = Sheet().copy(0, 0, 300, 200);
    const struct {
        const char* File;
        png_uint_32 PixelsPerMetre;
        double Dpi; // about
    } cases[] = {
        {"300.png", 11811, 300}, {"600.png", 23622, 600}, {"72.png", 2835, 72},
        {"none.png", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        PngForm form;
        form.PixelsPerMetre = c.PixelsPerMetre;
        ASSERT_TRUE(test::WritePng(Path(c.File), sheet, form));
        const drawing_file::Scan scan = Stream(Path(c.File));
        ASSERT_FALSE(scan.Levels.Empty()) << scan.Reason.toStdString();
        // PNG stores whole dots per metre, so the dpi is not exact: 2835 x 0.0254 is 72.009, just
        // within the 0.01 allowed.
        EXPECT_NEAR(scan.FileDpi, c.Dpi, 0.01);
        // Exact on purpose: the same dots per metre put through ScanDpi must give the very same
        // number.
        EXPECT_EQ(scan.FileDpi, ScanDpi(QImageReader(Path(c.File)).read().dotsPerMeterX()));
    }
    // Beyond any scanner: none, and the user is asked.
    PngForm huge;
    // The largest value a PNG integer may have, about 54.5 million dpi.
    huge.PixelsPerMetre = 0x7fffffffu;
    ASSERT_TRUE(test::WritePng(Path("huge.png"), sheet, huge));
    EXPECT_EQ(Stream(Path("huge.png")).FileDpi, 0);
}

// A PNG header of any kind and size, with a few bytes of noise for its pixels.
QByteArray PngHeader(std::uint32_t width, std::uint32_t height, int bits, int colourType, bool interlaced) {
    using namespace test::bad_drawing;
    // The order of the header's 13 data bytes is fixed: width, height, bits, colour type,
    // compression, filter, interlacing. The two zeros are the one compression and the one filter
    // method PNG defines.
    QByteArray header = QByteArrayLiteral("IHDR") + BigEndian(width) + BigEndian(height);
    header.append(char(bits)).append(char(colourType)).append(char(0)).append(char(0)).append(char(interlaced));
    // The IDAT bytes are no valid zlib stream, so a reader that began decoding would report damage
    // instead of the size.
    return QByteArrayLiteral("\x89PNG\r\n\x1a\n") + Chunk(header) + Chunk(QByteArrayLiteral("IDAT\x01\x02\x03\x04")) +
           Chunk(QByteArrayLiteral("IEND"));
}

// A file that can't be opened gives no bytes, which the caller's check on the size catches.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(PngScanTest, DamagedCutShortAndTooBigInterlacedFilesGiveTheirReason) {
    PngForm form;
    ASSERT_TRUE(test::WritePng(Path("whole.png"), Sheet(), form));
    const QByteArray whole = Bytes(Path("whole.png"));
    // Keeps the 200 bytes overwritten from the middle on inside the array.
    ASSERT_GT(whole.size(), 1000);
    QByteArray garbled = whole;
    // A fixed pattern, the same on every run. The signature and header stay whole, so the probe
    // still accepts the file and the failure comes from reading the rows.
    for (int i = 0; i < 200; ++i) garbled[int(whole.size() / 2) + i] = char((i * 37) ^ 0x5a);
    const struct {
        const char* File;
        QByteArray Content;
        QString Reason;
    } cases[] = {
        {"cut.png", whole.left(whole.size() * 6 / 10),
         QStringLiteral("the PNG file is cut short: it ends before the image's last row")},
        {"garbled.png", garbled, QStringLiteral("the PNG file is damaged (")},
        // 20000 x 20000 colour pixels interlaced: 1.2 GB to decode before the first row is whole.
        {"interlaced.png", PngHeader(20000, 20000, 8, PNG_COLOR_TYPE_RGB, true),
         QStringLiteral("the image is too big: the PNG file is interlaced, and decoding it needs more than 256 MB of "
                        "memory")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(test::bad_drawing::Write(Path(c.File), c.Content));
        const drawing_file::Probe probe = drawing_file::Examine(Path(c.File));
        ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
        // A budget of 0 leaves the levels no room in memory, which gives the check of the spill
        // folder at the end its point.
        const drawing_file::Scan scan = drawing_file::ReadScan(Path(c.File), probe, {0, Spill(), {}});
        EXPECT_TRUE(scan.Levels.Empty());
        // A failed read must be told apart from one the user stopped.
        EXPECT_FALSE(scan.Cancelled);
        EXPECT_TRUE(scan.Reason.startsWith(c.Reason)) << scan.Reason.toStdString();
    }
    EXPECT_TRUE(QDir(Spill()).isEmpty());
}

// Writes a 1-bit A0 sheet at 600 dpi row by row, never holding it: white with a black frame and a
// black band across the middle.
bool WriteA0Mono(const QString& path) {
    const png_uint_32 w = 28084, h = 19867;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A row takes (28084 + 7) / 8 = 3511 bytes, and the last byte holds just 4 real pixels. The
    // frame is therefore 8 pixels wide on the left and 4 on the right.
    std::vector<png_byte> white((w + 7) / 8, 0xff), frame = white, black((w + 7) / 8, 0);
    frame.front() = 0x00, frame.back() = 0x00;
    // libpng reports an error by jumping back here. The vectors are built before this point, so
    // the jump skips no destructor, and file, png and info keep their values because nothing
    // assigns them later.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Must come before png_write_info, which writes the chunks that precede the pixels. 23622 dots
    // per metre is 599.9988 dpi.
    png_set_pHYs(png, info, 23622, 23622, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Black rows are the first 8, the last 8, and 9000 to 9099.
    for (png_uint_32 y = 0; y < h; ++y)
        png_write_row(png, (y < 8 || y >= h - 8 || (y >= 9000 && y < 9100)) ? black.data() : frame.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

// Qt's reader refuses this sheet ("Unable to read image data"); read row by row it opens, 1-bit.
TEST_F(PngScanTest, AnA0OneBitSheetAt600DpiOpens) {
    const QString path = Path("a0-600.png");
    ASSERT_TRUE(WriteA0Mono(path));
    const drawing_file::Probe probe = drawing_file::Examine(path);
    ASSERT_TRUE(probe.Ok) << probe.Reason.toStdString();
    drawing_file::Scan scan = drawing_file::ReadScan(path, probe, {DefaultScanMemoryBytes, Spill(), {}});
    ASSERT_FALSE(scan.Levels.Empty()) << scan.Reason.toStdString();
    EXPECT_EQ(scan.Levels.Size(), QSize(28084, 19867));
    EXPECT_EQ(scan.Levels.Format(), QImage::Format_Mono);
    EXPECT_NEAR(scan.FileDpi, 600, 0.01);
    const QImage corner = scan.Levels.Part(0, QRect(0, 0, 16, 16));
    // Starts at row 8990: row 5 of the part is sheet row 8995, still white, and row 50 is 9040,
    // inside the band.
    const QImage band = scan.Levels.Part(0, QRect(14000, 8990, 16, 120));
    ASSERT_FALSE(corner.isNull());
    ASSERT_FALSE(band.isNull());
    EXPECT_EQ(qGray(corner.pixel(2, 2)), 0);   // the frame
    EXPECT_EQ(qGray(corner.pixel(12, 12)), 255);
    EXPECT_EQ(qGray(band.pixel(5, 5)), 255);    // above the band
    EXPECT_EQ(qGray(band.pixel(5, 50)), 0);     // in it
    // The scan is moved away here, so every check on its levels has to come before.
    const drawing_file::Opened opened = drawing_file::OpenScan(std::move(scan), 600);
    ASSERT_TRUE(opened.Source);
    // 28084 pixels / 600 x 25.4 is 1188.9 mm, which the 0.2 allows for.
    EXPECT_NEAR(opened.Source->WidthMm(), 1189, 0.2);
    EXPECT_NEAR(opened.Source->HeightMm(), 841, 0.2);
}

} // namespace
} // namespace kestrava
