#include "shell/plan/DrawingLayer.h"

#include "core/session/Session.h"
#include "shell/plan/PlanWidget.h"
#include "shell/plan/NearestSheet.h"

#include <QPainter>
#include <QThreadPool>

#include <cmath>

namespace kestrava {

namespace {

// A tile's square on its level's pixel grid.
QRectF TileArea(const TileKey& key) {
    return QRectF(key.Column * tiles::Size, key.Row * tiles::Size, tiles::Size, tiles::Size);
}

QTransform LevelToPaper(int level) {
    const double mmPerPixel = 1 / tiles::PixelsPerMm(level);
    return QTransform::fromScale(mmPerPixel, mmPerPixel);
}

} // namespace

namespace {

// Smoothing comes back this long after the last zoom or pan step.
constexpr int SettleMs = 150;

} // namespace

DrawingLayer::DrawingLayer(PlanWidget& plan)
    : QObject(&plan), plan_(plan), settle_(new QTimer(this)), refill_(new QTimer(this)) {
    refill_->setInterval(RefillMs);
    connect(refill_, &QTimer::timeout, this, [this] {
        askPartial_ = true;
        plan_.update();
    });
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        moving_ = false;
        plan_.update();
    });
}

bool DrawingLayer::Refilling() const { return refill_->isActive(); }

void DrawingLayer::Refill() {
    if (partial_.empty()) return;
    askPartial_ = true;
    plan_.update();
}

void DrawingLayer::Moved() {
    if (!source_) return;
    moving_ = true;
    settle_->start();
}

void DrawingLayer::PaintUnderPlan(QPainter& painter, const QRect& area, const QImage& plan) {
    const qreal ratio = plan.devicePixelRatio();
    const QRect device = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() & plan.rect();
    if (composed_.size() != plan.size()) {
        composed_ = QImage(plan.size(), QImage::Format_RGB32);
        composed_.setDevicePixelRatio(ratio);
    }
    // While moving, the sheet is sampled pixel by pixel, so a pan draws only what it uncovers.
    const QTransform paperToDevice = PaperToDevice();
    sheet_.Place(plan.size(), paperToDevice, moving_ && NearestSheet::Unturned(paperToDevice));
    // Tiles of the view's level that are not held (never come, or dropped from the cache since) are
    // drawn again with whatever stands in for them now; those held are marked as just used. What is
    // missing is asked for over the whole view, though only a part of it is painted (a tile that came):
    // a request replaces what still waits.
    const int level = Level();
    const QRectF paper = paperToDevice.inverted().mapRect(QRectF(plan.rect()));
    // Partial tiles are shown until they come again, asked for only as often as the refill timer says.
    std::vector<TileKey> missing;
    std::set<TileKey> wantedPartial;
    for (const TileKey& key : tiles::Covering(level, paper.left(), paper.top(), paper.right(), paper.bottom(),
                                              source_->WidthMm(), source_->HeightMm()))
        if (!cache_.Find(key)) {
            missing.push_back(key);
            if (const QRect under = DeviceArea(key); under.intersects(device)) sheet_.Invalidate(under);
        } else if (partial_.count(key)) {
            wantedPartial.insert(key);
        }
    sheet_.Refresh(device, [this](QImage& held, const QRect& part, QPoint offset) { DrawSheet(held, part, offset); });
    sheet_.Compose(plan, device, composed_);
    painter.drawImage(QPointF(0, 0), composed_);
    complete_ = missing.empty() && wantedPartial.empty();
    if (askPartial_) {
        askPartial_ = false;
        // Partial tiles out of the view are dropped, to be rendered afresh if it comes back to them.
        for (auto it = partial_.begin(); it != partial_.end();)
            if (!wantedPartial.count(*it) && it->Level != 0) {
                cache_.Remove(*it);
                it = partial_.erase(it);
            } else {
                if (it->Level == 0) wantedPartial.insert(*it);
                ++it;
            }
        if (partial_.empty()) refill_->stop();
        missing.insert(missing.end(), wantedPartial.begin(), wantedPartial.end());
    }
    if (!missing.empty()) {
        // The coarsest level too while it is not all there: it stands in for everything else. It comes
        // first, unless the view's own tiles come in one render that holds the whole sheet (a page at
        // fit): then it is scaled down from them on the way, and the page is not read twice.
        std::vector<TileKey> wanted = missing;
        std::vector<TileKey> coarse;
        for (const TileKey& key : tiles::Covering(0, 0, 0, source_->WidthMm(), source_->HeightMm(), source_->WidthMm(),
                                                  source_->HeightMm()))
            if (!cache_.Contains(key)) coarse.push_back(key);
        const bool afterwards = source_->RendersBestInBlocks() && WholeSheetInOneBlock(level);
        wanted.insert(afterwards ? wanted.end() : wanted.begin(), coarse.begin(), coarse.end());
        renderer_->Request(wanted);
    }
}

