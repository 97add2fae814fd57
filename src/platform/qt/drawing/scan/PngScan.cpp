/*
 * Decodes a PNG into a ScanPyramid, keeping the smallest pixel form that holds the image. Decode
 * reads the header, lets Choose pick the library's transformations and the matching Layout, then
 * passes each decoded row through Convert to the pyramid. Library errors and short reads are noted
 * in Reading and jump back into Decode. ReadPngScan owns everything that must survive such a jump,
 * and afterwards picks the reason from what Decode, Reading and the pyramid recorded.
 */
#include "platform/qt/drawing/scan/PngScan.h"

#include <QFile>

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace kestrava {

using scan_halving::Depth;

namespace {

// Ancillary chunks (text, colour profiles) the library may hold, each at most this big.
constexpr png_alloc_size_t ChunkBytes = 8 * 1000 * 1000;

// Given to the library as its error pointer, through which both OnError and ReadData reach it.
struct Reading {
    std::FILE* File = nullptr;
    char Message[256] = "";
    bool CutShort = false;
    bool Unreadable = false; // the system could not read the file
    int Error = 0;
};

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    // Copied, as the library's text need not outlive the jump; the first message wins.
    if (!reading->Message[0]) std::snprintf(reading->Message, sizeof reading->Message, "%s", message);
    // Lands in Decode's setjmp, which returns false. The library does not allow this handler to
    // return.
    png_longjmp(png, 1);
}

// Unknown chunks, a damaged ancillary chunk and the like: the image may still be read.
void OnWarning(png_structp, png_const_charp) {}

void ReadData(png_structp png, png_bytep data, std::size_t length) {
    auto* reading = static_cast<Reading*>(png_get_error_ptr(png));
    if (std::fread(data, 1, length, reading->File) == length) return;
    if (std::ferror(reading->File)) {
        reading->Unreadable = true;
        // Saved at once, since later calls may change errno before the reason is worded.
        reading->Error = errno;
    } else {
        reading->CutShort = true;
    }
    // Does not return, so the flags above have to be set first.
    png_error(png, "the file ends early");
}

// How the library's rows (after its transformations) become rows of the full resolution.
enum class Layout { Mono, Grey, PaletteGrey, GreyAlpha, Rgb, Rgba };

// Filled in by Decode and Choose, then read by Convert for every row. Form and the transformations
// asked of the library must agree, or Convert would step through the row wrongly.
struct Image {
    png_uint_32 Width = 0, Height = 0;
    Layout Form = Layout::Rgb;
    Depth Pixels = Depth::Colour;
    QList<QRgb> MonoColours;
    std::uint8_t Greys[256] = {}; // a palette of greys; black past its last entry
    bool Interlaced = false;
    std::size_t RowBytes = 0; // of the library's rows
};

// Over white paper, as a drawing is shown: the colour premultiplied by its alpha, then white's share.
inline int OverWhite(int c, int a) {
    // Divides by 255 with rounding, using only shifts. For c = 100 and a = 128, t is 12928, the
    // share of the colour is 50, and white adds 127, giving 177. With a = 255 the colour comes
    // back unchanged, with a = 0 the result is 255.
    const int t = c * a + 128;
    return ((t + (t >> 8)) >> 8) + (255 - a);
}

void Convert(const Image& image, const std::uint8_t* in, std::uint8_t* out) {
    const png_uint_32 w = image.Width;
    switch (image.Form) {
    case Layout::Mono: std::memcpy(out, in, scan_halving::RowBytes(Depth::Mono, int(w))); break;
    case Layout::Grey: std::memcpy(out, in, w); break;
    case Layout::PaletteGrey:
        // Packing has given each pixel a byte of its own, and a byte cannot pass the table's 256
        // entries.
        for (png_uint_32 x = 0; x < w; ++x) out[x] = image.Greys[in[x]];
        break;
    case Layout::GreyAlpha:
        for (png_uint_32 x = 0; x < w; ++x) out[x] = static_cast<std::uint8_t>(OverWhite(in[2 * x], in[2 * x + 1]));
        break;
    case Layout::Rgb:
    case Layout::Rgba: {
        const int step = image.Form == Layout::Rgb ? 3 : 4;
        for (png_uint_32 x = 0; x < w; ++x) {
            const std::uint8_t* p = in + std::size_t(step) * x;
            const int a = step == 4 ? p[3] : 255;
            const QRgb colour = qRgb(OverWhite(p[0], a), OverWhite(p[1], a), OverWhite(p[2], a));
            std::memcpy(out + 4 * std::size_t(x), &colour, 4);
        }
        break;
    }
    }
}

// Chooses the library's transformations for the file's kind of pixels, and the level form they give.
void Choose(png_structp png, png_infop info, Image& image) {
    // Runs after png_read_info, which supplies these values, and before png_read_update_info,
    // which puts the transformations chosen here into effect.
    const int bits = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_colorp palette = nullptr;
    int entries = 0;
    bool greyPalette = false;
    // A palette with transparency goes to the last branch even if its colours are greys, because
    // its alpha has to be laid on white.
    if (type == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &entries) && !transparent) {
        greyPalette = true;
        for (int i = 0; i < entries; ++i) {
            // One coloured entry is enough to make the palette a colour one, whether or not a
            // pixel uses it.
            greyPalette = greyPalette && palette[i].red == palette[i].green && palette[i].green == palette[i].blue;
            if (i < 256) image.Greys[i] = palette[i].green;
        }
    }
    if (bits == 16) png_set_scale_16(png);
    // A transparent 1-bit file is left to the grey branch, as a single bit has no room for alpha
    // blended with white.
    if (type == PNG_COLOR_TYPE_GRAY && bits == 1 && !transparent) {
        image.Form = Layout::Mono;
        image.Pixels = Depth::Mono;
        // Indexed by the pixel's bit: in a PNG grey file 0 is black and 1 is white.
        image.MonoColours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (greyPalette && bits == 1) {
        image.Form = Layout::Mono;
        image.Pixels = Depth::Mono;
        // A palette may have a single entry; bit 1 then counts as black, as other missing entries
        // do.
        const int one = entries > 1 ? image.Greys[1] : 0;
        image.MonoColours = {qRgb(image.Greys[0], image.Greys[0], image.Greys[0]), qRgb(one, one, one)};
    } else if (greyPalette) {
        // Spreads indices of 2 or 4 bits to one byte each, which the lookup in Convert relies on.
        png_set_packing(png);
        image.Form = Layout::PaletteGrey;
        image.Pixels = Depth::Grey;
    } else if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        // Scales the values to the full range, so a 2-bit 1 (of 0 to 3) becomes 85. Samples of 8
        // bits are left alone.
        png_set_expand_gray_1_2_4_to_8(png);
        if (transparent) png_set_tRNS_to_alpha(png);
        image.Form = transparent || type == PNG_COLOR_TYPE_GRAY_ALPHA ? Layout::GreyAlpha : Layout::Grey;
        image.Pixels = Depth::Grey;
    } else {
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (transparent) png_set_tRNS_to_alpha(png);
        image.Form = transparent || (type & PNG_COLOR_MASK_ALPHA) ? Layout::Rgba : Layout::Rgb;
        image.Pixels = Depth::Colour;
    }
}

