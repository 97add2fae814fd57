#include "shell/DrawingLayer.h"

#include "core/Session.h"
#include "shell/PlanWidget.h"

#include <QPainter>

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

// The plan's pixels multiplied into the drawing's: white leaves the drawing as it is.
void Multiply(QImage& drawing, const QImage& plan, const QRect& devicePixels) {
    const QRect area = devicePixels & drawing.rect() & plan.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* over = reinterpret_cast<const QRgb*>(plan.constScanLine(y));
        QRgb* under = reinterpret_cast<QRgb*>(drawing.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = over[x];
            if ((p & 0xffffffu) == 0xffffffu) continue;
            const QRgb d = under[x];
            under[x] = qRgb((qRed(d) * qRed(p) + 127) / 255, (qGreen(d) * qGreen(p) + 127) / 255,
                            (qBlue(d) * qBlue(p) + 127) / 255);
        }
    }
}

} // namespace

DrawingLayer::DrawingLayer(PlanWidget& plan) : QObject(&plan), plan_(plan), settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(SettleMs);
    connect(settle_, &QTimer::timeout, this, [this] {
        moving_ = false;
        plan_.update();
    });
}

void DrawingLayer::Moved() {
    if (!source_) return;
    moving_ = true;
    settle_->start();
}

void DrawingLayer::PaintUnderPlan(QPainter& painter, const QRect& area, const QImage& plan) {
    if (composed_.size() != plan.size()) {
        composed_ = QImage(plan.size(), QImage::Format_RGB32);
        composed_.setDevicePixelRatio(plan.devicePixelRatio());
    }
    {
        QPainter under(&composed_);
        Paint(under, area);
    }
    const qreal ratio = plan.devicePixelRatio();
    Multiply(composed_, plan, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect());
    painter.drawImage(QPointF(0, 0), composed_);
}

DrawingLayer::~DrawingLayer() = default;

void DrawingLayer::SetSource(std::shared_ptr<const DrawingSource> source) {
    renderer_.reset();
    cache_.Clear();
    complete_ = false;
    source_ = std::move(source);
    if (!source_) return;
    renderer_ = std::make_unique<TileRenderer>(source_, this);
    renderer_->OnTile = [this](const TileKey& key, const QImage& image) { Arrived(key, image); };
    renderer_->Request(tiles::Covering(0, 0, 0, source_->WidthMm(), source_->HeightMm(), source_->WidthMm(),
                                       source_->HeightMm()));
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

bool DrawingLayer::DrawCoarser(QPainter& painter, const QTransform& paperToWidget, const TileKey& key) {
    for (int up = 1; up <= key.Level; ++up) {
        const TileKey parent = tiles::Parent(key, up);
        const QImage* tile = cache_.Find(parent);
        if (!tile) continue;
        // Only the part of the coarse tile that stands for the missing one.
        const QTransform keyToWidget = LevelToPaper(key.Level) * paperToWidget;
        painter.save();
        painter.setTransform(keyToWidget);
        painter.setClipRect(TileArea(key));
        painter.setTransform(LevelToPaper(parent.Level) * paperToWidget);
        painter.drawImage(TileArea(parent).topLeft(), *tile);
        painter.restore();
        return true;
    }
    return false;
}

void DrawingLayer::Paint(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    if (!source_) return;
    const QTransform paperToWidget = PaperToWidget();
    bool invertible = false;
    const QTransform widgetToPaper = paperToWidget.inverted(&invertible);
    if (!invertible) return;
    const double deviceRatio = plan_.devicePixelRatioF();
    const double screenPpm = std::sqrt(std::abs(paperToWidget.determinant())) * deviceRatio;
    const int level = tiles::LevelFor(screenPpm, source_->FinestPixelsPerMm());
    const QRectF paper = widgetToPaper.mapRect(QRectF(area));
    const std::vector<TileKey> keys = tiles::Covering(level, paper.left(), paper.top(), paper.right(), paper.bottom(),
                                                      source_->WidthMm(), source_->HeightMm());
    painter.save();
    painter.setClipRect(area);
    // Nearest pixels while the view moves are five times quicker; smooth once it is still.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !moving_);
    std::vector<TileKey> missing;
    for (const TileKey& key : keys) {
        if (const QImage* tile = cache_.Find(key)) {
            painter.setTransform(LevelToPaper(level) * paperToWidget);
            painter.drawImage(TileArea(key).topLeft(), *tile);
            continue;
        }
        missing.push_back(key);
        DrawCoarser(painter, paperToWidget, key);
    }
    painter.restore();
    complete_ = missing.empty();
    if (!missing.empty()) {
        // The coarsest level too while it is not all there: it stands in for everything else.
        std::vector<TileKey> wanted = missing;
        for (const TileKey& key : tiles::Covering(0, 0, 0, source_->WidthMm(), source_->HeightMm(), source_->WidthMm(),
                                                  source_->HeightMm()))
            if (!cache_.Contains(key)) wanted.insert(wanted.begin(), key);
        renderer_->Request(wanted);
    }
}

void DrawingLayer::Arrived(const TileKey& key, const QImage& image) {
    // A tile that could not be rendered stays white rather than being asked for again and again.
    QImage blank(1, 1, QImage::Format_Grayscale8);
    blank.fill(Qt::white);
    // Colour tiles are opaque: held as the screen's own format they are copied, not blended.
    const bool colour = image.format() != QImage::Format_Grayscale8;
    cache_.Insert(key, image.isNull() ? blank : colour ? image.convertToFormat(QImage::Format_RGB32) : image);
    plan_.update();
    if (OnTileArrived) OnTileArrived();
}

} // namespace kestrava
