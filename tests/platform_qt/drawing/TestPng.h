#pragma once
#include <QFile>
#include <QImage>
#include <QString>

#include <png.h>

#include <cstdio>
#include <vector>

namespace kestrava::test {

// PNG files of every kind a scan comes in, written through libpng itself (Qt writes only some, and
// never interlaced).
struct PngForm {
    int ColourType = PNG_COLOR_TYPE_GRAY;
    int Bits = 8;
    bool Interlaced = false;
    bool Transparent = false;  // a tRNS chunk: black of a grey file, every third entry of a palette
    bool GreyPalette = true;   // a palette's entries: greys, or colours
    png_uint_32 PixelsPerMetre = 0; // a pHYs chunk when not 0
};

// `image` (ARGB32) in the form asked: greys from its grey, palette indices from its grey too, alpha from
// its alpha.
inline bool WritePng(const QString& path, const QImage& image, const PngForm& form) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const png_uint_32 w = png_uint_32(argb.width()), h = png_uint_32(argb.height());
    const int type = form.ColourType, bits = form.Bits;
    const int channels = type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : type == PNG_COLOR_TYPE_RGB ? 3
                         : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const int levels = (1 << bits) - 1;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i <= levels; ++i) {
            const int g = i * 255 / levels;
            palette.push_back(form.GreyPalette ? png_color{png_byte(g), png_byte(g), png_byte(g)}
                                               : png_color{png_byte(g), png_byte(255 - g / 2), png_byte((i * 70) % 256)});
            alphas.push_back(png_byte(i % 3 == 0 ? (i % 2 ? 0 : 128) : 255));
        }
    }
    // One sample: the value of channel `c` of a pixel, at the file's bit depth.
    auto sample = [&](QRgb p, int c) -> unsigned {
        const int grey = qGray(p);
        int v8 = grey;
        if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA)
            v8 = c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p);
        else if (c == 1)
            v8 = qAlpha(p);
        if (type == PNG_COLOR_TYPE_PALETTE) return unsigned((grey * levels + 127) / 255);
        // 16 bits: the low byte varies too, so that rounding to 8 bits shows.
        if (bits == 16) return unsigned(v8 * 257 - (v8 > 0 ? (v8 * 13) % 200 : 0));
        return unsigned(v8 >> (8 - bits));
    };
    const std::size_t rowBytes = (std::size_t(w) * channels * bits + 7) / 8;
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
    for (png_uint_32 y = 0; y < h; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(int(y)));
        png_byte* out = rows[y].data();
        for (png_uint_32 x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const unsigned v = sample(in[x], c);
                const std::size_t at = (std::size_t(x) * channels + c) * bits;
                if (bits == 16) {
                    out[at / 8] = png_byte(v >> 8);
                    out[at / 8 + 1] = png_byte(v & 0xff);
                } else {
                    out[at / 8] |= png_byte(v << (8 - bits - at % 8));
                }
            }
    }
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, bits, type, form.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (form.Transparent) {
        if (type == PNG_COLOR_TYPE_PALETTE) {
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        } else {
            png_color_16 black{};
            png_set_tRNS(png, info, nullptr, 0, &black);
        }
    }
    if (form.PixelsPerMetre)
        png_set_pHYs(png, info, form.PixelsPerMetre, form.PixelsPerMetre, PNG_RESOLUTION_METER);
    std::vector<png_bytep> starts;
    for (auto& row : rows) starts.push_back(row.data());
    png_set_rows(png, info, starts.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

} // namespace kestrava::test
