/*
 * Replaces the corners of a finished line or outline and carries the change through the figure
 * book, the plan's points, the totals, the history boxes and the undo stack. An edit goes from
 * Vertices, which is empty for a figure that Refusal turns down, through Remeasure to Put, which
 * swaps the figure. Reshape adds the history lines and one undo step at once; Drag calls Put at
 * each step and leaves both to EndDrag. Reshape, Undo and Redo end a running drag first, so that
 * steps are stacked in the order they were made.
 */
#include "core/measuring/VertexEdits.h"

#include "core/figures/FigureLetters.h"
#include "core/figures/OutlineQuality.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

bool Closed(const Figure& f) {
    return f.Kind == FigureKind::Outline && f.Points.size() > 1 && f.Points.front().X == f.Points.back().X &&
           f.Points.front().Y == f.Points.back().Y;
}

// Without the repeat a corner cannot be split in two by moving one of its copies: A B C A gives A
// B C.
std::vector<TabletPoint> Corners(const Figure& f) {
    std::vector<TabletPoint> c = f.Points;
    if (Closed(f)) c.pop_back();
    return c;
}

// The figure measured again over `corners` with the calibration it was finished with.
Figure Remeasured(const Figure& was, const std::vector<TabletPoint>& corners) {
    Figure f = was;
    const FigureCalibration& c = was.Calibration;
    // Metres per tablet count: a Scale of 100 and a Resolution of 40 give 100 / 1000 / 40 =
    // 0.0025, so 400 counts are 1.0 m.
    const double mpc = c.Scale / 1000 / c.Resolution;
    const double u = c.UnitsPerMetre;
    const bool outline = was.Kind == FigureKind::Outline;
    double counts = 0, twiceArea = 0;
    const std::size_t n = corners.size();
    // An outline has a closing segment back to its first corner, a line has none. The corners must
    // not be empty, as n - 1 would wrap round for a line.
    const std::size_t segments = outline ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const TabletPoint& a = corners[i];
        const TabletPoint& b = corners[(i + 1) % n];
        counts += std::hypot(b.X - a.X, b.Y - a.Y);
        // Shoelace sum, signed by the direction of tracing. A square of 400 by 400 counts gives
        // plus or minus 320000; half of that at 0.0025 m per count is 1.0 square metre.
        twiceArea += a.X * b.Y - b.X * a.Y;
    }
    f.Points = corners;
    // Asked of the old figure, because f holds the bare corners by now.
    if (Closed(was)) f.Points.push_back(corners.front());
    f.Length = counts * mpc * u;
    if (outline) {
        // The slope factor enters the area, and through it the volume, but not the length.
        const double area = std::fabs(twiceArea / 2) * mpc * mpc * u * u * c.SlopeFactor;
        f.Area = area;
        f.Volume = area * c.Depth * u;
        std::vector<QualityIssue> issues = CheckOutline(f.Points.size() > n ? f.Points : corners, 0, c.Resolution);
        // How the outline was closed when traced stays true of it.
        if (std::find(was.Issues.begin(), was.Issues.end(), QualityIssue::SnappedGap) != was.Issues.end() &&
            std::find(issues.begin(), issues.end(), QualityIssue::SnappedGap) == issues.end())
            issues.insert(issues.begin(), QualityIssue::SnappedGap);
        f.Issues = issues;
    }
    // A RatePer that is none of the three leaves the old derived value, and a figure without one
    // gets none.
    if (f.Derived) {
        if (c.RatePer == "Length") f.Derived = f.Length * c.Rate;
        else if (c.RatePer == "Area") f.Derived = f.Area.value_or(0) * c.Rate;
        else if (c.RatePer == "Volume") f.Derived = f.Volume.value_or(0) * c.Rate;
    }
    return f;
}

Measurement Difference(const Figure& from, const Figure& to) {
    return {to.Length - from.Length, to.Area.value_or(0) - from.Area.value_or(0),
            to.Volume.value_or(0) - from.Volume.value_or(0), to.Derived.value_or(0) - from.Derived.value_or(0)};
}

} // namespace

