#include "shell/widgets/KeptFrameBox.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <cmath>

namespace kestrava {

// The application's style, except that it can be told to leave out the line edit's panel: the box
// draws the kept panel itself and lets the line edit draw only its text over it.
class KeptFrameBox::PanelStyle : public QProxyStyle {
public:
    explicit PanelStyle(QStyle* base) : QProxyStyle(base) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (SkipPanel && element == PE_PanelLineEdit) return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    bool SkipPanel = false;
};

KeptFrameBox::KeptFrameBox(QWidget* parent) : WholeTextBox(parent) {
    // A style of the application's kind (the proxy owns it); one that cannot be made again by name
    // leaves the box a plain line edit.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name())) {
        style_ = std::make_unique<PanelStyle>(base);
        setStyle(style_.get());
    }
}

KeptFrameBox::~KeptFrameBox() {
    if (style_) setStyle(nullptr); // before the style goes
}

void KeptFrameBox::SetKeeping(bool on) {
    keeping_ = on;
    kept_ = QImage();
    update();
}

// The strip behind the box must be the box's parent and paint all of it, so that the parent alone gives
// the pixels under the frame's corners; and device pixels must fall on whole logical ones, so that the
// kept pixels are those a paint at the box's place would give.
bool KeptFrameBox::CanKeep(qreal ratio) const {
    const QWidget* parent = parentWidget();
    return keeping_ && style_ && parent && !isWindow() && !graphicsEffect() && std::floor(ratio) == ratio &&
           parent->autoFillBackground() && parent->palette().brush(parent->backgroundRole()).isOpaque() &&
           parent->rect().contains(geometry());
}

KeptFrameBox::Look KeptFrameBox::CurrentLook(QImage::Format format) const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QWidget* parent = parentWidget();
    return {geometry(),
            parent->rect(),
            static_cast<int>(panel.state),
            panel.lineWidth,
            palette().cacheKey(),
            parent->palette().cacheKey(),
            devicePixelRatio(),
            format};
}

void KeptFrameBox::KeepFrame(const Look& look) {
    const qreal ratio = look.Ratio;
    kept_ = QImage(QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio))),
                   look.Format);
    kept_.setDevicePixelRatio(ratio);
    // The strip as it paints itself under the box: its background and its own drawing, no other child.
    parentWidget()->render(&kept_, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    // The panel as the line edit's paint draws it, with the painter the widget would give it.
    QPainter painter(&kept_);
    painter.setFont(font());
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.setBackground(palette().brush(backgroundRole()));
    painter.setLayoutDirection(layoutDirection());
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    look_ = look;
}

void KeptFrameBox::paintEvent(QPaintEvent* event) {
    QBackingStore* store = backingStore();
    const auto* device = store ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    if (!device || !CanKeep(devicePixelRatio())) {
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            // The strip did not paint under this paint: once more, with it.
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            update();
        }
        kept_ = QImage();
        WholeTextBox::paintEvent(event);
        return;
    }
    const Look look = CurrentLook(device->format());
    if (kept_.isNull() || look != look_) KeepFrame(look);
    // The kept pixels cover the whole box: the strip need not paint under it any more.
    setAttribute(Qt::WA_OpaquePaintEvent);
    {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), kept_);
        if (!Fits()) {
            PaintShrunkText(painter);
            return;
        }
    }
    style_->SkipPanel = true;
    QLineEdit::paintEvent(event);
    style_->SkipPanel = false;
}

} // namespace kestrava
