/*
 * Decides whether a file on disk can serve as a drawing, and opens it as one. Examine comes first
 * and its Probe feeds the rest: for a PDF, OpenPage and PagePreview work on the document the probe
 * holds, while an image goes through ReadScan for its pixels and then OpenScan, which needs a
 * resolution to give them a paper size. Failures come back as a Reason text, a null image or an
 * empty string.
 */
#include "platform/qt/DrawingFile.h"

#include "platform/qt/PdfDrawing.h"
#include "platform/qt/ScanDrawing.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPdfDocument>

#include <cmath>

namespace kestrava::drawing_file {

namespace {

// The reasons, side by side.
QString PdfReason(QPdfDocument::Error error) {
    switch (error) {
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme:
        return QStringLiteral("the PDF file is protected by a password or encrypted");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("the PDF file is damaged");
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("the file does not exist");
    default: return QStringLiteral("the PDF file could not be read");
    }
}

// Formats not listed count as four bytes, and so does an image whose format the reader can't tell
// in advance.
int BytesPerPixel(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 0; // counted in bits below
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8: return 1;
    default: return 4;
    }
}

// Widening the width first keeps the product in 64 bits. For 8000 x 6000 pixels a one-bit image
// counts 6,000,000 bytes, a grey one 48,000,000 and a colour one 192,000,000.
qint64 DecodedBytes(QSize size, QImage::Format format) {
    const qint64 pixels = qint64(size.width()) * size.height();
    const int perPixel = BytesPerPixel(format);
    return perPixel == 0 ? pixels / 8 : pixels * perPixel;
}

// An inch is 0.0254 m, so 11811 dots per metre come to 299.9994 dots per inch.
double DpiOf(int dotsPerMetre) { return dotsPerMetre * 0.0254; }

} // namespace

// Ok is set only at the end of the two successful paths. Pdf is set before loading, so it stays
// true for a PDF that then fails.
Probe Examine(const QString& path) {
    Probe probe;
    const QFileInfo info(path);
    if (!info.exists()) {
        probe.Reason = QStringLiteral("the file does not exist");
        return probe;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        probe.Reason = QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
        return probe;
    }
    if (file.size() == 0) {
        probe.Reason = QStringLiteral("the file is empty");
        return probe;
    }
    // The PDF marker may follow other bytes, so it is looked for anywhere in the first 1024,
    // whatever the file's name.
    const QByteArray head = file.read(1024);
    file.close();

    if (head.contains("%PDF-")) {
        probe.Pdf = true;
        auto document = std::make_shared<QPdfDocument>();
        const QPdfDocument::Error error = document->load(path);
        if (error != QPdfDocument::Error::None) {
            probe.Reason = PdfReason(error);
            return probe;
        }
        probe.PageCount = document->pageCount();
        if (probe.PageCount < 1) {
            probe.Reason = QStringLiteral("the PDF file has no pages");
            return probe;
        }
        // The loaded document is shared with the page sources, so opening a page or a preview
        // doesn't load the file again.
        probe.Document = std::move(document);
        probe.Ok = true;
        return probe;
    }

    QImageReader reader(path);
    // Qt takes this limit in megabytes, hence the division.
    reader.setAllocationLimit(static_cast<int>(ReadLimitBytes / (1024 * 1024)));
    static const QList<QByteArray> known{"png", "jpeg", "jpg", "tiff", "tif", "bmp"};
    const QByteArray format = reader.format();
    if (format.isEmpty() || !known.contains(format.toLower())) {
        probe.Reason = QStringLiteral("the file is not a PDF file or a PNG, JPEG, TIFF or BMP image");
        return probe;
    }
    // No pixels are decoded here: the size comes from the reader, so an image over the limit is
    // refused before memory is spent on it.
    probe.Pixels = reader.size();
    if (!probe.Pixels.isValid() || probe.Pixels.isEmpty()) {
        probe.Reason = QStringLiteral("the image is damaged (%1)").arg(reader.errorString());
        return probe;
    }
    if (DecodedBytes(probe.Pixels, reader.imageFormat()) > ReadLimitBytes) {
        probe.Reason = QStringLiteral("the image is too big: %1 x %2 pixels need more than %3 MB of memory")
                           .arg(probe.Pixels.width())
                           .arg(probe.Pixels.height())
                           .arg(ReadLimitBytes / (1024 * 1024));
        return probe;
    }
    probe.Ok = true;
    return probe;
}

