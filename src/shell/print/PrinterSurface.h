#pragma once
#include "platform/Surface.h"

#include <QPointF>
#include <QRectF>

class QPainter;

namespace kestrava {

// A printed page as a drawing surface. The frame is laid on `page` (the printable area, in the
// painter's coordinates) with one scale for both axes, as large as fits and centred; until a frame is
// set, frame units are the painter's own. Paper has no exclusive-or, so that mode draws as copy; blackness draws every line
// black. Texts use the painter's font, which on a printer is the printer's default.
class PrinterSurface : public Surface {
public:
    PrinterSurface(QPainter& painter, const QRectF& page);

    void SetFrame(double left, double top, double right, double bottom) override;
    void SetPenMode(PenMode mode) override { mode_ = mode; }
    PenMode GetPenMode() const override { return mode_; }
    void FillRect(double x1, double y1, double x2, double y2, Rgb colour) override;
    void Line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void FillPolygon(const std::vector<SurfacePoint>& outline, Rgb colour, double opacity) override;
    void Text(double x, double y, const std::string& text, Rgb colour) override;
    void Refresh() override {}

    // Where a point of the frame lands on the page.
    QPointF Map(double x, double y) const;

private:
    QPainter& painter_;
    QRectF page_;
    double left_, top_, right_, bottom_;
    PenMode mode_ = PenMode::Copy;
};

} // namespace kestrava
