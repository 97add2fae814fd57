#pragma once
#include <QEvent>
#include <QObject>

namespace kestrava::test {

// Counts the paint events of the widgets it is installed on.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        return false;
    }
    int Paints = 0;
};

} // namespace kestrava::test
