#pragma once
#include "calibration/PointFit.h"
#include "core/view/ViewTransform.h"
#include "platform/DrawingSource.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;
class QWidget;

namespace kestrava {

class PrinterSurface;
enum class PrintedArea;

// Paints the drawing's sheet in light grey on a printed page, within `frame` (tablet counts), so that
// the black figures and the labels drawn over it stand out. Rendered at about 150 dots per inch of the
// page, no finer than the drawing itself.
void PrintDrawing(QPainter& painter, const PrinterSurface& page, const DrawingSource& drawing,
                  const PlaneTransform& paperToCounts, const CountRect& frame);
// The same onto any page: `countsToPage` places tablet counts on it, within `clip` (page coordinates).
void PrintDrawing(QPainter& painter, const std::function<QPointF(double x, double y)>& countsToPage,
                  const QRectF& clip, const DrawingSource& drawing, const PlaneTransform& paperToCounts);

// Asks whether Print Screen prints what the view shows or the whole sheet; nothing when cancelled.
std::optional<PrintedArea> AskPrintedArea(QWidget* parent);

} // namespace kestrava