bool DrawingLayer::WholeSheetInOneBlock(int level) const {
    const double ppm = tiles::PixelsPerMm(level);
    return std::ceil(source_->WidthMm() * ppm) * std::ceil(source_->HeightMm() * ppm) <= TileRenderer::BlockPixels;
}

DrawingLayer::~DrawingLayer() {
    if (source_) KeepFillThreads(false);
}

void DrawingLayer::KeepFillThreads(bool keep) {
    QThreadPool* pool = QThreadPool::globalInstance();
    if (keep) {
        savedExpiryMs_ = pool->expiryTimeout();
        if (savedExpiryMs_ >= 0 && savedExpiryMs_ < FillThreadsKeptMs) pool->setExpiryTimeout(FillThreadsKeptMs);
    } else {
        pool->setExpiryTimeout(savedExpiryMs_);
    }
}

void DrawingLayer::SetSource(std::shared_ptr<const DrawingSource> source) {
    if (source && !source_) KeepFillThreads(true);
    if (!source && source_) KeepFillThreads(false);
    renderer_.reset();
    cache_.Clear();
    partial_.clear();
    refill_->stop();
    askPartial_ = false;
    sheet_.InvalidateAll();
    complete_ = false;
    source_ = std::move(source);
    if (!source_) return;
    renderer_ = std::make_unique<TileRenderer>(source_, this);
    renderer_->OnTile = [this](const TileKey& key, const QImage& image, bool partial) { Arrived(key, image, partial); };
    // A page waits for the first paint, which knows what the view needs (see PaintUnderPlan).
    if (!source_->RendersBestInBlocks())
        renderer_->Request(tiles::Covering(0, 0, 0, source_->WidthMm(), source_->HeightMm(), source_->WidthMm(),
                                           source_->HeightMm()));
    plan_.update();
}

QTransform DrawingLayer::PaperToWidget() const {
    const Session* session = plan_.GetSession();
    if (!session) return {};
    const PlaneTransform& t = session->Drawings().State().PaperToCounts;
    const ViewTransform& view = session->View();
    const double s = view.HasViewport() ? view.PixelsPerCount() : 1;
    const CountRect v = view.Visible();
    // counts = M paper + T; pixels = s (x - left, top - y).
    return QTransform(s * t.A, -s * t.C, s * t.B, -s * t.D, s * (t.Tx - v.Left), s * (v.Top - t.Ty));
}

QTransform DrawingLayer::PaperToDevice() const {
    const QTransform t = PaperToWidget() * QTransform::fromScale(plan_.devicePixelRatioF(), plan_.devicePixelRatioF());
    auto snap = [](double v) { return std::round(v * 256) / 256; };
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), snap(t.dx()), snap(t.dy()));
}

int DrawingLayer::Level() const {
    const double screenPpm = std::sqrt(std::abs(PaperToWidget().determinant())) * plan_.devicePixelRatioF();
    return tiles::LevelFor(screenPpm, source_->FinestPixelsPerMm());
}

