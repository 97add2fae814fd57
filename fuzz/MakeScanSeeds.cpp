// Writes the seeds of the scan targets: small TIFF files of every kind the reader takes (grey either
// way round, 1-bit, palette, RGB, RGBA, 16-bit; strips and tiles; packed and compressed), small JPEG
// files (grey, colour, progressive) and small PNG files (grey, 1-bit, palette, 16-bit, alpha,
// interlaced). Run from the build:
//   make-scan-seeds OUTPUT_DIR   (writes OUTPUT_DIR/TiffScanFuzz, JpegScanFuzz and PngScanFuzz)
#include "platform_qt/drawing/TestPng.h"
#include "platform_qt/drawing/TestTiff.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

namespace {

using kestrava::test::TiffForm;

// Each pixel is (7x + 13y) mod 256, so grey levels change along both axes and wrap: at x = 36, y =
// 1 the sum is 265 and the byte is 9.
QImage Grey(int w, int h) {
    QImage image(w, h, QImage::Format_Grayscale8);
    // Rows are reached through scanLine because QImage pads each to a multiple of four bytes: a
    // row 70 pixels wide takes 72.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.scanLine(y)[x] = static_cast<uchar>((x * 7 + y * 13) % 256);
    return image;
}

// The alpha of 200 survives only in a format that has alpha; Format_RGB32 stores its pixels
// opaque.
QImage Colour(int w, int h, QImage::Format format) {
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgba(x * 9 % 256, y * 11 % 256, (x + y) * 5 % 256, 200));
    return image;
}

// Returns false when the file cannot be written. The directory must exist already, since
// QImageWriter does not create it.
bool Jpeg(const QString& path, const QImage& image, bool progressive) {
    QImageWriter writer(path, "jpeg");
    writer.setQuality(60);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates missing parents and accepts a directory that is already there, so the
    // program can run again into the same place.
    out.mkpath(QStringLiteral("TiffScanFuzz"));
    out.mkpath(QStringLiteral("JpegScanFuzz"));
    out.mkpath(QStringLiteral("PngScanFuzz"));
    // The trailing slash stays in the path, so a bare file name can be appended to it.
    const QString tiff = out.filePath(QStringLiteral("TiffScanFuzz/"));
    const QString jpeg = out.filePath(QStringLiteral("JpegScanFuzz/"));
    QImage palette = Grey(24, 20).convertToFormat(QImage::Format_Indexed8);
    // The sizes leave remainders on purpose-built edges: a 1-bit row of 70 pixels fills eight
    // bytes and six bits of a ninth, and as TIFF tile sides are multiples of 16, a 70 by 66 image
    // has partly filled tiles at its right and bottom.
    struct Seed {
        const char* Name;
        QImage Image;
        TiffForm Form;
    } seeds[] = {
        {"grey.tif", Grey(40, 30), {TiffForm::Grey}},
        {"inverted-lzw.tif", Grey(40, 30), {TiffForm::InvertedGrey, false, COMPRESSION_LZW}},
        {"mono.tif", Grey(70, 20), {TiffForm::MonoWhiteIsZero, false, COMPRESSION_NONE, 200, RESUNIT_CENTIMETER}},
        {"mono-fax.tif", Grey(70, 20), {TiffForm::MonoBlackIsZero, false, COMPRESSION_CCITTFAX4}},
        {"palette-packbits.tif", palette, {TiffForm::Palette, false, COMPRESSION_PACKBITS}},
        {"grey-tiled-lzw.tif", Grey(70, 66), {TiffForm::Grey, true, COMPRESSION_LZW}},
        {"rgb.tif", Colour(30, 20, QImage::Format_RGB32), {TiffForm::Rgb}},
        {"rgba-deflate.tif", Colour(30, 20, QImage::Format_ARGB32), {TiffForm::Rgba, false, COMPRESSION_ADOBE_DEFLATE}},
        {"grey16.tif", Grey(20, 18), {TiffForm::Grey16}},
    };
    bool ok = true;
    // The write stands before "&& ok", so a failure does not keep later seeds from being written,
    // yet ok stays false once any write has failed.
    for (const Seed& s : seeds) ok = kestrava::test::WriteTiff(tiff + QString::fromLatin1(s.Name), s.Image, s.Form) && ok;
    ok = Jpeg(jpeg + QStringLiteral("grey.jpg"), Grey(40, 30), false) && ok;
    ok = Jpeg(jpeg + QStringLiteral("colour.jpg"), Colour(48, 33, QImage::Format_RGB32), false) && ok;
    ok = Jpeg(jpeg + QStringLiteral("progressive.jpg"), Colour(33, 17, QImage::Format_RGB32), true) && ok;
    const QString png = out.filePath(QStringLiteral("PngScanFuzz/"));
    using kestrava::test::PngForm;
    // One ARGB image serves every PNG seed; only the form passed with it differs.
    const QImage argb = Colour(30, 21, QImage::Format_ARGB32);
    const struct {
        const char* Name;
        PngForm Form;
    } pngs[] = {
        {"grey.png", {PNG_COLOR_TYPE_GRAY, 8, false, false, true, 11811}},
        {"mono.png", {PNG_COLOR_TYPE_GRAY, 1}},
        {"palette.png", {PNG_COLOR_TYPE_PALETTE, 8, false, true, false}},
        {"rgb16.png", {PNG_COLOR_TYPE_RGB, 16}},
        {"rgba.png", {PNG_COLOR_TYPE_RGB_ALPHA, 8}},
        {"interlaced.png", {PNG_COLOR_TYPE_GRAY_ALPHA, 8, true}},
    };
    for (const auto& p : pngs) ok = kestrava::test::WritePng(png + QString::fromLatin1(p.Name), argb, p.Form) && ok;
    // Status 1 means that at least one seed was not written, as against 2 for a wrong call.
    return ok ? 0 : 1;
}
