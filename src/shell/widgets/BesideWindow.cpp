#include "shell/widgets/BesideWindow.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestrava {

namespace {

// The top-left that keeps a frame of `size` inside `screen` and nearest to `at`.
QPoint Inside(QPoint at, const QSize& size, const QRect& screen) {
    const int x = std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace

QPoint BesideWindow(const QRect& keepClear, const QSize& frame, const QRect& screen) {
    const int right = screen.right() - keepClear.right();
    const int left = keepClear.left() - screen.left();
    const int below = screen.bottom() - keepClear.bottom();
    const int above = keepClear.top() - screen.top();
    if (frame.width() <= right) return Inside({keepClear.right() + 1, keepClear.top()}, frame, screen);
    if (frame.width() <= left) return Inside({keepClear.left() - frame.width(), keepClear.top()}, frame, screen);
    if (frame.height() <= below) return Inside({keepClear.right() + 1 - frame.width(), keepClear.bottom() + 1}, frame, screen);
    if (frame.height() <= above) return Inside({keepClear.right() + 1 - frame.width(), keepClear.top() - frame.height()}, frame, screen);
    // No room anywhere: against the screen's edge on the roomier side, at the bottom, where it hides
    // an edge of the window rather than its middle.
    const int x = right >= left ? screen.right() + 1 - frame.width() : screen.left();
    return Inside({x, screen.bottom() + 1 - frame.height()}, frame, screen);
}

void PlaceBesideWindow(QWidget* dialog, const QWidget* window) {
    if (!dialog || !window) return;
    const QScreen* screen = window->screen();
    if (!screen) return;
    dialog->adjustSize();
    const QRect outer = window->frameGeometry();
    const QSize decoration = outer.size() - window->size();
    dialog->move(BesideWindow(outer, dialog->size() + decoration, screen->availableGeometry()));
}

} // namespace kestrava
