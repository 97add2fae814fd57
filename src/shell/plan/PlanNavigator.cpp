/*
 * Turns wheel, middle-button and scroll bar input into changes of the session's view. An event
 * filter on the plan widget sees the input first: returning true keeps an event from the widget,
 * returning false lets it through. Input changes the ViewTransform and then tells the session
 * through Changed; ViewMoved goes the other way and sets the bars from the view.
 */
#include "shell/plan/PlanNavigator.h"

#include "core/session/Session.h"
#include "shell/plan/PlanScrollBar.h"
#include "shell/plan/PlanWidget.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

namespace kestrava {

PlanNavigator::PlanNavigator(PlanWidget& plan)
    : QObject(&plan), plan_(plan), horizontal_(new PlanScrollBar(Qt::Horizontal, &plan)),
      vertical_(new PlanScrollBar(Qt::Vertical, &plan)) {
    horizontal_->setObjectName(QStringLiteral("PlanScrollX"));
    vertical_->setObjectName(QStringLiteral("PlanScrollY"));
    for (QScrollBar* bar : {horizontal_, vertical_}) {
        bar->hide();
        // A child widget without a cursor of its own shows its parent's, which here would include
        // the closed hand of a pan.
        bar->setCursor(Qt::ArrowCursor);
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this] { Scrolled(); });
    }
    plan.installEventFilter(this);
}

void PlanNavigator::PlaceScrollBars() {
    const int thickness = plan_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontal_);
    const int w = plan_.width(), h = plan_.height();
    // Both bars stop short of the corner where they would cross: 16 thick in an 800 x 600 view,
    // this one is 784 wide and starts at y 584.
    horizontal_->setGeometry(0, h - thickness, w - thickness, thickness);
    vertical_->setGeometry(w - thickness, 0, thickness, h - thickness);
}

void PlanNavigator::ViewMoved() {
    Session* session = plan_.GetSession();
    if (!session) return;
    const ViewTransform& view = session->View();
    // Setting a bar's range or value can emit valueChanged; without this flag Scrolled would write
    // the rounded values back into the view.
    syncing_ = true;
    const bool magnified = view.Zoom() > 1;
    const std::pair<QScrollBar*, ScrollRange> bars[] = {{horizontal_, view.Horizontal()}, {vertical_, view.Vertical()}};
    for (const auto& [bar, range] : bars) {
        // An excess above half a pixel rounds to a range of at least 1, so a bar that shows has
        // somewhere to go.
        const bool needed = magnified && range.Total > range.Page + 0.5;
        if (needed) {
            // The range comes before the value, since setValue clamps to the range in force.
            bar->setRange(0, static_cast<int>(std::lround(range.Total - range.Page)));
            bar->setPageStep(static_cast<int>(std::lround(range.Page)));
            bar->setSingleStep(std::max(1, static_cast<int>(range.Page / 20)));
            bar->setValue(static_cast<int>(std::lround(range.Position)));
        }
        bar->setVisible(needed);
    }
    syncing_ = false;
    PlaceScrollBars();

    // The plan moved under a pointer that did not: it now points at other counts.
    const QPointF at = plan_.mapFromGlobal(QCursor::pos().toPointF());
    // Left out during a pan, whose held middle button would reach the session as button code 4
    // although its press was kept from the plan.
    if (!panning_ && plan_.rect().contains(at.toPoint()) && plan_.underMouse())
        session->PointerMoved(PlanWidget::ButtonCode(QApplication::mouseButtons()), plan_.ToTablet(at).x(),
                              plan_.ToTablet(at).y());
}

void PlanNavigator::Scrolled() {
    Session* session = plan_.GetSession();
    if (syncing_ || !session) return;
    session->View().ScrollTo(horizontal_->value(), vertical_->value());
    Changed();
}

void PlanNavigator::Changed() {
    if (Session* session = plan_.GetSession()) session->ViewChanged();
}

void PlanNavigator::EndPan() {
    panning_ = false;
    // cursor() also returns an inherited cursor, so putting that back with setCursor would pin it
    // to the plan; unsetCursor lets it be inherited again.
    if (hadCursor_) plan_.setCursor(savedCursor_);
    else plan_.unsetCursor();
}

bool PlanNavigator::eventFilter(QObject* watched, QEvent* event) {
    Session* session = plan_.GetSession();
    if (watched != &plan_ || !session) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize: PlaceScrollBars(); break;
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        // A purely sideways wheel movement is left to the widget.
        if (delta == 0) return false;
        const QPointF at = wheel->position();
        // A delta of 120 zooms by one Step. The power makes finer wheels add up to the same: two
        // events of 60 multiply to one Step.
        session->View().ZoomBy(std::pow(ViewTransform::Step, delta / 120.0), at.x(), at.y());
        Changed();
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Left unhandled, the press goes on to the plan widget as a measuring press.
        if (mouse->button() != Qt::MiddleButton || session->View().Zoom() <= 1) return false;
        panning_ = true;
        panFrom_ = mouse->position();
        hadCursor_ = plan_.testAttribute(Qt::WA_SetCursor);
        savedCursor_ = plan_.cursor();
        plan_.setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!panning_) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // By whole device pixels, the rest kept for the next move: a drawing under the plan then
        // moves by whole pixels and only the strip it uncovers is drawn.
        const qreal ratio = plan_.devicePixelRatioF();
        const QPointF by = mouse->position() - panFrom_;
        // At ratio 2 a move of 0.7 is 1.4 device pixels: the view pans by 0.5, and since panFrom_
        // advances by only that much, 0.2 is left over.
        const QPointF whole(std::round(by.x() * ratio) / ratio, std::round(by.y() * ratio) / ratio);
        panFrom_ += whole;
        session->View().PanPixels(whole.x(), whole.y());
        Changed();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Another button let go during a pan does not end it.
        if (!panning_ || mouse->button() != Qt::MiddleButton) return false;
        EndPan();
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrava
