#include "shell/plan/PlanWidget.h"

#include "shell/plan/FramePacer.h"

#include "core/session/Session.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/plan/PlanNavigator.h"
#include "shell/plan/VertexHandles.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace kestrava {

namespace {

// The design puts the Start button at (3696, 3360) twips, 1056 x 624, on a 9480 twips wide window
// whose plan area runs from 720 to 5868 twips down: a little left of the middle and below it. The
// space around it, in twips, becomes the stretch of the grid cells, so it stays there at any size.
constexpr int LeftStretch = 3696, RightStretch = 9480 - 3696 - 1056;
constexpr int AboveStretch = 3360 - 720, BelowStretch = 5868 - 3360 - 624;
constexpr QSize StartButtonSize{1056 / 15, 624 / 15};
// How much of the greyed-out button covers the plan: its caption still reads, the plan shows through.
constexpr qreal WaitOpacity = 0.5;

} // namespace

PlanWidget::PlanWidget(QWidget* parent)
    : QWidget(parent), pacer_(std::make_unique<FramePacer>(*this)), handles_(std::make_unique<VertexHandles>(*this)) {
    setObjectName(QStringLiteral("Plan"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 120);

    start_ = new QPushButton(QStringLiteral("Start"), this);
    start_->setObjectName(QStringLiteral("Command1"));
    start_->setMinimumSize(StartButtonSize);
    start_->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(start_, 1, 1);
    grid->setColumnStretch(0, LeftStretch);
    grid->setColumnStretch(2, RightStretch);
    grid->setRowStretch(0, AboveStretch);
    grid->setRowStretch(2, BelowStretch);

    // Only what was drawn: the cursor's cross moves on every pass, and a whole repaint each time would
    // cost more than the rest of the pass. One rectangle around it all until the paint, so that a
    // redraw of many lines does not build a region of as many pieces.
    surface_.OnChanged = [this] {
        unpainted_ |= surface_.TakeChangedArea();
        pacer_->Request(unpainted_);
    };
    navigator_ = new PlanNavigator(*this);
}

PlanWidget::~PlanWidget() = default;

void PlanWidget::SetSession(Session* session) {
    session_ = session;
    if (!session_) return;
    const QSizeF size = surface_.Image().deviceIndependentSize();
    session_->ViewportResized(size.width(), size.height());
}

QPointF PlanWidget::ToTablet(QPointF widgetPos) const {
    if (!session_) return surface_.ToFrame(widgetPos);
    const TabletPoint p = session_->View().ToCounts(widgetPos.x(), widgetPos.y());
    return {p.X, p.Y};
}

QPointF PlanWidget::ToWidget(double x, double y) const {
    if (!session_) return surface_.ToPixels(x, y);
    const PixelPoint p = session_->View().ToPixels(x, y);
    return {p.X, p.Y};
}

void PlanWidget::ViewMoved() {
    if (underlay_) underlay_->Moved();
    // The target was found at the old view: the next move finds it again.
    if (const QRect area = marker_.Hide(); !area.isNull()) update(area);
    navigator_->ViewMoved();
}

int PlanWidget::ButtonCode(Qt::MouseButtons buttons) {
    int code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

bool PlanWidget::eventFilter(QObject* watched, QEvent* event) {
    // Greyed out ("WAIT" while measuring) the button stands in the middle of the plan for the whole
    // run. It is drawn see-through, so the drawing and the figures under it show, and a press on it is
    // a press on the plan: the point lands where the user sees the plan, and no corner is lost.
    if (watched == start_ && event->type() == QEvent::EnabledChange) {
        const bool waiting = !start_->isEnabled();
        start_->setAttribute(Qt::WA_TransparentForMouseEvents, waiting);
        if (waiting) {
            auto* seeThrough = new QGraphicsOpacityEffect(start_);
            seeThrough->setOpacity(WaitOpacity);
            start_->setGraphicsEffect(seeThrough);
        } else {
            start_->setGraphicsEffect(nullptr);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PlanWidget::paintEvent(QPaintEvent* event) {
    unpainted_ = QRect();
    pacer_->Painted();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (underlay_ && underlay_->Active()) {
        underlay_->PaintUnderPlan(painter, event->rect(), surface_.Image());
    } else {
        // The image carries the device pixel ratio, so it lands 1:1 on the device pixels.
        painter.drawImage(QPointF(0, 0), surface_.Image());
    }
    handles_->Paint(painter);
    marker_.Paint(painter);
}

void PlanWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
    surface_.Resize(pixels, ratio);
    // The view's size is the image's, so that pointer and drawing share one transform.
    const QSizeF size = surface_.Image().deviceIndependentSize();
    if (session_) session_->ViewportResized(size.width(), size.height());
    update();
}

void PlanWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (!session_ || handles_->Press(*event)) return;
    const QPointF p = ToTablet(event->position());
    // Alt held takes the point where the pointer is, unsnapped.
    session_->PointerPressed(ButtonCode(event->button()), p.x(), p.y(), event->modifiers() & Qt::ShiftModifier,
                             event->modifiers() & Qt::AltModifier);
    ShowSnapTarget();
}

void PlanWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!session_ || handles_->Move(*event)) return;
    const QPointF p = ToTablet(event->position());
    session_->PointerMoved(ButtonCode(event->buttons()), p.x(), p.y(), event->modifiers() & Qt::ShiftModifier,
                           event->modifiers() & Qt::AltModifier);
    ShowSnapTarget();
}

void PlanWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (const QRect area = marker_.Hide(); !area.isNull()) update(area);
}

void PlanWidget::ShowSnapTarget() {
    if (!session_) return;
    const std::optional<SnapHit>& target = session_->SnapTarget();
    const QRect area = target ? marker_.Show(target->Kind, ToWidget(target->X, target->Y)) : marker_.Hide();
    if (area.isNull()) return;
    unpainted_ |= area;
    pacer_->Request(unpainted_);
}

void PlanWidget::mouseReleaseEvent(QMouseEvent*) {
    if (session_ && !handles_->Release()) session_->PointerReleased();
}

void PlanWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Otherwise the second press of a double-click is a press, as it always was.
    if (!handles_->DoubleClick(*event)) QWidget::mouseDoubleClickEvent(event);
}

bool PlanWidget::event(QEvent* event) {
    // Delete with a corner chosen removes the corner, not the figure (the menu's Delete Figure).
    if (event->type() == QEvent::ShortcutOverride && handles_->WantsKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PlanWidget::keyPressEvent(QKeyEvent* event) {
    if (!handles_->Key(*event)) QWidget::keyPressEvent(event);
}

} // namespace kestrava
