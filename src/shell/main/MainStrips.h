#pragma once

class QFrame;
class QWidget;

namespace kestrava {

// The raised strip along the top of the main window: the accumulator buttons, the five results with
// their captions, the logo and the product name.
QFrame* BuildResultsStrip(QWidget* parent);
// The raised strip along the bottom: position, scale, units, slope, depth, rate and status, each a
// caption over its box, and the two status lights.
QFrame* BuildStatusStrip(QWidget* parent);

} // namespace kestrava
