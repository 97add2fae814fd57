#pragma once
#include <QImage>
#include <QScrollBar>

namespace kestrava {

// A scroll bar over the plan view, painted as QScrollBar paints itself. Upright, while the pointer is
// neither on it nor holding it (as through every zoom and pan by wheel, drag or key), it is painted in
// bands of rows: Qt hands each fill of more than 96 rows to its thread pool, which for a view-high bar
// took longer on a busy machine than the rest of a pan step.
class PlanScrollBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int BandRows = 64;
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage band_;
};

} // namespace kestrava