QRect DrawingLayer::DeviceArea(const TileKey& key) const {
    const QRectF area = (LevelToPaper(key.Level) * PaperToDevice()).mapRect(TileArea(key));
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

bool DrawingLayer::DrawCoarser(QPainter& painter, const QTransform& paperToDevice, const TileKey& key) const {
    for (int up = 1; up <= key.Level; ++up) {
        const TileKey parent = tiles::Parent(key, up);
        const QImage* tile = cache_.Peek(parent);
        if (!tile) continue;
        // Only the part of the coarse tile that stands for the missing one.
        painter.save();
        painter.setTransform(LevelToPaper(key.Level) * paperToDevice);
        painter.setClipRect(TileArea(key), Qt::IntersectClip);
        painter.setTransform(LevelToPaper(parent.Level) * paperToDevice);
        painter.drawImage(TileArea(parent).topLeft(), *tile);
        painter.restore();
        return true;
    }
    return false;
}

void DrawingLayer::DrawSheet(QImage& held, const QRect& area, QPoint offset) const {
    const QTransform paperToView = PaperToDevice();
    const int level = Level();
    // Nearest pixels while the view moves are five times quicker; smooth once it is still.
    if (moving_ && NearestSheet::Unturned(paperToView)) {
        NearestSheet(paperToView, level, [this](const TileKey& key) { return cache_.Peek(key); }).Draw(held, area, offset);
        return;
    }
    QPainter painter(&held);
    painter.setClipRect(area.translated(offset));
    painter.fillRect(area.translated(offset), Qt::white);
    bool invertible = false;
    const QTransform viewToPaper = paperToView.inverted(&invertible);
    if (!invertible) return;
    // Qt's scaled drawing steps along a row of a tile in fixed point from where the drawing starts: the
    // clip's left edge where that cuts the tile. With the clip reaching the view's left edge each tile
    // starts where it does in the whole view, so a part comes out exactly as that part of the whole.
    // Tiles that reach left of `area` are drawn there again with the pixels they have already.
    painter.setClipRect(QRect(QPoint(0, area.top()), area.bottomRight()).translated(offset));
    const QTransform paperToHeld = paperToView * QTransform::fromTranslate(offset.x(), offset.y());
    const QRectF paper = viewToPaper.mapRect(QRectF(area));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !moving_);
    for (const TileKey& key : tiles::Covering(level, paper.left(), paper.top(), paper.right(), paper.bottom(),
                                              source_->WidthMm(), source_->HeightMm())) {
        if (const QImage* tile = cache_.Peek(key)) {
            painter.setTransform(LevelToPaper(level) * paperToHeld);
            painter.drawImage(TileArea(key).topLeft(), *tile);
            continue;
        }
        DrawCoarser(painter, paperToHeld, key);
    }
}

QImage DrawingLayer::Afresh() const {
    const QImage& plan = plan_.Surface().Image();
    QImage sheet(plan.size(), QImage::Format_RGB32);
    if (source_) DrawSheet(sheet, sheet.rect(), QPoint(0, 0));
    else sheet.fill(Qt::white);
    return sheet;
}

void DrawingLayer::Arrived(const TileKey& key, const QImage& image, bool partial) {
    if (partial) {
        partial_.insert(key);
        if (!refill_->isActive()) refill_->start();
    } else if (partial_.erase(key) && partial_.empty()) {
        refill_->stop();
    }
    // A tile that could not be rendered stays white rather than being asked for again and again.
    QImage blank(1, 1, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    // Colour tiles are opaque: held as the screen's own format they are copied, not blended.
    const bool colour = image.format() != QImage::Format_Grayscale8;
    cache_.Insert(key, image.isNull() ? blank : colour ? image.convertToFormat(QImage::Format_RGB32) : image);
    // Only the view's pixels under the tile are drawn and composed again.
    const QRect area = DeviceArea(key);
    sheet_.Invalidate(area);
    const qreal ratio = plan_.devicePixelRatioF();
    plan_.update(QRectF(QPointF(area.topLeft()) / ratio, QSizeF(area.size()) / ratio).toAlignedRect());
    if (OnTileArrived) OnTileArrived();
}

} // namespace kestrava
