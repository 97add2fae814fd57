#include "platform/qt/drawing/TileRenderer.h"

#include "platform/qt/drawing/RasterImage.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace kestrava {

TileRenderer::TileRenderer(std::shared_ptr<const DrawingSource> source, QObject* parent)
    : QObject(parent), source_(std::move(source)), worker_([this] { Work(); }) {}

TileRenderer::~TileRenderer() {
    {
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
        waiting_.clear();
        for (const TileKey& key : keys)
            if (key != rendering_ && std::find(waiting_.begin(), waiting_.end(), key) == waiting_.end())
                waiting_.push_back(key);
    }
    wake_.notify_one();
}

QImage TileRenderer::RenderTile(const DrawingSource& source, const TileKey& key) {
    const double ppm = tiles::PixelsPerMm(key.Level);
    // The last row and column of tiles stop at the sheet's edge.
    const int sheetW = std::max(1, static_cast<int>(std::lround(source.WidthMm() * ppm)));
    const int sheetH = std::max(1, static_cast<int>(std::lround(source.HeightMm() * ppm)));
    const int x = key.Column * tiles::Size, y = key.Row * tiles::Size;
    const int w = std::min(tiles::Size, sheetW - x), h = std::min(tiles::Size, sheetH - y);
    Raster raster;
    if (w <= 0 || h <= 0 || !source.Render(ppm, x, y, w, h, raster)) return {};
    return ToImage(raster);
}

void TileRenderer::Work() {
    for (;;) {
        TileKey key;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
            if (stop_) return;
            key = waiting_.front();
            waiting_.pop_front();
            rendering_ = key;
        }
        QImage image = RenderTile(*source_, key);
        {
            std::lock_guard lock(mutex_);
            rendering_.reset();
            if (stop_) return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, key, image = std::move(image)] {
                if (OnTile) OnTile(key, image);
            },
            Qt::QueuedConnection);
    }
}

} // namespace kestrava