std::optional<std::string> VertexEdits::Refusal(int letter) const {
    const Figure* f = book_.FindLetter(letter);
    if (!f) return std::string("Choose a figure to edit.");
    const std::string name = FigureName(letter);
    if (f->Kind == FigureKind::Count) return "Figure " + name + " is a count; its markers cannot be edited.";
    if (!f->Cutouts.empty()) return "Figure " + name + " has cut-outs; its corners cannot be edited.";
    // Remeasured knows a single scale and divides by Resolution. Written as !(x > 0), the test
    // turns away NaN as well as zero.
    if (!f->Calibration.FitPoints.empty() || !f->Calibration.FitDistances.empty() || !(f->Calibration.Resolution > 0))
        return "Figure " + name + " was measured with a fitted calibration; its corners cannot be edited.";
    const auto [first, end] = points_.RangeOfLetter(letter);
    if (first == end) return "Figure " + name + " is not on the plan shown.";
    // Remeasured joins the corners by straight segments, so an arc would lose its length and area.
    for (std::size_t i = first; i < end; ++i)
        if (points_.Points()[i].Arc) return "Figure " + name + " has arcs; its corners cannot be edited.";
    return std::nullopt;
}

// An empty list stands for a refusal: whatever the index, the callers' range check then fails and
// they ask Refusal for the reason.
std::vector<TabletPoint> VertexEdits::Vertices(int letter) const {
    const Figure* f = book_.FindLetter(letter);
    return f && !Refusal(letter) ? Corners(*f) : std::vector<TabletPoint>{};
}

std::optional<std::string> VertexEdits::Move(int letter, std::size_t vertex, TabletPoint to) {
    std::vector<TabletPoint> c = Vertices(letter);
    if (vertex >= c.size()) return Refusal(letter).value_or("There is no such corner.");
    c[vertex] = to;
    return Reshape(letter, std::move(c));
}

std::optional<std::string> VertexEdits::InsertAfter(int letter, std::size_t vertex, TabletPoint at) {
    std::vector<TabletPoint> c = Vertices(letter);
    if (vertex >= c.size()) return Refusal(letter).value_or("There is no such corner.");
    // After the last point of a line this lengthens the line.
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(vertex) + 1, at);
    return Reshape(letter, std::move(c));
}

std::optional<std::string> VertexEdits::Remove(int letter, std::size_t vertex) {
    std::vector<TabletPoint> c = Vertices(letter);
    if (vertex >= c.size()) return Refusal(letter).value_or("There is no such corner.");
    const bool outline = book_.FindLetter(letter)->Kind == FigureKind::Outline;
    // The closing repeat is not counted, so a triangle stored as four points has three corners and
    // can lose none.
    if (c.size() <= (outline ? 3u : 2u))
        return std::string(outline ? "An outline keeps at least three corners." : "A line keeps at least two points.");
    c.erase(c.begin() + static_cast<std::ptrdiff_t>(vertex));
    return Reshape(letter, std::move(c));
}

std::optional<std::string> VertexEdits::Remeasure(const Figure& before, const std::vector<TabletPoint>& corners,
                                                  Figure& after) const {
    // `after` is filled in even when the edit is refused, so callers must look at the result
    // before using it.
    after = Remeasured(before, corners);
    if (!std::isfinite(after.Length) || !std::isfinite(after.Area.value_or(0)))
        return std::string("The edit gives no number that can be counted, so it is not made.");
    if (Uncertainty) after.Uncertainty = Uncertainty(after);
    return std::nullopt;
}

std::optional<std::string> VertexEdits::Reshape(int letter, std::vector<TabletPoint> corners) {
    EndDrag();
    // A copy, since Put overwrites the book's record and the undo step needs the old values.
    const Figure before = *book_.FindLetter(letter);
    Figure after;
    if (auto refusal = Remeasure(before, corners, after)) return refusal;
    Apply(before, after, "edited ");
    done_.push_back({before, after, book_.DeletionCount()});
    undone_.clear();
    return std::nullopt;
}

std::optional<std::string> VertexEdits::Drag(int letter, std::size_t vertex, TabletPoint to) {
    if (dragged_ && dragged_->Letter != letter) EndDrag();
    std::vector<TabletPoint> c = Vertices(letter);
    if (vertex >= c.size()) return Refusal(letter).value_or("There is no such corner.");
    c[vertex] = to;
    const Figure now = *book_.FindLetter(letter);
    Figure after;
    if (auto refusal = Remeasure(now, c, after)) return refusal;
    // Kept from the first step that could be measured, while `now` is renewed at each step.
    // Lengths of 12.0, 12.2 and 12.4 change the totals by 0.2 twice, and EndDrag writes 12.0 ->
    // 12.4.
    if (!dragged_) dragged_ = now;
    Put(now, after);
    return std::nullopt;
}

