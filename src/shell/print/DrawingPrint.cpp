/*
 * Paints a drawing in light grey tiles on a printed page, and asks the user which area to print.
 * The first PrintDrawing derives a clip and a mapping from the printer surface and hands them to
 * the second, which finds the part of the paper under the clip, picks a tile level and draws the
 * tiles that cover it. AskPrintedArea stands apart and only reports the choice.
 */
#include "shell/print/DrawingPrint.h"

#include "core/session/Session.h"
#include "platform/qt/drawing/TileRenderer.h"
#include "shell/print/PrinterSurface.h"

#include <QMessageBox>
#include <QPaintDevice>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace kestrava {

namespace {

constexpr double PageDpi = 150;
// More tiles than this (about 40 million pixels) go a level coarser.
constexpr std::size_t MostTiles = 600;

// Grey, and half as dark: the drawing is the background the figures are read against.
QImage LightGrey(const QImage& tile) {
    QImage grey = tile.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        uchar* line = grey.scanLine(y);
        // Halves the distance to white: black 0 becomes 255 - 127 = 128, while white stays 255.
        for (int x = 0; x < grey.width(); ++x) line[x] = static_cast<uchar>(255 - (255 - line[x]) / 2);
    }
    return grey;
}

} // namespace

void PrintDrawing(QPainter& painter, const PrinterSurface& page, const DrawingSource& drawing,
                  const PlaneTransform& paperToCounts, const CountRect& frame) {
    const QRectF clip = QRectF(page.Map(frame.Left, frame.Top), page.Map(frame.Right, frame.Bottom)).normalized();
    PrintDrawing(painter, [&](double x, double y) { return page.Map(x, y); }, clip, drawing, paperToCounts);
}

void PrintDrawing(QPainter& painter, const std::function<QPointF(double x, double y)>& countsToPage,
                  const QRectF& clip, const DrawingSource& drawing, const PlaneTransform& paperToCounts) {
    auto onPage = [&](double u, double v) {
        const FitPoint c = paperToCounts.Apply({u, v});
        return countsToPage(c.X, c.Y);
    };
    // Three mapped points fix the whole transform, which holds only if countsToPage is affine: no
    // bending, just scale, turn, skew and shift.
    const QPointF origin = onPage(0, 0), across = onPage(1, 0) - origin, down = onPage(0, 1) - origin;
    const QTransform paperToPage(across.x(), across.y(), down.x(), down.y(), origin.x(), origin.y());
    bool invertible = false;
    const QTransform pageToPaper = paperToPage.inverted(&invertible);
    // A mapping that flattens the sheet to a line or point has no way back to paper, so nothing is
    // painted.
    if (!invertible) return;
    const QRectF paper = pageToPaper.mapRect(clip);

    // The root of the determinant is the length scale whatever the rotation. At 600 dpi and full
    // size it is about 23.6 dots per mm, and the factor 150 / 600 below brings that to about 5.9.
    // The factor stops at 1, so a coarser device is not given more detail than it has dots.
    const double devicePerPaperMm = std::sqrt(std::abs(paperToPage.determinant()));
    const QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiX() : 96;
    int level = tiles::LevelFor(devicePerPaperMm * std::min(1.0, PageDpi / dpi), drawing.FinestPixelsPerMm());
    std::vector<TileKey> keys;
    for (;; --level) {
        keys = tiles::Covering(level, paper.left(), paper.top(), paper.right(), paper.bottom(), drawing.WidthMm(),
                               drawing.HeightMm());
        // Level 0 is accepted however many tiles it takes, which ends the loop.
        if (keys.size() <= MostTiles || level == 0) break;
    }
    const double mmPerPixel = 1 / tiles::PixelsPerMm(level);
    painter.save();
    // Set before the transform, because the clip is in page coordinates and would otherwise be
    // read as tile pixels.
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(QTransform::fromScale(mmPerPixel, mmPerPixel) * paperToPage, true);
    for (const TileKey& key : keys) {
        const QImage tile = TileRenderer::RenderTile(drawing, key);
        if (!tile.isNull()) painter.drawImage(QPointF(key.Column * tiles::Size, key.Row * tiles::Size), LightGrey(tile));
    }
    painter.restore();
}

std::optional<PrintedArea> AskPrintedArea(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Print Screen"),
                    QStringLiteral("Print the part of the drawing the view shows, or the whole sheet?"),
                    QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("DlgPrintedArea"));
    QPushButton* visible = box.addButton(QStringLiteral("&Visible Area"), QMessageBox::AcceptRole);
    QPushButton* whole = box.addButton(QStringLiteral("&Whole Sheet"), QMessageBox::AcceptRole);
    box.setDefaultButton(whole);
    // Enter picks the whole sheet; Cancel or closing the box matches neither button and returns
    // nothing.
    box.exec();
    if (box.clickedButton() == visible) return PrintedArea::View;
    if (box.clickedButton() == whole) return PrintedArea::Plan;
    return std::nullopt;
}

} // namespace kestrava