// Pages count from 0 here and from 1 in the messages. A probe without a document, such as an
// image's, fails the same test as a page out of range.
Opened OpenPage(const Probe& probe, int page) {
    Opened opened;
    if (!probe.Document || page < 0 || page >= probe.PageCount) {
        opened.Reason = QStringLiteral("page %1 is not in the file, which has %2 page(s)").arg(page + 1).arg(probe.PageCount);
        return opened;
    }
    auto source = std::make_shared<PdfDrawing>(probe.Document, page);
    // Written as a negated "greater than" so that a NaN size is refused along with zero and
    // negative ones.
    if (!(source->WidthMm() > 0) || !(source->HeightMm() > 0)) {
        opened.Reason = QStringLiteral("page %1 has no size").arg(page + 1);
        return opened;
    }
    opened.Source = std::move(source);
    return opened;
}

Scan ReadScan(const QString& path, const Probe& probe) {
    Scan scan;
    // The file's own size is kept apart from the image's, which may shrink below; OpenScan needs
    // both.
    scan.FilePixels = probe.Pixels;
    QImageReader reader(path);
    reader.setAllocationLimit(static_cast<int>(ReadLimitBytes / (1024 * 1024)));
    const qint64 full = DecodedBytes(probe.Pixels, reader.imageFormat());
    // JPEG can be reduced while it is decoded, but only by halves (any other size is decoded whole
    // and scaled after); other formats are decoded whole and then halved.
    if (full > KeptBytes && reader.format() == "jpeg") {
        // Each halving quarters the bytes, hence two bits of shift a step. If the full image is 10
        // times KeptBytes, one halving leaves 2.5 times and two leave 0.625, so 12000 x 8000
        // pixels are read as 3000 x 2000.
        int halves = 0;
        while ((full >> (2 * halves)) > KeptBytes) ++halves;
        reader.setScaledSize(QSize(std::max(1, probe.Pixels.width() >> halves),
                                   std::max(1, probe.Pixels.height() >> halves)));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        scan.Reason = QStringLiteral("the image could not be read (%1)").arg(reader.errorString());
        return scan;
    }
    // Qt gives every new image a default resolution, so a value equal to that default isn't taken
    // as the file's own.
    const QImage plain(1, 1, QImage::Format_RGB32); // what an image without a resolution says
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterX() != plain.dotsPerMeterX())
        scan.FileDpi = DpiOf(image.dotsPerMeterX());
    // The size is measured after normalising, on the image that will be kept.
    image = ScanDrawing::Normalised(std::move(image));
    while (image.sizeInBytes() > KeptBytes) image = ScanDrawing::Halved(image);
    scan.Image = std::move(image);
    return scan;
}

// The resolution given is that of the file's own pixels, not of the reduced image.
Opened OpenScan(Scan scan, double dpi) {
    Opened opened;
    // The negated range also turns away NaN.
    if (!(dpi >= LowestDpi && dpi <= HighestDpi)) {
        opened.Reason = QStringLiteral("%1 dots per inch is not a scan's resolution (%2 to %3)")
                            .arg(dpi)
                            .arg(LowestDpi)
                            .arg(HighestDpi);
        return opened;
    }
    if (scan.Image.isNull() || scan.FilePixels.isEmpty()) {
        opened.Reason = scan.Reason.isEmpty() ? QStringLiteral("the image could not be read") : scan.Reason;
        return opened;
    }
    // The sheet keeps its paper size: fewer pixels held mean fewer dots per inch.
    const double held = dpi * double(scan.Image.width()) / double(scan.FilePixels.width());
    // With 600 dots per inch, a file 12000 pixels wide and 3000 held, the source gets 150: the
    // sheet stays 20 inches wide. Dpi still reports 600.
    opened.Source = std::make_shared<ScanDrawing>(std::move(scan.Image), held);
    opened.Dpi = dpi;
    return opened;
}

// The longer edge decides the scale: side 594 on a page of 297 x 210 mm gives 2 per millimetre. A
// page that can't be shown gives a null image.
QImage PagePreview(const Probe& probe, int page, int side) {
    if (!probe.Document || page < 0 || page >= probe.PageCount) return {};
    const PdfDrawing drawing(probe.Document, page);
    const double longer = std::max(drawing.WidthMm(), drawing.HeightMm());
    if (!(longer > 0)) return {};
    return drawing.RenderWhole(side / longer);
}

// Gives 64 lowercase hex digits, even for an empty file; an empty string means that the file
// couldn't be opened or read.
QString Sha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace kestrava::drawing_file
