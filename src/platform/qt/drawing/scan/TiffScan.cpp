#include "platform/qt/drawing/scan/TiffScan.h"

#include <QFile>
#include <QFileInfo>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kestrava {

using scan_halving::Depth;

namespace {

struct Messages {
    QString Error;
};

int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* messages = static_cast<Messages*>(user);
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    if (messages->Error.isEmpty())
        messages->Error = module && *module ? QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(module), QString::fromLocal8Bit(text))
                                            : QString::fromLocal8Bit(text);
    return 1;
}

// Unknown tags and the like: the image may still be read.
int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Closer {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// How the file's rows become rows of the full resolution.
enum class Layout { Mono, Grey, InvertedGrey, Palette, Rgb, ByRgba };

struct Image {
    TIFF* Tiff = nullptr;
    std::uint32_t Width = 0, Height = 0;
    std::uint16_t Bits = 1, Samples = 1, Photometric = 0, Planar = PLANARCONFIG_CONTIG;
    Layout Form = Layout::ByRgba;
    Depth Pixels = Depth::Colour;
    QList<QRgb> MonoColours;
    std::vector<QRgb> Palette;   // a palette's colours
    std::vector<std::uint8_t> PaletteGrey; // or its greys, when every one is a grey
};

QString Damaged(const Messages& messages) {
    return messages.Error.isEmpty() ? QStringLiteral("the TIFF file is damaged")
                                    : QStringLiteral("the TIFF file is damaged (%1)").arg(messages.Error);
}

// The resolution as dots per metre, the way an image read by Qt records it.
int DotsPerMetre(TIFF* tiff) {
    std::uint16_t unit = RESUNIT_INCH;
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    float x = 0, y = 0;
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) || !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y)) return 0;
    switch (unit) {
    case RESUNIT_CENTIMETER: return ResolutionToDotsPerMetre(x, 100);
    case RESUNIT_INCH: return ResolutionToDotsPerMetre(x, 100 / 2.54);
    default: return 0;
    }
}

// The end of the image data the file says it holds, past its last byte when it was cut short.
bool DataFits(TIFF* tiff, qint64 fileBytes, qint64& end) {
    const std::uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    end = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        end = std::max<qint64>(end, qint64(TIFFGetStrileOffset(tiff, i)) + qint64(TIFFGetStrileByteCount(tiff, i)));
    return end <= fileBytes;
}

void Classify(Image& image) {
    const bool contig = image.Planar == PLANARCONFIG_CONTIG || image.Samples == 1;
    const bool grey = image.Photometric == PHOTOMETRIC_MINISBLACK || image.Photometric == PHOTOMETRIC_MINISWHITE;
    if (image.Samples == 1 && image.Bits == 1 && grey) {
        image.Form = Layout::Mono;
        image.Pixels = Depth::Mono;
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        image.MonoColours = image.Photometric == PHOTOMETRIC_MINISWHITE ? QList<QRgb>{white, black}
                                                                         : QList<QRgb>{black, white};
        return;
    }
    if (image.Samples == 1 && image.Bits == 8 && grey) {
        image.Form = image.Photometric == PHOTOMETRIC_MINISWHITE ? Layout::InvertedGrey : Layout::Grey;
        image.Pixels = Depth::Grey;
        return;
    }
    std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (image.Samples == 1 && image.Photometric == PHOTOMETRIC_PALETTE &&
        (image.Bits == 1 || image.Bits == 2 || image.Bits == 4 || image.Bits == 8) &&
        TIFFGetField(image.Tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) {
        image.Form = Layout::Palette;
        const int entries = 1 << image.Bits;
        bool greys = true;
        for (int i = 0; i < entries; ++i) {
            const QRgb colour = qRgb(red[i] / 257, green[i] / 257, blue[i] / 257);
            image.Palette.push_back(colour);
            image.PaletteGrey.push_back(static_cast<std::uint8_t>(qGray(colour)));
            greys = greys && qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour);
        }
        image.Pixels = greys ? Depth::Grey : Depth::Colour;
        return;
    }
    if (image.Samples == 3 && image.Bits == 8 && image.Photometric == PHOTOMETRIC_RGB && contig) {
        image.Form = Layout::Rgb;
        image.Pixels = Depth::Colour;
        return;
    }
    image.Form = Layout::ByRgba;
    image.Pixels = grey ? Depth::Grey : Depth::Colour;
}

