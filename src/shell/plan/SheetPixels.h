#pragma once
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <functional>

namespace kestrava {

// The drawing's sheet as last drawn under the plan view, in device pixels, kept between paints: a pan
// by whole pixels keeps what is there and draws only the strips it uncovers. The pixels are held with a
// wrapping origin, so that a pan moves none of them.
class SheetPixels {
public:
    // Draws view pixels `area` onto `held`, view pixel p going to p + offset.
    using DrawFn = std::function<void(QImage& held, const QRect& area, QPoint offset)>;

    // Where the sheet is to be drawn from now on, and whether it is drawn pixel by pixel (then a pan
    // by whole pixels keeps what is held and draws only what it uncovers; else a new placement draws
    // all again, and what is stale is drawn at the next refresh, wherever it lies). A part drawn alone
    // must be exactly that part of the whole either way.
    void Place(QSize devicePixels, const QTransform& paperToDevice, bool inParts);
    // These view pixels are to be drawn again (a tile has come, or gone).
    void Invalidate(const QRect& area);
    void InvalidateAll() { stale_ = QRect(QPoint(0, 0), pixels_.size()); }
    // Draws what is to be drawn within `area`.
    void Refresh(const QRect& area, const DrawFn& draw);
    // The plan's pixels multiplied over the held ones within `area`, into `out` (the view's size).
    void Compose(const QImage& plan, const QRect& area, QImage& out) const;

private:
    // Calls `visit(piece, storageOffset)` for the pieces of view rectangle `area` as they are held.
    void Pieces(const QRect& area, const std::function<void(const QRect&, QPoint)>& visit) const;

    QImage pixels_;
    QPoint origin_;      // where view pixel (0, 0) is held
    QTransform placed_;  // the placement the held pixels were drawn with
    bool inParts_ = false;
    QRegion stale_;      // view pixels not yet drawn with the placement
};

} // namespace kestrava
