/*
 * Turns a path into something that can be drawn, in two steps: Examine identifies the file and
 * fills a Probe, and the opening calls work from that Probe. A PDF's loaded pages stay in the
 * Probe and are shared with each drawing that OpenPage makes. A scan goes through ReadScan, which
 * gets the pixels, and then OpenScan, which needs a resolution settled by the caller in between.
 * Failures travel as text in the Reason fields, so a caller checks Ok, Levels or Source before
 * going on.
 */
#include "platform/qt/drawing/DrawingFile.h"

#include "platform/qt/files/FileHash.h"

#include "platform/qt/drawing/PdfDrawing.h"
#include "platform/qt/drawing/PdfModule.h"
#include "platform/qt/drawing/ScanDrawing.h"
#include "platform/qt/drawing/ScanModule.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace kestrava::drawing_file {

namespace {

// The reasons, side by side.
QString PdfReason(const PdfOpening& opening) {
    // A missing module is tested first because OpenPdfFile then returns before loading anything,
    // leaving Error at None.
    if (!opening.ModuleMissing.isEmpty())
        return QStringLiteral("the PDF file could not be read (%1)").arg(opening.ModuleMissing);
    switch (opening.Error) {
    case PdfLoadError::Protected:
        return QStringLiteral("the PDF file is protected by a password or encrypted");
    case PdfLoadError::Damaged: return QStringLiteral("the PDF file is damaged");
    case PdfLoadError::Missing: return QStringLiteral("the file does not exist");
    default: return QStringLiteral("the PDF file could not be read");
    }
}

int BytesPerPixel(QImage::Format format) {
    switch (format) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 0; // counted in bits below
    case QImage::Format_Grayscale8:
    case QImage::Format_Indexed8: return 1;
    default: return 4;
    }
}

qint64 DecodedBytes(QSize size, QImage::Format format) {
    // Widening before the multiplication matters: 50000 x 50000 is 2.5 billion, beyond a 32-bit
    // int.
    const qint64 pixels = qint64(size.width()) * size.height();
    const int perPixel = BytesPerPixel(format);
    // 10000 x 10000 pixels count as 12.5 million bytes at one bit each and 400 million at four
    // bytes; row padding is left out.
    return perPixel == 0 ? pixels / 8 : pixels * perPixel;
}

// Formats read row by row, whatever their size.
bool Streamed(const QByteArray& format) { return format == "jpeg" || format == "tiff" || format == "png"; }

StreamedFormat StreamedFormatOf(const QByteArray& format) {
    if (format == "tiff") return StreamedFormat::Tiff;
    if (format == "png") return StreamedFormat::Png;
    return StreamedFormat::Jpeg;
}

QString TooBig(QSize pixels, qint64 limit) {
    return QStringLiteral("the image is too big: %1 x %2 pixels need more than %3 MB of memory")
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(limit / (1024 * 1024));
}

} // namespace

Probe Examine(const QString& path) {
    Probe probe;
    const QFileInfo info(path);
    if (!info.exists()) {
        probe.Reason = QStringLiteral("the file does not exist");
        return probe;
    }
    // Only a regular file is opened: a pipe would hold the program until something writes to it.
    if (!info.isFile()) {
        probe.Reason = QStringLiteral("the file cannot be read (it is not a regular file)");
        return probe;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        probe.Reason = QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
        return probe;
    }
    if (file.size() == 0) {
        probe.Reason = QStringLiteral("the file is empty");
        return probe;
    }
    const QByteArray head = file.read(1024);
    file.close();

    // The marker may stand anywhere in the bytes read, so a PDF with other data before its header
    // is still recognised.
    if (head.contains("%PDF-")) {
        probe.Pdf = true;
        PdfOpening opening = OpenPdfFile(path);
        if (!opening.Pages) {
            probe.Reason = PdfReason(opening);
            return probe;
        }
        probe.PageCount = opening.Pages->PageCount();
        if (probe.PageCount < 1) {
            probe.Reason = QStringLiteral("the PDF file has no pages");
            return probe;
        }
        probe.Document = std::move(opening.Pages);
        probe.Ok = true;
        return probe;
    }

    QImageReader reader(path);
    // The limit is given in megabytes, so ReadLimitBytes becomes 1024; ReadScan sets the same on
    // its own reader.
    reader.setAllocationLimit(static_cast<int>(ReadLimitBytes / (1024 * 1024)));
    static const QList<QByteArray> known{"png", "jpeg", "jpg", "tiff", "tif", "bmp"};
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty() || !known.contains(format)) {
        probe.Reason = QStringLiteral("the file is not a PDF file or a PNG, JPEG, TIFF or BMP image");
        return probe;
    }
    // Asking for the size does not decode the pixels, so the limits below are applied before a
    // large image is allocated.
    probe.Pixels = reader.size();
    if (!probe.Pixels.isValid() || probe.Pixels.isEmpty()) {
        probe.Reason = QStringLiteral("the image is damaged (%1)").arg(reader.errorString());
        return probe;
    }
    // Streamed and StreamedFormatOf compare with the long names alone, so both spellings are
    // folded into one here.
    probe.Format = format == "jpg" ? QByteArray("jpeg") : format == "tif" ? QByteArray("tiff") : format;
    // A scan read row by row takes as much temporary disk as its pixels need, checked when it is read;
    // one read whole must fit in memory.
    if (Streamed(probe.Format)) {
        // An empty answer means that the size is accepted, which leaves Reason empty on the way to
        // Ok.
        probe.Reason = ScanSizeRefusal(probe.Pixels.width(), probe.Pixels.height());
        if (!probe.Reason.isEmpty()) return probe;
    } else if (DecodedBytes(probe.Pixels, reader.imageFormat()) > ReadLimitBytes) {
        probe.Reason = TooBig(probe.Pixels, ReadLimitBytes);
        return probe;
    }
    probe.Ok = true;
    return probe;
}