// One row as the file holds it (contiguous samples) into a packed row of the full resolution.
void Convert(const Image& image, const std::uint8_t* in, std::uint8_t* out) {
    const std::uint32_t w = image.Width;
    switch (image.Form) {
    case Layout::Mono: std::memcpy(out, in, scan_halving::RowBytes(Depth::Mono, int(w))); break;
    case Layout::Grey: std::memcpy(out, in, w); break;
    case Layout::InvertedGrey:
        for (std::uint32_t x = 0; x < w; ++x) out[x] = static_cast<std::uint8_t>(255 - in[x]);
        break;
    case Layout::Palette: {
        const int bits = image.Bits, mask = (1 << bits) - 1;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t bit = x * bits;
            const int index = (in[bit >> 3] >> (8 - bits - (bit & 7))) & mask;
            if (image.Pixels == Depth::Grey) {
                out[x] = image.PaletteGrey[index];
            } else {
                const QRgb colour = image.Palette[index];
                std::memcpy(out + 4 * std::size_t(x), &colour, 4);
            }
        }
        break;
    }
    case Layout::Rgb:
        for (std::uint32_t x = 0; x < w; ++x) {
            const QRgb colour = qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
            std::memcpy(out + 4 * std::size_t(x), &colour, 4);
        }
        break;
    case Layout::ByRgba: break;
    }
}

// Rows of RGBA words (the library's packing) on white, to grey or colour.
void ConvertRgba(const Image& image, const std::uint32_t* in, std::uint8_t* out) {
    for (std::uint32_t x = 0; x < image.Width; ++x) {
        const std::uint32_t p = in[x];
        const int a = int(TIFFGetA(p));
        // Premultiplied by the library where it has alpha: over white adds white's share.
        auto over = [a](int c) { return std::min(255, c + (255 - a)); };
        const int r = over(int(TIFFGetR(p))), g = over(int(TIFFGetG(p))), b = over(int(TIFFGetB(p)));
        if (image.Pixels == Depth::Grey) {
            out[x] = static_cast<std::uint8_t>(g);
        } else {
            const QRgb colour = qRgb(r, g, b);
            std::memcpy(out + 4 * std::size_t(x), &colour, 4);
        }
    }
}

// The most bytes the reading holds at once for the file's own rows (a strip or tile the library reads
// whole, a row or a band of tiles), counted from the file's real samples and bits a pixel: a file of a
// few bytes may claim thousands of samples a pixel.
std::uint64_t DecodingBytes(const Image& image) {
    TIFF* tiff = image.Tiff;
    const std::uint64_t line = TIFFScanlineSize64(tiff);
    if (TIFFIsTiled(tiff)) {
        std::uint32_t tileH = 0;
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileH);
        return TIFFTileSize64(tiff) + (image.Form == Layout::ByRgba ? 0 : line * tileH);
    }
    return image.Form == Layout::ByRgba ? TIFFStripSize64(tiff) : line;
}

QString TooBigToDecode(const Image& image) {
    return QStringLiteral("the image is too big: the TIFF file holds %1 sample(s) of %2 bits a pixel %3, and "
                          "decoding it needs more than %4 MB of memory at a time")
        .arg(image.Samples)
        .arg(image.Bits)
        .arg(TIFFIsTiled(image.Tiff) ? QStringLiteral("in tiles") : QStringLiteral("in strips"))
        .arg(DecoderMemoryBytes >> 20);
}

