/*
 * Makes small TIFF files for tests in two ways. WriteTiff turns a QImage into packed rows in the
 * form asked for, then hands them to libtiff as strips or tiles and leaves the file's layout to
 * it. GreyTiffDirectoryFirst and TiffByHand put the bytes together themselves, header, directory,
 * then pixels, so the layout is fixed and the directory can claim things the data does not bear
 * out. Those two return the bytes and leave saving, cutting or garbling them to the caller. Their
 * offsets are worked out before anything is appended, so the entries written must match the count
 * in `entries`.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <tiffio.h>

#include <cstring>
#include <vector>

namespace kestrava::test {

// TIFF files of every kind a scan comes in, written through the library itself (Qt writes only some).
struct TiffForm {
    enum Kind { Grey, InvertedGrey, MonoWhiteIsZero, MonoBlackIsZero, Palette, Rgb, Rgba, Grey16 };
    Kind Pixels = Grey;
    // Tiles are 64 by 64 pixels, and RowsPerStrip is then ignored.
    bool Tiled = false;
    std::uint16_t Compression = COMPRESSION_NONE;
    float Resolution = 300;
    std::uint16_t Unit = RESUNIT_INCH;
    std::uint32_t RowsPerStrip = 16; // 0: the whole image in one strip
};

// `image`: Grayscale8 for the grey and 1-bit kinds (1-bit: dark below 128), Indexed8 for a palette,
// RGB32 or ARGB32 for colour.
inline bool WriteTiff(const QString& path, const QImage& image, const TiffForm& form) {
    const int w = image.width(), h = image.height();
    std::uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
    switch (form.Pixels) {
    case TiffForm::Grey: break;
    case TiffForm::InvertedGrey: photometric = PHOTOMETRIC_MINISWHITE; break;
    case TiffForm::MonoWhiteIsZero: bits = 1; photometric = PHOTOMETRIC_MINISWHITE; break;
    case TiffForm::MonoBlackIsZero: bits = 1; break;
    case TiffForm::Palette: photometric = PHOTOMETRIC_PALETTE; break;
    case TiffForm::Rgb: samples = 3; photometric = PHOTOMETRIC_RGB; break;
    case TiffForm::Rgba: samples = 4; photometric = PHOTOMETRIC_RGB; break;
    case TiffForm::Grey16: bits = 16; break;
    }
    // Rows are padded to a whole byte: 1771 one-bit pixels take (1771 + 7) / 8 = 222 bytes.
    const std::size_t rowBytes = (std::size_t(w) * bits * samples + 7) / 8;
    // The rows must start as zeros, since the 1-bit kinds only ever set bits.
    std::vector<std::vector<std::uint8_t>> rows(h, std::vector<std::uint8_t>(rowBytes));
    for (int y = 0; y < h; ++y) {
        std::uint8_t* out = rows[y].data();
        const uchar* in = image.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            switch (form.Pixels) {
            case TiffForm::Grey: out[x] = in[x]; break;
            case TiffForm::InvertedGrey: out[x] = std::uint8_t(255 - in[x]); break;
            case TiffForm::MonoWhiteIsZero:
            case TiffForm::MonoBlackIsZero: {
                const bool dark = in[x] < 128;
                // A set bit means dark when white is zero and light when black is zero, so the bit
                // is set when the two conditions agree. The leftmost pixel is the highest bit: x =
                // 10 sets 0x20 in byte 1.
                if (dark == (form.Pixels == TiffForm::MonoWhiteIsZero)) out[x / 8] |= std::uint8_t(0x80 >> (x % 8));
                break;
            }
            case TiffForm::Palette: out[x] = in[x]; break;
            case TiffForm::Rgb:
            case TiffForm::Rgba: {
                const QRgb c = reinterpret_cast<const QRgb*>(in)[x];
                std::uint8_t* p = out + std::size_t(x) * samples;
                p[0] = std::uint8_t(qRed(c)), p[1] = std::uint8_t(qGreen(c)), p[2] = std::uint8_t(qBlue(c));
                if (samples == 4) p[3] = std::uint8_t(qAlpha(c));
                break;
            }
            case TiffForm::Grey16: {
                // Multiplying by 257 repeats the byte, so 255 becomes 65535 and 128 becomes
                // 0x8080. The sample is stored in the machine's own byte order, which is how
                // libtiff takes it.
                const std::uint16_t v = std::uint16_t(in[x] * 257);
                std::memcpy(out + 2 * std::size_t(x), &v, 2);
                break;
            }
            }
        }
    }
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff) return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(w));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(h));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, form.Compression);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, form.Resolution);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, form.Resolution);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, form.Unit);
    // RGB accounts for three samples only, so the fourth has to be declared, here as alpha that is
    // not premultiplied into the colours.
    if (samples == 4) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    // An 8-bit palette file needs all 256 entries of 16 bits each, so a shorter colour table, such
    // as one of 16, is filled up with black.
    std::vector<std::uint16_t> red(256), green(256), blue(256);
    if (form.Pixels == TiffForm::Palette) {
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < image.colorCount() ? image.color(i) : qRgb(0, 0, 0);
            red[i] = std::uint16_t(qRed(c) * 257), green[i] = std::uint16_t(qGreen(c) * 257),
            blue[i] = std::uint16_t(qBlue(c) * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    bool ok = true;
    if (form.Tiled) {
        const std::uint32_t side = 64;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
        const std::size_t tileRow = (std::size_t(side) * bits * samples + 7) / 8;
        std::vector<std::uint8_t> tile(tileRow * side);
        for (int top = 0; top < h && ok; top += int(side))
            for (int left = 0; left < w && ok; left += int(side)) {
                // Tiles at the right and bottom edges are only partly filled, and without this
                // they would keep pixels of the tile before.
                std::fill(tile.begin(), tile.end(), 0);
                // `left` is a multiple of 64, so even at 1 bit a pixel a tile starts on a whole
                // byte: left = 64 gives byte 8.
                const std::size_t at = std::size_t(left) * bits * samples / 8;
                // Both limits stop at the image's edge. For a grey image of 1771 x 1181 the last
                // tile starts at 1728, 1152 and takes 43 bytes from each of 29 rows.
                for (int r = 0; r < int(side) && top + r < h; ++r)
                    std::memcpy(tile.data() + r * tileRow, rows[top + r].data() + at, std::min(tileRow, rowBytes - at));
                ok = TIFFWriteTile(tiff, tile.data(), std::uint32_t(left), std::uint32_t(top), 0, 0) >= 0;
            }
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, form.RowsPerStrip == 0 ? std::uint32_t(h) : form.RowsPerStrip);
        for (int y = 0; y < h && ok; ++y) ok = TIFFWriteScanline(tiff, rows[y].data(), std::uint32_t(y), 0) >= 0;
    }
    TIFFClose(tiff);
    return ok;
}

// An 8-bit grey TIFF with its directory before its pixels, as many scanners write it, so that a copy
// cut short still says what it should hold.
inline QByteArray GreyTiffDirectoryFirst(const QImage& grey) {
    const std::uint32_t w = std::uint32_t(grey.width()), h = std::uint32_t(grey.height());
    const std::uint16_t entries = 8;
    // The pixels follow the 8-byte header, the entry count, eight entries of 12 bytes and the
    // next-directory offset: 8 + 2 + 96 + 4 = 110.
    const std::uint32_t pixelsAt = 8 + 2 + 12 * entries + 4;
    QByteArray out("II*\0", 4);
    // Low byte first whatever the machine, to match the "II" mark.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xff));
    };
    put(8, 4);
    put(entries, 2);
    // Each entry is 12 bytes and holds one value. A SHORT (type 3) fills the first two bytes of
    // the value field, and two zeros make up the rest.
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        put(tag, 2), put(type, 2), put(1, 4), put(value, type == 3 ? 2 : 4);
        if (type == 3) put(0, 2);
    };
    // TIFF wants entries in ascending tag order, so a new one goes in its place by number and
    // `entries` goes up with it.
    entry(TIFFTAG_IMAGEWIDTH, 4, w);
    entry(TIFFTAG_IMAGELENGTH, 4, h);
    entry(TIFFTAG_BITSPERSAMPLE, 3, 8);
    entry(TIFFTAG_COMPRESSION, 3, COMPRESSION_NONE);
    entry(TIFFTAG_PHOTOMETRIC, 3, PHOTOMETRIC_MINISBLACK);
    entry(TIFFTAG_STRIPOFFSETS, 4, pixelsAt);
    entry(TIFFTAG_ROWSPERSTRIP, 4, h);
    entry(TIFFTAG_STRIPBYTECOUNTS, 4, w * h);
    put(0, 4);
    // Only `w` bytes of each line are taken, because QImage pads its lines to 4 bytes: 1771 pixels
    // sit in 1772.
    for (std::uint32_t y = 0; y < h; ++y) out.append(reinterpret_cast<const char*>(grey.constScanLine(int(y))), int(w));
    return out;
}

// A one-strip TIFF written byte by byte, saying whatever its directory is told to say: sizes and samples
// far beyond its few bytes of data, resolutions no library would write.
struct HandTiff {
    std::uint32_t Width = 16, Height = 16;
    std::uint16_t Samples = 1, Bits = 8, Compression = COMPRESSION_NONE;
    QByteArray Strip; // the strip's bytes as stored (zeros of the whole image when empty)
    std::uint32_t ResolutionNumerator = 0, ResolutionDenominator = 1; // no resolution when 0 / 1
    bool SignedResolution = false; // an SRATIONAL, so that a negative one can be written
    std::uint16_t Unit = RESUNIT_INCH;
};

inline QByteArray TiffByHand(const HandTiff& t) {
    // An empty Strip cannot stand for a strip with no bytes. A huge Width or Height needs a Strip
    // of its own, or that many zeros are allocated here.
    const QByteArray strip = t.Strip.isEmpty() ? QByteArray(int(std::size_t(t.Width) * t.Height * t.Samples * t.Bits / 8), '\0')
                                               : t.Strip;
    // Only exactly 0 / 1 leaves the resolution out, so 0 / 0 or 300 / 0 is written as given.
    const bool resolution = t.ResolutionNumerator != 0 || t.ResolutionDenominator != 1;
    const std::uint16_t entries = resolution ? 13 : 10;
    // With a resolution the directory ends at 8 + 2 + 156 + 4 = 170 and the strip starts at 178,
    // after the 8-byte fraction; without one the strip starts at 134.
    const std::uint32_t rationalAt = 8 + 2 + 12 * entries + 4, stripAt = rationalAt + (resolution ? 8 : 0);
    QByteArray out("II*\0", 4);
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.append(char((v >> (8 * i)) & 0xff));
    };
    put(8, 4);
    put(entries, 2);
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t value) {
        put(tag, 2), put(type, 2), put(1, 4), put(value, type == 3 ? 2 : 4);
        if (type == 3) put(0, 2);
    };
    entry(TIFFTAG_IMAGEWIDTH, 4, t.Width);
    entry(TIFFTAG_IMAGELENGTH, 4, t.Height);
    entry(TIFFTAG_BITSPERSAMPLE, 3, t.Bits);
    entry(TIFFTAG_COMPRESSION, 3, t.Compression);
    entry(TIFFTAG_PHOTOMETRIC, 3, PHOTOMETRIC_MINISBLACK);
    entry(TIFFTAG_STRIPOFFSETS, 4, stripAt);
    entry(TIFFTAG_SAMPLESPERPIXEL, 3, t.Samples);
    entry(TIFFTAG_ROWSPERSTRIP, 4, t.Height);
    // This is the strip's real length, whatever the sizes above claim.
    entry(TIFFTAG_STRIPBYTECOUNTS, 4, std::uint32_t(strip.size()));
    if (resolution) {
        // Type 10 is the signed fraction and type 5 the unsigned. The stored bytes are the same,
        // so a numerator of 0xFFFFFFFF reads as -1 when signed.
        const std::uint16_t rational = t.SignedResolution ? 10 : 5;
        // A fraction does not fit in the value field, so both entries give its offset and share
        // the one copy.
        entry(TIFFTAG_XRESOLUTION, rational, rationalAt);
        entry(TIFFTAG_YRESOLUTION, rational, rationalAt);
    }
    entry(TIFFTAG_PLANARCONFIG, 3, PLANARCONFIG_CONTIG);
    if (resolution) entry(TIFFTAG_RESOLUTIONUNIT, 3, t.Unit);
    put(0, 4);
    // This must come straight after the directory, where `rationalAt` points, and before the
    // strip.
    if (resolution) put(t.ResolutionNumerator, 4), put(t.ResolutionDenominator, 4);
    return out + strip;
}

} // namespace kestrava::test
