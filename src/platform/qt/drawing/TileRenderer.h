#pragma once
#include "platform/DrawingSource.h"
#include "platform/TileGrid.h"

#include <QImage>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrava {

// Renders a drawing's tiles on one worker thread. Each request replaces what is still waiting, so a
// view that moved on does not wait for tiles it no longer shows; finished tiles come back on the
// thread that owns this object. For a source that reads itself whole on every render (a PDF page),
// the waiting tiles of a level that lie together are rendered in one call and cut apart.
class TileRenderer : public QObject {
    Q_OBJECT
public:
    // The most pixels rendered in one call: 8 million, 32 MB in colour, more than a 1920 x 1080 view
    // needs at any level.
    static constexpr long long BlockPixels = 4096LL * 2048;

    explicit TileRenderer(std::shared_ptr<const DrawingSource> source, QObject* parent = nullptr);
    ~TileRenderer() override;

    // Rendered in the order given; tiles already being rendered, or on their way back, are not asked
    // for again.
    void Request(const std::vector<TileKey>& keys);
    // Called with each finished tile (a null image when it could not be rendered), and whether it is
    // partial (Raster::Partial: the drawing is still being read).
    std::function<void(const TileKey&, const QImage&, bool partial)> OnTile;

    // One tile rendered on the calling thread; `partial`, when given, says whether it is partial.
    static QImage RenderTile(const DrawingSource& source, const TileKey& key, bool* partial = nullptr);
    // The tiles `keys` (all of one level, in a rectangle of at most BlockPixels) rendered in one call,
    // in the same order, then the `coarser` tiles (each held by the block: BlockHolds) scaled down from
    // it; null images when it could not be rendered. `partial` as for RenderTile, for all of them.
    static std::vector<QImage> RenderBlock(const DrawingSource& source, const std::vector<TileKey>& keys,
                                           const std::vector<TileKey>& coarser = {}, bool* partial = nullptr);
    // Whether the rectangle of `keys` holds the whole of a tile of a coarser level.
    static bool BlockHolds(const DrawingSource& source, const std::vector<TileKey>& keys, const TileKey& coarser);
    // What the next call renders, taken out of `waiting`: its first tile, with the others of its level
    // that fit beside it in a rectangle of at most `mostPixels`.
    static std::vector<TileKey> TakeBlock(std::deque<TileKey>& waiting, long long mostPixels);

private:
    void Work();

    std::shared_ptr<const DrawingSource> source_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TileKey> waiting_;
    std::vector<TileKey> underway_; // being rendered, or rendered and not yet handed over
    bool stop_ = false;
    std::thread worker_;
};

} // namespace kestrava
