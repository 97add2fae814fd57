#pragma once
#include "platform/qt/ImageSurface.h"

#include <QPointF>
#include <QRect>
#include <QWidget>

class QPushButton;

namespace kestrava {

class Session;

// The plan area of the main window: shows the plan image pixel for pixel, carries the Start button,
// and passes pointer events to the session in tablet counts.
class PlanWidget : public QWidget {
    Q_OBJECT
public:
    explicit PlanWidget(QWidget* parent = nullptr);

    ImageSurface& Surface() { return surface_; }
    QPushButton* StartButton() const { return start_; }
    // Pointer events and resizes go to the session from now on.
    void SetSession(Session* session) { session_ = session; }

    // Tablet counts of a point in widget coordinates, and back (frame of the plan image).
    QPointF ToTablet(QPointF widgetPos) const { return surface_.ToFrame(widgetPos); }
    QPointF ToWidget(double x, double y) const { return surface_.ToPixels(x, y); }

    // Button codes as the reader knows them: 1 left, 2 right, 4 middle.
    static int ButtonCode(Qt::MouseButtons buttons);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ImageSurface surface_;
    QPushButton* start_ = nullptr;
    Session* session_ = nullptr;
    QRect unpainted_; // drawn on the image since the last paint
};

} // namespace kestrava
