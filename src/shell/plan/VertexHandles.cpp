/*
 * Turns mouse and key events on the plan into edits of the selected figure's corners, and paints
 * those corners as squares. Press decides whether a gesture belongs to the handles and sets held_;
 * Move and Release claim their events only while it is set. Corner positions are worked out anew
 * from the session for each event, so a zoom or an edit in between cannot leave them out of date.
 * A handler that returns false has left the event for others.
 */
#include "shell/plan/VertexHandles.h"

#include "core/session/Session.h"
#include "shell/plan/PlanWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// Big enough to grab, small beside the corners of a room at any zoom that shows its edges.
constexpr double HandleSize = 7;
const QColor ChosenColour(255, 0, 255); // the selected figure's colour on the plan

// Projects p onto the line and clamps to the segment's ends. From (0,0) to (10,0), the point
// (13,4) gives t = 1.3, clamped to 1, and a distance of 5. A segment of no length counts as the
// point a.
double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

bool Closes(const Session& s) {
    const Figure* f = s.Figures().FindLetter(s.SelectedFigure());
    return f && f->Kind == FigureKind::Outline;
}

} // namespace

Session* VertexHandles::S() const { return plan_.GetSession(); }

std::vector<QPointF> VertexHandles::Corners() const {
    std::vector<QPointF> corners;
    if (!S()) return corners;
    for (const TabletPoint& p : S()->SelectedVertices()) corners.push_back(plan_.ToWidget(p.X, p.Y));
    return corners;
}

std::optional<std::size_t> VertexHandles::CornerAt(const std::vector<QPointF>& corners, QPointF at) const {
    std::optional<std::size_t> nearest;
    // Starting at Reach makes it the limit as well: a corner exactly 6 pixels away still counts,
    // and of two equally near the later one wins.
    double best = Reach;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const QPointF d = corners[i] - at;
        if (const double r = std::hypot(d.x(), d.y()); r <= best) best = r, nearest = i;
    }
    return nearest;
}

std::optional<std::size_t> VertexHandles::EdgeAt(const std::vector<QPointF>& corners, QPointF at) const {
    const std::size_t n = corners.size();
    // An outline of 4 corners has 4 edges, the last running from corner 3 back to 0; an open
    // figure of 4 has 3. Two corners never get a return edge, which would repeat the first. With
    // no corners n - 1 wraps to a huge number, which the loop's n > 1 test keeps from being used.
    const std::size_t edges = n > 2 && Closes(*S()) ? n : n - 1;
    std::optional<std::size_t> nearest;
    double best = Reach;
    for (std::size_t i = 0; n > 1 && i < edges; ++i)
        if (const double r = DistanceToSegment(at, corners[i], corners[(i + 1) % n]); r <= best) best = r, nearest = i;
    return nearest;
}

// Walks the session's flat point list, where figures follow one another and End marks the last
// point of each; `first` is the index at which the current figure starts. Distances are measured
// in widget pixels, so the reach feels the same at any zoom.
int VertexHandles::FigureAt(QPointF at) const {
    const auto& points = S()->Points().Points();
    int nearest = 0;
    double best = Reach;
    std::size_t first = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF p = plan_.ToWidget(points[i].X, points[i].Y);
        // A count's markers and a figure's first point stand alone; every other point ends an edge.
        const bool edge = i > first && points[i].Marker == 0 && points[i - 1].Marker == 0;
        const double r = edge ? DistanceToSegment(at, plan_.ToWidget(points[i - 1].X, points[i - 1].Y), p)
                              : std::hypot(p.x() - at.x(), p.y() - at.y());
        if (r <= best) {
            best = r;
            // The figure's letter is on its last point.
            std::size_t end = i;
            while (end < points.size() && !points[end].End) ++end;
            // Points with no End after them have no letter to return yet, so they give 0.
            nearest = end < points.size() ? points[end].Letter : 0;
        }
        if (points[i].End) first = i + 1;
    }
    return nearest;
}

std::optional<std::size_t> VertexHandles::Chosen() const {
    // A corner index means something only for the figure it was chosen on, so the choice does not
    // count while another figure is selected.
    if (!S() || chosenOf_ == 0 || chosenOf_ != S()->SelectedFigure()) return std::nullopt;
    return chosen_;
}

