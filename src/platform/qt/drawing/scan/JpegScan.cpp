/*
 * Streams a JPEG through the library's decoder into a ScanPyramid and turns each kind of failure
 * into a reason the user can read. ReadJpegScan owns the file, the buffers and the pyramid and
 * lends them to Decode, so they outlive an error jump out of the library. The library's handlers
 * leave their findings in Errors, which ReadJpegScan consults once Decode has returned to tell cut
 * short, too big and damaged apart.
 */
#include "platform/qt/drawing/scan/JpegScan.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// The library's header needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace kestrava {

using scan_halving::Depth;

namespace {

// Manager must stay the first member: the library hands the handlers only a pointer to it, which
// they cast back to Errors.
struct Errors {
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX] = "";
    int Fatal = 0; // the library's code of the error that stopped it
    bool CutShort = false;
    bool Damaged = false;
};

[[noreturn]] void OnFatal(j_common_ptr info) {
    auto* errors = reinterpret_cast<Errors*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    errors->Fatal = info->err->msg_code;
    // Lands in Decode's setjmp, which then returns false. The library does not allow error_exit to
    // return.
    std::longjmp(errors->Jump, 1);
}

// Warnings: the data ending early or lost data make the image wrong; the rest (extra bytes between
// markers and the like) leave it whole.
void OnMessage(j_common_ptr info, int level) {
    // Negative levels are warnings; zero and above are trace messages.
    if (level >= 0) return;
    auto* errors = reinterpret_cast<Errors*>(info->err);
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF) {
        errors->CutShort = true;
    } else if (code == JWRN_HUFF_BAD_CODE || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC ||
               code == JWRN_NOT_SEQUENTIAL) {
        // Keeps the first message, the one nearest to where the damage began.
        if (!errors->Damaged) (*info->err->format_message)(info, errors->Message);
        errors->Damaged = true;
    }
    ++info->err->num_warnings;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The resolution as dots per metre, the way an image read by Qt records it.
int DotsPerMetre(const jpeg_decompress_struct& info) {
    // Unit 1 is dots per inch: 300 gives 100 * 300 / 2.54 = 11811.02, cut to 11811. Unit 2 is dots
    // per centimetre. Otherwise the density is only an aspect ratio, and 0 reports no resolution.
    if (info.density_unit == 1) return int(100. * info.X_density / 2.54);
    if (info.density_unit == 2) return int(100. * info.X_density);
    return 0;
}

QString Damaged(const char* message) {
    return QStringLiteral("the JPEG file is damaged (%1)").arg(QString::fromLocal8Bit(message));
}

const QString CutShort = QStringLiteral("the JPEG file is cut short: it ends before the image's last row");

// The decoding itself, apart so that nothing with a destructor lives between setjmp and the
// library's jump back to it.
bool Decode(jpeg_decompress_struct& info, Errors& errors, std::FILE* file, const ScanBudget& budget, StreamedScan& scan,
            std::unique_ptr<ScanPyramid>& pyramid, std::vector<std::uint8_t>& line, std::vector<std::uint8_t>& row) {
    // Set before the first library call, as even jpeg_create_decompress can end in OnFatal.
    if (setjmp(errors.Jump)) return false;
    jpeg_create_decompress(&info);
    // A progressive file is decoded whole by the library, within the decoders' bound.
    info.mem->max_memory_to_use = long(DecoderMemoryBytes);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // Four bytes in the memory order of a QRgb, so colour rows go to the pyramid unconverted. The
    // library does not turn CMYK into RGB, so the loop below does that.
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRA;
#else
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif
    scan.FileDpi = ScanDpi(DotsPerMetre(info));
    jpeg_start_decompress(&info);
    const Depth depth = grey ? Depth::Grey : Depth::Colour;
    pyramid = std::make_unique<ScanPyramid>(QSize(int(info.output_width), int(info.output_height)), depth,
                                            QList<QRgb>(), budget);
    if (!pyramid->Start(scan.FileDpi)) return false;
    // The output sizes are known only after jpeg_start_decompress.
    line.resize(std::size_t(info.output_width) * info.output_components);
    row.resize(scan_halving::RowBytes(depth, int(info.output_width)));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {line.data()};
        // After a warning the library fills in what is missing and carries on, so the flags are
        // checked before the row reaches the pyramid.
        if (jpeg_read_scanlines(&info, rows, 1) != 1 || errors.CutShort || errors.Damaged) return false;
        const std::uint8_t* pixels = line.data();
        if (cmyk) {
            // Stored inverted, as the common writers do: the ink's complement times the key's.
            for (JDIMENSION x = 0; x < info.output_width; ++x) {
                const std::uint8_t* p = line.data() + 4 * std::size_t(x);
                const int k = p[3];
                // With k = 128 and p[0] = 200 red is 25600 / 255 = 100; k = 0 gives black, k = 255
                // leaves the colour as it is.
                const QRgb colour = qRgb(k * p[0] / 255, k * p[1] / 255, k * p[2] / 255);
                std::memcpy(row.data() + 4 * std::size_t(x), &colour, 4);
            }
            pixels = row.data();
        }
        if (!pyramid->Add(pixels)) return false;
    }
    // Every row has been added by now, so a warning raised here no longer fails the scan.
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

StreamedScan ReadJpegScan(const QString& path, const ScanBudget& budget) {
    StreamedScan scan;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file) {
        scan.Reason = QStringLiteral("the file cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return scan;
    }
    // Zeroed, so that jpeg_destroy_decompress finds nothing to free if creation fails early.
    jpeg_decompress_struct info{};
    Errors errors;
    info.err = jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = OnFatal;
    errors.Manager.emit_message = OnMessage;
    std::unique_ptr<ScanPyramid> pyramid;
    std::vector<std::uint8_t> line, row;
    const bool read = Decode(info, errors, file.get(), budget, scan, pyramid, line, row);
    const bool done = read && pyramid->Finish(scan.Levels);
    jpeg_destroy_decompress(&info);
    if (done) return scan;
    scan.Levels = {};
    // The pyramid's own reason comes last, because a pyramid can exist when it was the library
    // that failed.
    if (pyramid && pyramid->Cancelled()) scan.Cancelled = true;
    else if (errors.CutShort) scan.Reason = CutShort;
    else if (errors.Fatal == JERR_NO_BACKING_STORE || errors.Fatal == JERR_OUT_OF_MEMORY)
        scan.Reason = QStringLiteral("the image is too big: the JPEG file is stored progressively, and decoding it "
                                     "needs more than %1 MB of memory")
                          .arg(DecoderMemoryBytes >> 20);
    else if (errors.Damaged || (!read && errors.Message[0])) scan.Reason = Damaged(errors.Message);
    else if (pyramid) scan.Reason = pyramid->Reason();
    // A failure that is not a cancellation must leave here with a reason.
    if (scan.Reason.isEmpty() && !scan.Cancelled) scan.Reason = QStringLiteral("the JPEG file is damaged");
    return scan;
}

} // namespace kestrava
