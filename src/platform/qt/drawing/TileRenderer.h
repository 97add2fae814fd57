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
#include <optional>
#include <thread>
#include <vector>

namespace kestrava {

// Renders a drawing's tiles on one worker thread. Each request replaces what is still waiting, so a
// view that moved on does not wait for tiles it no longer shows; finished tiles come back on the
// thread that owns this object.
class TileRenderer : public QObject {
    Q_OBJECT
public:
    explicit TileRenderer(std::shared_ptr<const DrawingSource> source, QObject* parent = nullptr);
    ~TileRenderer() override;

    // Rendered in the order given; tiles already being rendered are not asked for again.
    void Request(const std::vector<TileKey>& keys);
    // Called with each finished tile (a null image when it could not be rendered).
    std::function<void(const TileKey&, const QImage&)> OnTile;

    // One tile rendered on the calling thread.
    static QImage RenderTile(const DrawingSource& source, const TileKey& key);

private:
    void Work();

    std::shared_ptr<const DrawingSource> source_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TileKey> waiting_;
    std::optional<TileKey> rendering_;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace kestrava
