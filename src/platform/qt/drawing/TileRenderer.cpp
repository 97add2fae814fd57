/*
 * Turns requested tile keys into images on a worker and delivers them through the owner's event
 * loop. A key goes from waiting_ to underway_ when Work takes it, and leaves underway_ just before
 * OnTile is called; Request checks both, so a key is in at most one of them and only once. The
 * mutex guards these two and stop_, and is not held while rendering. The static functions work on
 * their arguments alone; Work uses them to choose a block, render it and cut it up.
 */
#include "platform/qt/drawing/TileRenderer.h"

#include "platform/qt/drawing/RasterImage.h"

#include <QMetaObject>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrava {

namespace {

// The whole sheet's pixels at a level.
QRect SheetAt(const DrawingSource& source, int level) {
    const double ppm = tiles::PixelsPerMm(level);
    // At least one pixel each way, so a sheet that rounds to nothing at a coarse level still has a
    // tile to render.
    return QRect(0, 0, std::max(1, static_cast<int>(std::lround(source.WidthMm() * ppm))),
                 std::max(1, static_cast<int>(std::lround(source.HeightMm() * ppm))));
}

// The pixels of a tile at its level; the last row and column of tiles stop at the sheet's edge.
QRect TilePixels(const DrawingSource& source, const TileKey& key) {
    // A key wholly outside the sheet gives an empty rectangle, which the callers test for.
    return QRect(key.Column * tiles::Size, key.Row * tiles::Size, tiles::Size, tiles::Size) & SheetAt(source, key.Level);
}

} // namespace

TileRenderer::TileRenderer(std::shared_ptr<const DrawingSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)), worker_([this] { Work(); }) {}