// The decoding itself, apart so that nothing with a destructor lives between setjmp and the library's
// jump back to it. False with `reason` set when the file is refused before its rows are read.
bool Decode(png_structp png, png_infop info, const ScanBudget& budget, StreamedScan& scan, Image& image,
            std::unique_ptr<ScanPyramid>& pyramid, std::vector<std::uint8_t>& rows,
            std::vector<png_bytep>& starts, std::vector<std::uint8_t>& row, QString& reason) {
    // Any library error below resumes here. What was already stored in scan, image and pyramid
    // stays for the caller to look at.
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    image.Width = png_get_image_width(png, info);
    image.Height = png_get_image_height(png, info);
    // Checked before the sides are cast to int and before anything is allocated for the rows.
    reason = ScanSizeRefusal(image.Width, image.Height);
    if (!reason.isEmpty()) return false;
    png_uint_32 xDots = 0, yDots = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(png, info, &xDots, &yDots, &unit) && unit == PNG_RESOLUTION_METER)
        scan.FileDpi = ScanDpi(ResolutionToDotsPerMetre(xDots, 1));
    Choose(png, info, image);
    image.Interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (image.Interlaced) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Read after the update, so that it counts the transformed pixels: an Rgba row 1000 pixels
    // wide takes 4000 bytes.
    image.RowBytes = png_get_rowbytes(png, info);
    if (image.Interlaced) {
        // Every pass fills in rows all over the image: the whole of it is decoded before any row is whole.
        if (std::uint64_t(image.RowBytes) * image.Height > std::uint64_t(DecoderMemoryBytes)) {
            reason = QStringLiteral("the image is too big: the PNG file is interlaced, and decoding it needs "
                                    "more than %1 MB of memory")
                         .arg(DecoderMemoryBytes >> 20);
            return false;
        }
    }
    pyramid = std::make_unique<ScanPyramid>(QSize(int(image.Width), int(image.Height)), image.Pixels,
                                            image.MonoColours, budget);
    if (!pyramid->Start(scan.FileDpi)) return false;
    row.resize(scan_halving::RowBytes(image.Pixels, int(image.Width)));
    if (image.Interlaced) {
        rows.resize(image.RowBytes * image.Height);
        starts.resize(image.Height);
        // These point into rows, which must not be resized from here on.
        for (png_uint_32 y = 0; y < image.Height; ++y) starts[y] = rows.data() + image.RowBytes * y;
        // Runs all the interlace passes, so the rows are complete only when it returns.
        png_read_image(png, starts.data());
        for (png_uint_32 y = 0; y < image.Height; ++y) {
            Convert(image, starts[y], row.data());
            if (!pyramid->Add(row.data())) return false;
        }
        return true;
    }
    rows.resize(image.RowBytes);
    for (png_uint_32 y = 0; y < image.Height; ++y) {
        // Each row overwrites the last; Convert and Add must be done with it before the next read.
        png_read_row(png, rows.data(), nullptr);
        Convert(image, rows.data(), row.data());
        if (!pyramid->Add(row.data())) return false;
    }
    // The chunks after the image data are left unread, so damage there does not fail the scan.
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

