#include "../QtTestApp.h"
#include "BadDrawingFiles.h"
#include "TestTiff.h"
#include "platform/qt/drawing/DrawingFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrava {
namespace {

using test::HandTiff;

class ScanBoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("spill")));
    }
    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QString Spill() const { return dir_.filePath(QStringLiteral("spill")); }

    // Read as a file of `format` that the probe let through, as a fuzz target or a probe that
    // misjudged the file would read it.
    drawing_file::Scan Read(const char* name, const QByteArray& format) const {
        drawing_file::Probe probe;
        probe.Ok = true;
        probe.Format = format;
        return drawing_file::ReadScan(Path(name), probe, {0, Spill(), {}});
    }

    QTemporaryDir dir_;
};

TEST_F(ScanBoundsTest, AnA0SheetAt1200DpiIsTheLargestScanTaken) {
    const struct {
        std::int64_t Width, Height;
        bool Taken;
    } cases[] = {
        {39732, 56173, true},          // A0 at 1200 dpi, upright
        {56173, 39732, true},          // and lying
        {50000, 50000, true},          // the most pixels there may be
        {50000, 50001, false},         // one row more
        {1000000, 2500, true},         // the longest side
        {1000001, 1, false},           // one pixel longer
        {100000, 100000, false},       // a few bytes of file claiming ten thousand million pixels
        {0x7fffffff, 0x7fffffff, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        const QString refusal = ScanSizeRefusal(c.Width, c.Height);
        EXPECT_EQ(refusal.isEmpty(), c.Taken) << refusal.toStdString();
        if (!c.Taken) {
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("the image is too big: %1 x %2 pixels are more than a scan may have")
                                               .arg(c.Width)
                                               .arg(c.Height)));
        }
    }
}

// Files of a few kilobytes whose directory claims more than a scan may hold are refused before anything
// is decoded or written to the temporary folder: by the probe, and by the readers themselves.
TEST_F(ScanBoundsTest, FilesClaimingTooMuchAreRefusedBeforeAnythingIsRead) {
    const QByteArray deflated = qCompress(QByteArray(2000000, '\0'), 9).mid(4); // the zlib stream alone
    HandTiff huge;
    huge.Width = huge.Height = 100000;
    huge.Compression = COMPRESSION_ADOBE_DEFLATE;
    huge.Strip = deflated;
    HandTiff samples; // thousands of samples a pixel in one strip: 12 GB to decode it whole
    samples.Width = samples.Height = 2000;
    samples.Samples = 3000;
    samples.Compression = COMPRESSION_ADOBE_DEFLATE;
    samples.Strip = deflated;
    ASSERT_TRUE(test::bad_drawing::Write(Path("huge.tif"), test::TiffByHand(huge)));
    ASSERT_TRUE(test::bad_drawing::Write(Path("samples.tif"), test::TiffByHand(samples)));
    ASSERT_TRUE(test::bad_drawing::Write(Path("huge.png"), test::bad_drawing::PngHeaderOnly(100000, 100000)));
    const QString tooMany = QStringLiteral("the image is too big: 100000 x 100000 pixels are more than a scan may have");
    const struct {
        const char* File;
        QByteArray Format;
        QString Reason;
    } cases[] = {
        {"huge.tif", "tiff", tooMany},
        {"huge.png", "png", tooMany},
        {"samples.tif", "tiff",
         QStringLiteral("the image is too big: the TIFF file holds 3000 sample(s) of 8 bits a pixel in strips, and "
                        "decoding it needs more than 256 MB of memory at a time")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const drawing_file::Probe probe = drawing_file::Examine(Path(c.File));
        if (c.Reason == tooMany) {
            EXPECT_FALSE(probe.Ok);
            EXPECT_TRUE(probe.Reason.startsWith(c.Reason)) << probe.Reason.toStdString();
        }
        const drawing_file::Scan scan = Read(c.File, c.Format);
        EXPECT_TRUE(scan.Levels.Empty());
        EXPECT_TRUE(scan.Reason.startsWith(c.Reason)) << scan.Reason.toStdString();
    }
    EXPECT_TRUE(QDir(Spill()).isEmpty());
}

// A resolution that is not a number of dots a scanner could have is no resolution: the user is asked,
// as for a file without one.
TEST_F(ScanBoundsTest, ResolutionsNoScannerHasAreReadAsNone) {
    const struct {
        const char* File;
        std::uint32_t Numerator, Denominator;
        bool Signed;
        std::uint16_t Unit;
        double Dpi;
    } cases[] = {
        {"300.tif", 300, 1, false, RESUNIT_INCH, 300},
        {"300-signed.tif", 300, 1, true, RESUNIT_INCH, 300},
        {"quarter.tif", 1200, 4, false, RESUNIT_INCH, 300},
        {"118-cm.tif", 11811, 100, false, RESUNIT_CENTIMETER, 300},
        {"almost-million.tif", 999999, 1, false, RESUNIT_INCH, 999999},
        {"zero.tif", 0, 7, false, RESUNIT_INCH, 0},
        {"over-nothing.tif", 300, 0, false, RESUNIT_INCH, 0},
        {"negative.tif", std::uint32_t(-300), 1, true, RESUNIT_INCH, 0},
        {"huge.tif", 0xffffffffu, 1, false, RESUNIT_INCH, 0},
        {"huge-cm.tif", 0xffffffffu, 1, false, RESUNIT_CENTIMETER, 0},
        {"over-million.tif", 1000001, 1, false, RESUNIT_INCH, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        HandTiff tiff;
        tiff.ResolutionNumerator = c.Numerator;
        tiff.ResolutionDenominator = c.Denominator;
        tiff.SignedResolution = c.Signed;
        tiff.Unit = c.Unit;
        ASSERT_TRUE(test::bad_drawing::Write(Path(c.File), test::TiffByHand(tiff)));
        const drawing_file::Scan scan = Read(c.File, "tiff");
        ASSERT_FALSE(scan.Levels.Empty()) << scan.Reason.toStdString();
        EXPECT_NEAR(scan.FileDpi, c.Dpi, std::max(0.01, c.Dpi * 1e-6));
    }
}

} // namespace
} // namespace kestrava