Opened OpenPage(const Probe& probe, int page) {
    Opened opened;
    // A scan's Probe has no Document and is refused here too, although its PageCount is 1. Pages
    // count from 0 in the code and from 1 in the message.
    if (!probe.Document || page < 0 || page >= probe.PageCount) {
        opened.Reason = QStringLiteral("page %1 is not in the file, which has %2 page(s)").arg(page + 1).arg(probe.PageCount);
        return opened;
    }
    auto source = std::make_shared<PdfDrawing>(probe.Document, page);
    // The negated comparisons also refuse a NaN size.
    if (!(source->WidthMm() > 0) || !(source->HeightMm() > 0)) {
        opened.Reason = QStringLiteral("page %1 has no size").arg(page + 1);
        return opened;
    }
    opened.Source = std::move(source);
    return opened;
}

Scan ReadScan(const QString& path, const Probe& probe, const ScanBudget& budget) {
    Scan scan;
    scan.FilePixels = probe.Pixels;
    if (Streamed(probe.Format)) {
        StreamedScan read = ReadStreamedScan(StreamedFormatOf(probe.Format), path, budget);
        scan.Levels = std::move(read.Levels);
        scan.Reason = std::move(read.Reason);
        scan.Cancelled = read.Cancelled;
        scan.FileDpi = read.FileDpi;
        // The size actually read replaces the Probe's; when nothing was read, the Probe's stays.
        if (!scan.Levels.Empty()) scan.FilePixels = scan.Levels.Size();
        return scan;
    }
    QImageReader reader(path);
    reader.setAllocationLimit(static_cast<int>(ReadLimitBytes / (1024 * 1024)));
    QImage image = reader.read();
    if (image.isNull()) {
        scan.Reason = QStringLiteral("the image could not be read (%1)").arg(reader.errorString());
        return scan;
    }
    // Taken from the image as decoded, before conversion and halving, so FileDpi belongs with
    // FilePixels, the unreduced size.
    scan.FileDpi = ScanDpi(image.dotsPerMeterX());
    image = ScanDrawing::Normalised(std::move(image));
    while (image.sizeInBytes() > KeptBytes) image = ScanDrawing::Halved(image);
    scan.Levels = ScanLevels::FromImage(std::move(image));
    return scan;
}

Opened OpenScan(Scan scan, double dpi) {
    Opened opened;
    // Written as a negated range so that NaN is refused as well.
    if (!(dpi >= LowestDpi && dpi <= HighestDpi)) {
        opened.Reason = QStringLiteral("%1 dots per inch is not a scan's resolution (%2 to %3)")
                            .arg(dpi)
                            .arg(LowestDpi)
                            .arg(HighestDpi);
        return opened;
    }
    if (scan.Levels.Empty() || scan.FilePixels.isEmpty()) {
        // An empty scan without a reason of its own gets the general text, so the caller has
        // something to show.
        opened.Reason = scan.Reason.isEmpty() ? QStringLiteral("the image could not be read") : scan.Reason;
        return opened;
    }
    // The sheet keeps its paper size: fewer pixels held mean fewer dots per inch.
    const double held = dpi * double(scan.Levels.Size().width()) / double(scan.FilePixels.width());
    // At 600 dpi, a file 20000 pixels wide but held as 10000 gives 300 here, and both come to
    // about 847 mm of paper.
    opened.Source = std::make_shared<ScanDrawing>(std::move(scan.Levels), held);
    // This is the resolution of the file's pixels as the caller gave it, not the held value.
    opened.Dpi = dpi;
    return opened;
}

QImage PagePreview(const Probe& probe, int page, int side) {
    if (!probe.Document || page < 0 || page >= probe.PageCount) return {};
    const PdfDrawing drawing(probe.Document, page);
    const double longer = std::max(drawing.WidthMm(), drawing.HeightMm());
    if (!(longer > 0)) return {};
    // For a page 297 mm long and a side of 200, the scale is about 0.67 pixels per mm, which
    // brings the longer side back to 200.
    return drawing.RenderWhole(side / longer);
}

QString Sha256(const QString& path, const std::function<bool(double)>& progress) {
    return QString::fromStdString(Sha256OfFile(path.toStdString(), progress).value_or(std::string()));
}

} // namespace kestrava::drawing_file