StreamedScan ReadPngScan(const QString& path, const ScanBudget& budget) {
    StreamedScan scan;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file) {
        scan.Reason = QStringLiteral("the file cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return scan;
    }
    Reading reading;
    reading.File = file.get();
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also covers a failed png_create_read_struct. If only info is missing, png still has to be
    // freed; with a null png the destroy call does nothing.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        scan.Reason = QStringLiteral("there is not enough memory for the image");
        return scan;
    }
    png_set_read_fn(png, &reading, ReadData);
    // The library's own bounds: the sides a scan may have, and what a chunk beside the image may hold.
    png_set_user_limits(png, png_uint_32(MostScanSide), png_uint_32(MostScanSide));
    png_set_chunk_malloc_max(png, ChunkBytes);
    Image image;
    std::unique_ptr<ScanPyramid> pyramid;
    std::vector<std::uint8_t> rows, row;
    std::vector<png_bytep> starts;
    QString reason;
    const bool read = Decode(png, info, budget, scan, image, pyramid, rows, starts, row, reason);
    // Frees the library's state on success and failure alike, before the pyramid finishes its
    // levels.
    png_destroy_read_struct(&png, &info, nullptr);
    if (read && pyramid->Finish(scan.Levels)) return scan;
    scan.Levels = {};
    // The order matters. A short read also leaves a message through png_error, so Unreadable and
    // CutShort are tested before Message, or such a file would be called damaged. The pyramid's
    // reason is asked for last, as a pyramid may exist when the library was what failed.
    if (pyramid && pyramid->Cancelled()) scan.Cancelled = true;
    else if (!reason.isEmpty()) scan.Reason = reason;
    else if (reading.Unreadable)
        scan.Reason = QStringLiteral("the file cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(reading.Error)));
    else if (reading.CutShort) scan.Reason = QStringLiteral("the PNG file is cut short: it ends before the image's last row");
    else if (reading.Message[0])
        scan.Reason = QStringLiteral("the PNG file is damaged (%1)").arg(QString::fromLocal8Bit(reading.Message));
    else if (pyramid) scan.Reason = pyramid->Reason();
    // Callers can rely on a failed scan being either cancelled or carrying a reason.
    if (scan.Reason.isEmpty() && !scan.Cancelled) scan.Reason = QStringLiteral("the PNG file is damaged");
    return scan;
}

} // namespace kestrava
