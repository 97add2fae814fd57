/*
 * Draws one sheet either as a vector PDF or as a grey image, through a shared routine that works
 * in paper millimetres and takes the scale as a parameter. The PDF runs it once for each page, the
 * image once for the first page only, whatever the page count. Saving a scan starts from the image
 * in memory and adjusts its resolution and compression before writing.
 */
#include "DrawingMaker.h"

#include "DensePlan.h"

#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace kestrava::drawing_maker {

namespace {

// Draws the sheet with `perMm` painter units to a paper millimetre.
void Draw(QPainter& painter, const Sheet& sheet, double perMm, int page) {
    painter.setRenderHint(QPainter::Antialiasing);
    // The plan goes first so that the rectangle, border and caption lie on top. It changes the
    // painter's pen and font, which are therefore set again below.
    if (sheet.DenseLines > 0) DrawDensePlan(painter, sheet.PaperMm, sheet.DenseLines, perMm);
    auto mm = [perMm](const QRectF& r) {
        return QRectF(r.x() * perMm, r.y() * perMm, r.width() * perMm, r.height() * perMm);
    };
    painter.setPen(QPen(Qt::black, sheet.LineMm * perMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mm(sheet.RectangleMm));
    // A border 10 mm in, thinner, and a caption: the look of a real sheet.
    painter.setPen(QPen(Qt::darkGray, 0.5 * perMm));
    painter.drawRect(mm(QRectF(QPointF(10, 10), sheet.PaperMm - QSizeF(20, 20))));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(5 * perMm)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF caption = mm(QRectF(15, sheet.PaperMm.height() - 25, 300, 12));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Plan 1:100   rectangle %1 x %2 m   page %3")
                         .arg(sheet.RectangleMm.width() / 10)
                         .arg(sheet.RectangleMm.height() / 10)
                         .arg(page + 1));
}

} // namespace

bool WritePdf(const QString& path, const Sheet& sheet) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(sheet.PaperMm, QPageSize::Millimeter));
    // Without margins the painter's origin is the paper's corner, as the millimetre coordinates
    // expect.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1200);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    // Must use the same 1200 as the writer's resolution, or the drawing no longer fits the page.
    const double perMm = 1200 / 25.4;
    for (int page = 0; page < sheet.Pages; ++page) {
        // Beginning to paint already opens the first page, so a new one is needed only from the
        // second on.
        if (page > 0 && !writer.newPage()) return false;
        Draw(painter, sheet, perMm, page);
    }
    return painter.end();
}

QImage Scan(const Sheet& sheet, double dpi) {
    const double perMm = dpi / 25.4;
    // A3 at 300 dpi gives 4961 by 3508 pixels.
    QImage image(static_cast<int>(std::lround(sheet.PaperMm.width() * perMm)),
                 static_cast<int>(std::lround(sheet.PaperMm.height() * perMm)), QImage::Format_Grayscale8);
    if (image.isNull()) return image;
    // A new QImage has uninitialised pixels, so the paper is painted white first.
    image.fill(255);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    QPainter painter(&image);
    Draw(painter, sheet, perMm, 0);
    return image;
}

bool WriteScan(const QString& path, const Sheet& sheet, double dpi, bool recordDpi) {
    QImage image = Scan(sheet, dpi);
    if (image.isNull()) return false;
    if (!recordDpi) {
        const QImage plain(1, 1, QImage::Format_Grayscale8);
        image.setDotsPerMeterX(plain.dotsPerMeterX());
        image.setDotsPerMeterY(plain.dotsPerMeterY());
    }
    QImageWriter writer(path);
    if (sheet.Lzw) writer.setCompression(1); // the TIFF writer's LZW
    return writer.write(image);
}

} // namespace kestrava::drawing_maker