TileRenderer::~TileRenderer() {
    {
        // stop_ changes under the mutex so that the worker cannot miss it between testing its
        // condition and going to sleep. The join then waits for a render already running, since
        // nothing interrupts it.
        std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void TileRenderer::Request(const std::vector<TileKey>& keys) {
    {
        std::lock_guard lock(mutex_);
        // An empty `keys` therefore just cancels what has not been started. Tiles under way are
        // finished and delivered even when the new request leaves them out.
        waiting_.clear();
        for (const TileKey& key : keys)
            if (std::find(underway_.begin(), underway_.end(), key) == underway_.end() &&
                std::find(waiting_.begin(), waiting_.end(), key) == waiting_.end())
                waiting_.push_back(key);
    }
    wake_.notify_one();
}

QImage TileRenderer::RenderTile(const DrawingSource& source, const TileKey& key, bool* partial) {
    const QRect area = TilePixels(source, key);
    Raster raster;
    if (partial) *partial = false;
    if (area.isEmpty() ||
        !source.Render(tiles::PixelsPerMm(key.Level), area.x(), area.y(), area.width(), area.height(), raster))
        return {};
    if (partial) *partial = raster.Partial;
    return ToImage(raster);
}

namespace {

// The bounding rectangle of the keys' pixels. Gaps between keys are inside it and are rendered
// too, which is why BlockHolds may count them as held.
QRect BlockArea(const DrawingSource& source, const std::vector<TileKey>& keys) {
    QRect block;
    for (const TileKey& key : keys) block |= TilePixels(source, key);
    return block;
}

// A coarser tile's pixels at the finer `level`, within the sheet there.
QRect PixelsAt(const DrawingSource& source, const TileKey& coarser, int level) {
    const QRect area = TilePixels(source, coarser);
    // One level finer doubles the pixels each way, so two levels give a factor of 4. Rounding can
    // make the product overshoot: a sheet 100.5 pixels wide is 101 at the coarser level, 202 when
    // doubled, but 201 at the finer one, so the result is cut to the sheet there.
    const int f = 1 << (level - coarser.Level);
    return QRect(area.x() * f, area.y() * f, area.width() * f, area.height() * f) & SheetAt(source, level);
}

} // namespace

bool TileRenderer::BlockHolds(const DrawingSource& source, const std::vector<TileKey>& keys, const TileKey& coarser) {
    // Only a strictly coarser tile can be scaled down from the block; this also keeps the shift in
    // PixelsAt from being negative.
    if (keys.empty() || coarser.Level >= keys.front().Level) return false;
    const QRect area = PixelsAt(source, coarser, keys.front().Level);
    return !area.isEmpty() && BlockArea(source, keys).contains(area);
}

std::vector<QImage> TileRenderer::RenderBlock(const DrawingSource& source, const std::vector<TileKey>& keys,
                                              const std::vector<TileKey>& coarser, bool* partial) {
    // Sized before anything can fail, so that the caller can pair images with keys by index even
    // when all of them are null.
    std::vector<QImage> images(keys.size() + coarser.size());
    const QRect block = BlockArea(source, keys);
    Raster raster;
    if (partial) *partial = false;
    if (keys.empty() || block.isEmpty() ||
        !source.Render(tiles::PixelsPerMm(keys.front().Level), block.x(), block.y(), block.width(), block.height(),
                       raster))
        return images;
    if (partial) *partial = raster.Partial;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QRect area = TilePixels(source, keys[i]);
        // Tile areas are in sheet pixels while the raster starts at the block's corner, hence the
        // shift by the block's top left.
        if (!area.isEmpty()) images[i] = ToImage(raster, area.translated(-block.topLeft()));
    }
    for (std::size_t i = 0; i < coarser.size(); ++i) {
        const QRect area = PixelsAt(source, coarser[i], keys.front().Level);
        const QImage part = ToImage(raster, area.translated(-block.topLeft()));
        if (!part.isNull())
            images[keys.size() + i] =
                part.scaled(TilePixels(source, coarser[i]).size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return images;
}

std::vector<TileKey> TileRenderer::TakeBlock(std::deque<TileKey>& waiting, long long mostPixels) {
    if (waiting.empty()) return {};
    const TileKey first = waiting.front();
    // The rectangle of tiles of the first one's level that are waiting, cut down to the bound about it.
    int c0 = first.Column, c1 = first.Column, r0 = first.Row, r1 = first.Row;
    for (const TileKey& key : waiting)
        if (key.Level == first.Level) {
            c0 = std::min(c0, key.Column), c1 = std::max(c1, key.Column);
            r0 = std::min(r0, key.Row), r1 = std::max(r1, key.Row);
        }
    // The bound counted in whole tiles, at least one, so the first tile is taken even when it
    // alone exceeds `mostPixels`.
    const long long most = std::max(1LL, mostPixels / (tiles::Size * tiles::Size));
    // Columns are filled first and rows get what is left. With room for 8 tiles and 10 columns by
    // 4 rows waiting, this gives 8 columns and 8 / 8 = 1 row.
    const int columns = static_cast<int>(std::min<long long>(c1 - c0 + 1, most));
    const int rows = static_cast<int>(std::min<long long>(r1 - r0 + 1, std::max(1LL, most / columns)));
    // Centres the rectangle on the first tile, then pushes it back inside the waiting range. With
    // columns 0 to 9 waiting, 8 taken and the first tile in column 5, the start is 5 - 4 = 1,
    // within 0 to 2, so columns 1 to 8 are taken. The first tile stays inside, so each call takes
    // at least one.
    c0 = std::clamp(first.Column - columns / 2, c0, c1 - columns + 1);
    r0 = std::clamp(first.Row - rows / 2, r0, r1 - rows + 1);
    std::vector<TileKey> block;
    std::deque<TileKey> rest;
    // Both lists keep the order of the request, so the tiles left over are still served by
    // priority.
    for (const TileKey& key : waiting) {
        const bool inside = key.Level == first.Level && key.Column >= c0 && key.Column < c0 + columns &&
                            key.Row >= r0 && key.Row < r0 + rows;
        if (inside) block.push_back(key);
        else rest.push_back(key);
    }
    waiting = std::move(rest);
    return block;
}

void TileRenderer::Work() {
    for (;;) {
        std::vector<TileKey> keys, coarser;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            if (stop_) return;
            if (source_->RendersBestInBlocks()) {
                keys = TakeBlock(waiting_, BlockPixels);
                // Coarser tiles waiting that the block holds whole are scaled down from it.
                std::deque<TileKey> rest;
                for (const TileKey& key : waiting_)
                    if (BlockHolds(*source_, keys, key)) coarser.push_back(key);
                    else rest.push_back(key);
                waiting_ = std::move(rest);
            } else {
                keys = {waiting_.front()};
                waiting_.pop_front();
            }
            // Done under the same lock that took the keys out of waiting_, so Request cannot see a
            // moment when they are in neither list and queue them twice.
            underway_.insert(underway_.end(), keys.begin(), keys.end());
            underway_.insert(underway_.end(), coarser.begin(), coarser.end());
        }
        bool partial = false;
        std::vector<QImage> images = keys.size() == 1 && coarser.empty()
                                         ? std::vector<QImage>{RenderTile(*source_, keys.front(), &partial)}
                                         : RenderBlock(*source_, keys, coarser, &partial);
        // Puts the coarser keys after the block's own, the order in which RenderBlock returns its
        // images, so that one index serves both below.
        keys.insert(keys.end(), coarser.begin(), coarser.end());
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        // The tiles stay under way until the owner has them, so that a paint before then, which finds
        // them neither held nor waiting, does not ask for them again.
        QMetaObject::invokeMethod(
            this,
            [this, keys = std::move(keys), images = std::move(images), partial] {
                {
                    std::lock_guard lock(mutex_);
                    // The lookup finds its key, because Work put it there and only this call
                    // removes it.
                    for (const TileKey& key : keys)
                        underway_.erase(std::find(underway_.begin(), underway_.end(), key));
                }
                // OnTile runs with the mutex released, so it may call Request, which locks it.
                for (std::size_t i = 0; i < keys.size(); ++i)
                    if (OnTile) OnTile(keys[i], images[i], partial);
            },
            Qt::QueuedConnection);
    }
}

} // namespace kestrava