bool VertexEdits::EndDrag() {
    if (!dragged_) return false;
    const Figure before = *dragged_;
    dragged_.reset();
    const Figure* after = book_.FindLetter(before.Letter);
    const auto same = [](const TabletPoint& a, const TabletPoint& b) { return a.X == b.X && a.Y == b.Y; };
    // A figure that is gone, or whose points are back where they began, leaves no line and no undo
    // step, and the redo list stays.
    if (!after || std::equal(after->Points.begin(), after->Points.end(), before.Points.begin(), before.Points.end(), same))
        return false;
    WriteHistories(before, *after, "edited ");
    done_.push_back({before, *after, book_.DeletionCount()});
    undone_.clear();
    return true;
}

// `from` is taken by value because Undo and Redo pass the book's own record, which Put overwrites;
// by reference, both sides of the arrow would show the new value.
void VertexEdits::Apply(Figure from, const Figure& to, const std::string& head) {
    Put(from, to);
    WriteHistories(from, to, head);
}

void VertexEdits::Put(const Figure& from, const Figure& to) {
    Figure* f = book_.FindLetter(from.Letter);
    const bool pending = book_.PendingIndex() >= 0 && book_.PendingIndex() == book_.IndexOfLetter(from.Letter);
    *f = to;
    // Whether the figure was added or subtracted is not part of the edit, so it survives the swap
    // and is in place before Adjust gets the figure.
    f->Accumulated = from.Accumulated;
    results_.Adjust(*f, Difference(from, to), pending);

    const auto [first, end] = points_.RangeOfLetter(from.Letter);
    // The number of points may change, so the whole run is taken out and put back at the same
    // index, which keeps the order of the other figures.
    points_.Take(first, end);
    std::vector<PointList::Point> points;
    for (const TabletPoint& p : to.Points) points.push_back({p.X, p.Y, false, 0});
    points.back().End = true;
    points.back().Letter = to.Letter;
    points_.Insert(first, points);
    book_.FigureChanged(to.Letter);
}

void VertexEdits::WriteHistories(const Figure& from, const Figure& to, const std::string& head) {
    const std::string name = head + FigureName(from.Letter) + ": ";
    const bool outline = from.Kind == FigureKind::Outline;
    auto line = [&](const char* box, const std::string& text) { model_.AppendText(box, name + text + "\r\n"); };
    line("TxtLHist", numbers::Fixed1(from.Length) + " -> " + numbers::Fixed1(to.Length));
    // An outline must have an area and a volume, as both are read unchecked.
    line("TxtAHist", outline ? numbers::Fixed1(*from.Area) + " -> " + numbers::Fixed1(*to.Area) : "n/a");
    line("TxtVHist", outline ? numbers::Fixed1(*from.Volume) + " -> " + numbers::Fixed1(*to.Volume) : "n/a");
    line("TxtCostHist", from.Derived ? numbers::Fixed2(*from.Derived) + " -> " + numbers::Fixed2(*to.Derived) : "n/a");
}

bool VertexEdits::CanUndo() const {
    return !done_.empty() && done_.back().Deletions == book_.DeletionCount() &&
           book_.FindLetter(done_.back().After.Letter);
}

bool VertexEdits::Undo() {
    EndDrag();
    if (!CanUndo()) return false;
    Done d = done_.back();
    done_.pop_back();
    Figure before = d.Before;
    // The figure may have been added or subtracted after the edit, so the state in the undo step
    // can be out of date.
    before.Accumulated = book_.FindLetter(d.After.Letter)->Accumulated;
    Apply(*book_.FindLetter(d.After.Letter), before, "undid edit of ");
    undone_.push_back(std::move(d));
    return true;
}

bool VertexEdits::CanRedo() const {
    return !undone_.empty() && undone_.back().Deletions == book_.DeletionCount() &&
           book_.FindLetter(undone_.back().Before.Letter);
}

bool VertexEdits::Redo() {
    EndDrag();
    // Ending a drag that changed the figure has just emptied the redo list, so Redo then does
    // nothing.
    if (!CanRedo()) return false;
    Done d = undone_.back();
    undone_.pop_back();
    Apply(*book_.FindLetter(d.Before.Letter), d.After, "edited ");
    done_.push_back(std::move(d));
    return true;
}

} // namespace kestrava
