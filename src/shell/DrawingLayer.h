#pragma once
#include "platform/DrawingSource.h"
#include "platform/qt/TileCache.h"
#include "platform/qt/TileRenderer.h"

#include <QObject>
#include <QRect>
#include <QTimer>
#include <QTransform>

#include <memory>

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

    explicit DrawingLayer(PlanWidget& plan);
    ~DrawingLayer() override;

    // The sheet to show; null for none. The cache starts empty and the whole sheet is asked for at
    // the coarsest level first, so something shows at once.
    void SetSource(std::shared_ptr<const DrawingSource> source);
    const std::shared_ptr<const DrawingSource>& Source() const { return source_; }
    bool Active() const { return source_ != nullptr; }

    // Paper millimetres (from the sheet's top-left, y down) to the plan widget's pixels.
    QTransform PaperToWidget() const;
    // Paints the sheet (white where it is not yet rendered, nothing outside it) into `area`.
    void Paint(QPainter& painter, const QRect& area);
    // Paints `area` of the plan view: the sheet with the plan image multiplied over it, so that the
    // plan's white lets the drawing through and everything else on it shows as drawn.
    void PaintUnderPlan(QPainter& painter, const QRect& area, const QImage& plan);
    // The view is moving: tiles are drawn without smoothing until it has been still a moment.
    void Moved();
    // Whether every tile the last paint wanted at its own level was there.
    bool Complete() const { return complete_; }
    int CachedTiles() const { return cache_.Count(); }
    qsizetype CachedBytes() const { return cache_.Bytes(); }

    // Called when a tile has come in (after the widget was asked to repaint).
    std::function<void()> OnTileArrived;

private:
    void Arrived(const TileKey& key, const QImage& image);
    bool DrawCoarser(QPainter& painter, const QTransform& paperToWidget, const TileKey& key);

    PlanWidget& plan_;
    std::shared_ptr<const DrawingSource> source_;
    std::unique_ptr<TileRenderer> renderer_;
    TileCache cache_{CacheBytes};
    bool complete_ = false;
    bool moving_ = false;
    QTimer* settle_;
    QImage composed_; // device pixels of the plan view
};

} // namespace kestrava
