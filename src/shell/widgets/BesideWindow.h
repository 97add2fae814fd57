#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kestrava {

// Where a window of `frame` size goes so that it leaves `keepClear` (the window the user works in)
// uncovered: right of it, else left, else below, else above, each inside `screen`; where none has
// room, against the edge of the screen on the side with the most room, so that it covers as little
// of `keepClear`, and as little of its middle, as the screen allows. Returns the frame's top-left.
QPoint BesideWindow(const QRect& keepClear, const QSize& frame, const QRect& screen);

// Moves `dialog`, not yet shown, beside `window`, on the screen that shows the window; the dialog's
// frame is taken to be as thick as the window's.
void PlaceBesideWindow(QWidget* dialog, const QWidget* window);

} // namespace kestrava
