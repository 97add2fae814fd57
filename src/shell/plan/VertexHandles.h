#pragma once
#include <QPointF>

#include <cstddef>
#include <optional>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace kestrava {

class PlanWidget;
class Session;

// The corners of the selected figure on the plan, as small squares the mouse edits while nothing is
// being traced: Ctrl+click on a figure's edge selects it (on nothing, selects none); a press on a corner
// drags it, the figure and the totals following; a double-click on an edge puts a corner there; Delete
// removes the corner pressed last. Every other press, and every press while a figure is traced or a wait
// of the session's own wants it (a label, a scale's two points), goes on to the session as before.
class VertexHandles {
public:
    explicit VertexHandles(PlanWidget& plan) : plan_(plan) {}

    // Each is true when the event was the handles' own.
    bool Press(const QMouseEvent& event);
    bool Move(const QMouseEvent& event);
    bool Release();
    bool DoubleClick(const QMouseEvent& event);
    // Delete with a corner chosen: the plan keeps the key from the menus' Delete Figure.
    bool WantsKey(const QKeyEvent& event) const;
    bool Key(const QKeyEvent& event);
    void Paint(QPainter& painter) const;

    // How near, in pixels, a press must be to a corner or an edge to be on it.
    static constexpr double Reach = 6;

private:
    Session* S() const;
    // The selected figure's corners in widget pixels; none when it cannot be edited now.
    std::vector<QPointF> Corners() const;
    std::optional<std::size_t> CornerAt(const std::vector<QPointF>& corners, QPointF at) const;
    // The corner an edge starts from.
    std::optional<std::size_t> EdgeAt(const std::vector<QPointF>& corners, QPointF at) const;
    // The letter of the figure with a line or a marker nearest the point within reach; 0 for none.
    int FigureAt(QPointF at) const;
    std::optional<std::size_t> Chosen() const;
    void Choose(std::optional<std::size_t> corner);

    PlanWidget& plan_;
    std::optional<std::size_t> dragging_;
    std::size_t chosen_ = 0; // the corner Delete removes, of the figure chosenOf_
    int chosenOf_ = 0;
    bool held_ = false; // the press was the handles' own: so are its moves and its release
};

} // namespace kestrava