void VertexHandles::Choose(std::optional<std::size_t> corner) {
    chosenOf_ = corner && S() ? S()->SelectedFigure() : 0;
    chosen_ = corner.value_or(0);
    plan_.update();
}

bool VertexHandles::Press(const QMouseEvent& event) {
    Session* s = S();
    if (!s || event.button() != Qt::LeftButton || !s->PlanEditsFigures()) return false;
    const QPointF at = event.position();
    if (event.modifiers() & Qt::ControlModifier) {
        // Ctrl+click on no figure with none selected is a press like any other, as it always was.
        const int figure = FigureAt(at);
        if (figure == 0 && s->SelectedFigure() == 0) return false;
        s->SelectFigureOnPlan(figure);
        Choose(std::nullopt);
        held_ = true;
        return true;
    }
    const std::vector<QPointF> corners = Corners();
    if (corners.empty()) return false;
    // Corners are tried before edges, because a press on a corner also lies on the edges that meet
    // there.
    if (const auto corner = CornerAt(corners, at)) {
        dragging_ = corner;
        Choose(corner);
    } else if (!EdgeAt(corners, at)) {
        return false;
    }
    // A press on an edge is kept for the double-click that puts a corner there.
    held_ = true;
    return true;
}

bool VertexHandles::Move(const QMouseEvent& event) {
    if (!held_) return false;
    if (dragging_ && (event.buttons() & Qt::LeftButton)) {
        const QPointF to = plan_.ToTablet(event.position());
        // When the session refuses the drag, only dragging_ is cleared. held_ stays set, so the
        // rest of the gesture is still claimed and does not reach the session as stray moves.
        if (!S()->DragVertex(*dragging_, {to.x(), to.y()})) dragging_.reset();
    }
    return true;
}

bool VertexHandles::Release() {
    if (!held_) return false;
    held_ = false;
    if (dragging_) S()->DropVertex();
    dragging_.reset();
    return true;
}

bool VertexHandles::DoubleClick(const QMouseEvent& event) {
    Session* s = S();
    if (!s || event.button() != Qt::LeftButton || (event.modifiers() & Qt::ControlModifier)) return false;
    const std::vector<QPointF> corners = Corners();
    if (corners.empty()) return false;
    const QPointF at = event.position();
    // A double-click on a corner is taken but changes nothing, so no second corner is put on top
    // of it. held_ is set because Qt sends the double-click in place of the second press, and its
    // release is still to come.
    if (CornerAt(corners, at)) {
        held_ = true;
        return true;
    }
    const auto edge = EdgeAt(corners, at);
    if (!edge) return false;
    const QPointF p = plan_.ToTablet(at);
    // The new corner follows the one its edge starts from: on edge 2 it becomes corner 3, and on
    // the closing edge of 4 corners it becomes corner 4, at the end.
    if (s->InsertVertex(*edge, {p.x(), p.y()})) Choose(*edge + 1);
    held_ = true;
    return true;
}

bool VertexHandles::WantsKey(const QKeyEvent& event) const {
    // The keypad modifier is masked out so that the numeric keypad's Delete works too; any other
    // modifier leaves the key alone.
    if (event.key() != Qt::Key_Delete || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    const auto chosen = Chosen();
    return chosen && *chosen < Corners().size();
}

bool VertexHandles::Key(const QKeyEvent& event) {
    if (!WantsKey(event)) return false;
    // Read before the choice is cleared, since Chosen() is empty afterwards. The choice must go
    // because removing a corner shifts the indices behind it.
    const std::size_t corner = *Chosen();
    Choose(std::nullopt);
    S()->RemoveVertex(corner);
    return true;
}

void VertexHandles::Paint(QPainter& painter) const {
    const std::vector<QPointF> corners = Corners();
    if (corners.empty()) return;
    const auto chosen = Chosen();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    for (std::size_t i = 0; i < corners.size(); ++i) {
        painter.setBrush(chosen == i ? ChosenColour : QColor(Qt::white));
        painter.drawRect(QRectF(corners[i].x() - HandleSize / 2, corners[i].y() - HandleSize / 2, HandleSize, HandleSize));
    }
    painter.restore();
}

} // namespace kestrava
