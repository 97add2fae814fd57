#pragma once
#include <QCursor>
#include <QObject>
#include <QPointF>

class QScrollBar;

namespace kestrava {

class PlanWidget;

// Zoom and pan of the plan view by the pointer: the wheel zooms about the pointer, a middle-button
// drag pans while the view is magnified (at fit the middle button stays a measuring button), and two
// scroll bars over the view's edges show and move where the view is.
class PlanNavigator : public QObject {
    Q_OBJECT
public:
    explicit PlanNavigator(PlanWidget& plan);

    // The view moved (by any means): the scroll bars follow, and the pointer's position in counts is
    // read again, so that the rubber band follows it at once.
    void ViewMoved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceScrollBars();
    void Scrolled();
    void Changed();
    void EndPan();

    PlanWidget& plan_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
    bool panning_ = false;
    bool syncing_ = false;
    QPointF panFrom_;
    bool hadCursor_ = false;
    QCursor savedCursor_;
};

} // namespace kestrava
