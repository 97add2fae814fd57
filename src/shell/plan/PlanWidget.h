#pragma once
#include "platform/qt/ui/ImageSurface.h"
#include "shell/plan/SnapMarker.h"

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <memory>

class QPushButton;

namespace kestrava {

class DrawingLayer;
class FramePacer;
class PlanNavigator;
class Session;
class VertexHandles;

// The plan area of the main window: shows the plan image pixel for pixel, carries the Start button,
// and passes pointer events to the session in tablet counts.
class PlanWidget : public QWidget {
    Q_OBJECT
public:
    explicit PlanWidget(QWidget* parent = nullptr);
    ~PlanWidget() override;

    ImageSurface& Surface() { return surface_; }
    QPushButton* StartButton() const { return start_; }
    // Pointer events and resizes go to the session from now on; its view takes the plan's size.
    void SetSession(Session* session);
    Session* GetSession() const { return session_; }

    // Tablet counts of a point in widget coordinates, at full precision, and back: through the
    // session's view once there is one, else through the plan image's frame.
    QPointF ToTablet(QPointF widgetPos) const;
    QPointF ToWidget(double x, double y) const;
    // The view was zoomed or panned.
    void ViewMoved();
    // The drawing painted under the plan image (multiplied with it, so the plan's white is clear).
    void SetUnderlay(DrawingLayer* layer) { underlay_ = layer; }

    FramePacer& Pacer() { return *pacer_; }
    // Where a press would snap, shown before it; it follows the session's target (none: hidden) after
    // each pointer event, and when told.
    const SnapMarker& Marker() const { return marker_; }
    void ShowSnapTarget();

    // Button codes as the reader knows them: 1 left, 2 right, 4 middle.
    static int ButtonCode(Qt::MouseButtons buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ImageSurface surface_;
    QPushButton* start_ = nullptr;
    Session* session_ = nullptr;
    PlanNavigator* navigator_ = nullptr;
    DrawingLayer* underlay_ = nullptr;
    QRect unpainted_; // drawn on the image since the last paint
    SnapMarker marker_;
    std::unique_ptr<FramePacer> pacer_; // at most one paint a display frame
    std::unique_ptr<VertexHandles> handles_; // the selected figure's corners, edited with the mouse
};

} // namespace kestrava