bool ReadRows(const Image& image, ScanPyramid& pyramid, Messages& messages, QString& reason) {
    std::vector<std::uint8_t> row(scan_halving::RowBytes(image.Pixels, int(image.Width)));
    auto give = [&](const std::uint8_t* in) {
        Convert(image, in, row.data());
        return pyramid.Add(row.data());
    };
    if (!TIFFIsTiled(image.Tiff)) {
        std::vector<std::uint8_t> line(TIFFScanlineSize64(image.Tiff));
        for (std::uint32_t y = 0; y < image.Height; ++y) {
            if (TIFFReadScanline(image.Tiff, line.data(), y, 0) < 0) {
                reason = Damaged(messages);
                return false;
            }
            if (!give(line.data())) return false;
        }
        return true;
    }
    // A band of tiles at a time, each tile's rows put side by side.
    std::uint32_t tileW = 0, tileH = 0;
    TIFFGetField(image.Tiff, TIFFTAG_TILEWIDTH, &tileW);
    TIFFGetField(image.Tiff, TIFFTAG_TILELENGTH, &tileH);
    const std::int64_t tileRow = TIFFTileRowSize64(image.Tiff), lineBytes = TIFFScanlineSize64(image.Tiff);
    if (tileW == 0 || tileH == 0 || tileRow <= 0 || lineBytes <= 0) {
        reason = Damaged(messages);
        return false;
    }
    std::vector<std::uint8_t> tile(TIFFTileSize64(image.Tiff)), band(std::size_t(lineBytes) * tileH);
    for (std::uint32_t top = 0; top < image.Height; top += tileH) {
        for (std::uint32_t left = 0, column = 0; left < image.Width; left += tileW, ++column) {
            if (TIFFReadTile(image.Tiff, tile.data(), left, top, 0, 0) < 0) {
                reason = Damaged(messages);
                return false;
            }
            const std::int64_t at = column * tileRow, bytes = std::min(tileRow, lineBytes - at);
            for (std::uint32_t r = 0; r < tileH; ++r)
                std::memcpy(band.data() + r * lineBytes + at, tile.data() + r * tileRow, bytes);
        }
        for (std::uint32_t r = 0; r < tileH && top + r < image.Height; ++r)
            if (!give(band.data() + r * lineBytes)) return false;
    }
    return true;
}

// Any other kind of TIFF: the library's RGBA conversion, a band of strips or tiles at a time.
bool ReadRowsByRgba(const Image& image, ScanPyramid& pyramid, Messages& messages, QString& reason) {
    char why[1024] = "";
    TIFFRGBAImage rgba;
    if (!TIFFRGBAImageOK(image.Tiff, why) || !TIFFRGBAImageBegin(&rgba, image.Tiff, 0, why)) {
        reason = QStringLiteral("the TIFF file holds a kind of image that cannot be shown (%1)").arg(QString::fromLocal8Bit(why));
        return false;
    }
    std::unique_ptr<TIFFRGBAImage, void (*)(TIFFRGBAImage*)> end(&rgba, TIFFRGBAImageEnd);
    rgba.req_orientation = ORIENTATION_TOPLEFT;
    // A band is a strip (or a row of tiles) where memory allows: the conversion decodes a strip again for
    // every band that cuts it, so a file of one tall strip read 64 rows at a time was decoded hundreds
    // of times over (a 2.7 KB file took a minute).
    std::uint32_t band = 0;
    if (TIFFIsTiled(image.Tiff)) TIFFGetField(image.Tiff, TIFFTAG_TILELENGTH, &band);
    else TIFFGetFieldDefaulted(image.Tiff, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::min(band, image.Height);
    if (band == 0) band = 64;
    band = std::clamp<std::uint32_t>(band, 1, std::max<std::uint32_t>(1, (64u << 20) / (4 * image.Width)));
    std::vector<std::uint32_t> words(std::size_t(image.Width) * band);
    std::vector<std::uint8_t> row(scan_halving::RowBytes(image.Pixels, int(image.Width)));
    for (std::uint32_t top = 0; top < image.Height; top += band) {
        const std::uint32_t rows = std::min(band, image.Height - top);
        rgba.row_offset = int(top);
        rgba.col_offset = 0;
        if (!TIFFRGBAImageGet(&rgba, words.data(), image.Width, rows)) {
            reason = Damaged(messages);
            return false;
        }
        for (std::uint32_t r = 0; r < rows; ++r) {
            ConvertRgba(image, words.data() + std::size_t(r) * image.Width, row.data());
            if (!pyramid.Add(row.data())) return false;
        }
    }
    return true;
}

} // namespace

