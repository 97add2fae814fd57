#pragma once
#include "platform/DrawingSource.h"
#include "platform/qt/drawing/TileCache.h"
#include "platform/qt/drawing/TileRenderer.h"
#include "shell/plan/SheetPixels.h"

#include <QObject>
#include <QRect>
#include <QTimer>
#include <QTransform>

#include <memory>
#include <set>

class QPainter;

namespace kestrava {

class PlanWidget;

// The drawing's sheet painted under the plan image: tiles at the level the zoom needs, rendered on
// the worker thread into a bounded cache, with coarser tiles standing in until the finer ones come.
class DrawingLayer : public QObject {
    Q_OBJECT
public:
    // Tiles kept: 64 MB, about a thousand grey or 256 colour tiles, several screens' worth.
    static constexpr qsizetype CacheBytes = 64LL * 1024 * 1024;
    // While a scan is still read, the tiles drawn from its rows so far are rendered again this often.
    static constexpr int RefillMs = 100;
    // Qt splits big fills over the global pool's threads. While a sheet is shown they are kept this
    // long between repaints, instead of being started afresh for every fill of every zoom or pan step.
    static constexpr int FillThreadsKeptMs = 2000;

    explicit DrawingLayer(PlanWidget& plan);
    ~DrawingLayer() override;

    // The sheet to show; null for none. The cache starts empty and the whole sheet is asked for at
    // the coarsest level first, so something shows at once (for a page, with the first paint: see
    // PaintUnderPlan).
    void SetSource(std::shared_ptr<const DrawingSource> source);
    const std::shared_ptr<const DrawingSource>& Source() const { return source_; }
    bool Active() const { return source_ != nullptr; }

    // Paper millimetres (from the sheet's top-left, y down) to the plan widget's pixels.
    QTransform PaperToWidget() const;
    // The same to the plan image's device pixels, as the sheet is drawn: its offset is kept to a
    // 256th of a pixel, so that a pan by whole pixels moves the drawing by exactly as many.
    QTransform PaperToDevice() const;
    // Paints `area` of the plan view: the sheet with the plan image multiplied over it, so that the
    // plan's white lets the drawing through and everything else on it shows as drawn. The sheet is
    // kept between paints; only what changed is drawn again.
    void PaintUnderPlan(QPainter& painter, const QRect& area, const QImage& plan);
    // The sheet (white where it is not yet rendered) drawn afresh in the plan image's device pixels,
    // whole, from the tiles held now; asks for none.
    QImage Afresh() const;
    // The view is moving: tiles are drawn without smoothing until it has been still a moment.
    void Moved();
    bool Moving() const { return moving_; }
    // Whether every tile the last paint wanted at its own level was there, none of them partial.
    bool Complete() const { return complete_; }
    // Tiles held that were drawn from a scan still being read.
    int PartialTiles() const { return static_cast<int>(partial_.size()); }
    // Whether partial tiles are still rendered again from time to time.
    bool Refilling() const;
    // The drawing has all of itself now (a scan's reading is over): its partial tiles are asked for
    // again at once, not at the next refill.
    void Refill();
    int CachedTiles() const { return cache_.Count(); }
    qsizetype CachedBytes() const { return cache_.Bytes(); }

    // Called when a tile has come in (after the widget was asked to repaint).
    std::function<void()> OnTileArrived;

private:
    void Arrived(const TileKey& key, const QImage& image, bool partial);
    void KeepFillThreads(bool keep);
    int Level() const;
    // Whether the whole sheet at `level` is rendered in one call (TileRenderer::BlockPixels).
    bool WholeSheetInOneBlock(int level) const;
    // The tiles held (or coarser ones for those missing), else white, within view pixels `area`, onto
    // `held`, view pixel p going to p + offset.
    void DrawSheet(QImage& held, const QRect& area, QPoint offset) const;
    bool DrawCoarser(QPainter& painter, const QTransform& paperToDevice, const TileKey& key) const;
    // The view pixels a tile covers, and a pixel more all round for rounding and smoothing.
    QRect DeviceArea(const TileKey& key) const;

    PlanWidget& plan_;
    std::shared_ptr<const DrawingSource> source_;
    std::unique_ptr<TileRenderer> renderer_;
    TileCache cache_{CacheBytes};
    bool complete_ = false;
    bool moving_ = false;
    QTimer* settle_;
    QTimer* refill_;             // runs while partial tiles are held
    std::set<TileKey> partial_;  // held, but drawn from a scan still being read
    bool askPartial_ = false;    // the next paint asks for the partial tiles again
    SheetPixels sheet_;
    QImage composed_; // device pixels of the plan view
    int savedExpiryMs_ = 0; // the pool's own expiry, put back when the sheet is closed
};

} // namespace kestrava
