// Run by the build: draws the pictures every start shows (the window icon at the window system's
// sizes, the main window's logo) and writes their pixels as a C++ source, so that the program shows
// them without drawing them.
//
//   kestrava_artwork_maker OUTPUT.cpp
#include "shell/artwork/ArtworkPaint.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Reads each row as 32-bit words, so the image must have a 32-bit format, as DrawIcon and DrawLogo
// give it. An opaque pixel of the ink (0, 0, 192) is written as 0xff0000c0.
void WriteImage(std::ofstream& out, const std::string& name, const QImage& image) {
    out << "const quint32 " << name << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            char word[16];
            std::snprintf(word, sizeof word, "0x%08x,", static_cast<unsigned>(line[x]));
            // Lines break after eight words and at the start of each row: 22 pixels give 8, 8 and
            // 6.
            out << ((x % 8) == 0 ? "\n    " : " ") << word;
        }
    }
    out << "\n};\n\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Written by kestrava_artwork_maker at build time: premultiplied ARGB words, row by row.\n"
           "#include \"shell/artwork/PrerenderedArtwork.h\"\n\n"
           "namespace kestrava {\nnamespace {\n\n";
    // The table rows are gathered here while the pixel arrays go straight out, because the tables
    // name the arrays and must follow them.
    std::string icons, logos;
    for (int side : kestrava::WindowIconSides) {
        const std::string name = "Icon" + std::to_string(side);
        WriteImage(out, name, kestrava::DrawIcon(side));
        icons += "    {" + std::to_string(side) + ", " + std::to_string(side) + ", 1.0, " + name + "},\n";
    }
    int n = 0;
    for (qreal ratio : kestrava::StripLogoRatios) {
        const QImage logo = kestrava::DrawLogo(kestrava::StripLogoSize, ratio);
        // Logo0 is 74 x 36 pixels for ratio 1, Logo1 is 148 x 72 for ratio 2.
        const std::string name = "Logo" + std::to_string(n++);
        WriteImage(out, name, logo);
        char r[32];
        // 17 significant digits bring a double back exactly.
        std::snprintf(r, sizeof r, "%.17g", static_cast<double>(ratio));
        logos += "    {" + std::to_string(logo.width()) + ", " + std::to_string(logo.height()) + ", " + r + ", " +
                 name + "},\n";
    }
    out << "} // namespace\n\n"
        << "const PrerenderedImage PrerenderedIcons[] = {\n" << icons << "};\n"
        << "const PrerenderedImage PrerenderedLogos[] = {\n" << logos << "};\n\n"
        << "} // namespace kestrava\n";
    // Closing first flushes the last bytes, so the test below catches a failure there as well as a
    // file that could not be opened.
    out.close();
    if (!out) {
        std::fprintf(stderr, "kestrava_artwork_maker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