StreamedScan ReadTiffScan(const QString& path, const ScanBudget& budget) {
    StreamedScan scan;
    Messages messages;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, nullptr);
    // The library's own buffers stay within the decoder's bound, whatever sizes the file claims.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, DecoderMemoryBytes);
    // "m": read, not mapped, so that the file's pages are not counted as the program's memory.
    std::unique_ptr<TIFF, Closer> tiff(TIFFOpenExt(QFile::encodeName(path).constData(), "rm", options));
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        scan.Reason = Damaged(messages);
        return scan;
    }
    Image image;
    image.Tiff = tiff.get();
    if (!TIFFGetField(image.Tiff, TIFFTAG_IMAGEWIDTH, &image.Width) ||
        !TIFFGetField(image.Tiff, TIFFTAG_IMAGELENGTH, &image.Height) || image.Width == 0 || image.Height == 0 ||
        image.Width > 0x7fffffffu / 4 || image.Height > 0x7fffffffu) {
        scan.Reason = QStringLiteral("the TIFF file has no image size");
        return scan;
    }
    scan.Reason = ScanSizeRefusal(image.Width, image.Height);
    if (!scan.Reason.isEmpty()) return scan;
    TIFFGetFieldDefaulted(image.Tiff, TIFFTAG_BITSPERSAMPLE, &image.Bits);
    TIFFGetFieldDefaulted(image.Tiff, TIFFTAG_SAMPLESPERPIXEL, &image.Samples);
    TIFFGetFieldDefaulted(image.Tiff, TIFFTAG_PLANARCONFIG, &image.Planar);
    if (!TIFFGetField(image.Tiff, TIFFTAG_PHOTOMETRIC, &image.Photometric))
        image.Photometric = image.Samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISWHITE;
    qint64 end = 0;
    const qint64 fileBytes = QFileInfo(path).size();
    if (!DataFits(image.Tiff, fileBytes, end)) {
        scan.Reason = QStringLiteral("the TIFF file is cut short: its image data run to byte %1, but the file has %2 bytes")
                          .arg(end)
                          .arg(fileBytes);
        return scan;
    }
    Classify(image);
    scan.FileDpi = ScanDpi(DotsPerMetre(image.Tiff));
    if (DecodingBytes(image) > std::uint64_t(DecoderMemoryBytes)) {
        scan.Reason = TooBigToDecode(image);
        return scan;
    }

    ScanPyramid pyramid(QSize(int(image.Width), int(image.Height)), image.Pixels, image.MonoColours, budget);
    QString reason;
    const bool read = pyramid.Start(scan.FileDpi) &&
                      (image.Form == Layout::ByRgba ? ReadRowsByRgba(image, pyramid, messages, reason)
                                                    : ReadRows(image, pyramid, messages, reason)) &&
                      pyramid.Finish(scan.Levels);
    if (!read) {
        scan.Levels = {};
        scan.Cancelled = pyramid.Cancelled();
        scan.Reason = reason.isEmpty() ? pyramid.Reason() : reason;
    }
    return scan;
}

} // namespace kestrava
