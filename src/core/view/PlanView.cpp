#include "core/view/PlanView.h"

#include "core/figures/FigureLetters.h"
#include "core/geometry/FigurePieces.h"
#include "digitiser/CrossCursor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrava {

namespace {
// Light and thin, so the region is seen without hiding the drawing or the figures.
constexpr Rgb RegionColour{150, 180, 225};
// An area item's fill: the drawing and the black outline stay readable through it.
constexpr double ItemFillOpacity = 0.25;
// A count's marker on the tablet: big enough to hit with the eye, small beside a door on a 1:100 plan.
constexpr double MarkerMillimetres = 3;
} // namespace

PlanView::PlanView(Surface& surface, DigitiserState& state, const PointList& points, const LabelStore& labels)
    : surface_(surface), state_(state), points_(points), labels_(labels) {}

CountRect PlanView::Content() const {
    const double r = state_.Resolution;
    CountRect frame{-35 * r, 1.15 * state_.TabletHeight * r, (state_.TabletWidth + 10) * r, -40 * r};
    if (drawing_) frame = United(frame, *drawing_);
    return figures_ ? United(frame, *figures_) : frame;
}

void PlanView::SetFrame() {
    view_.SetContent(Content());
    const CountRect v = view_.Visible();
    surface_.SetFrame(v.Left, v.Top, v.Right, v.Bottom);
}

void PlanView::Prepare() {
    SetFrame();
    surface_.SetPenMode(PenMode::Copy);
    const double r = state_.Resolution;
    surface_.FillRect(0, 0, state_.TabletWidth * r, state_.TabletHeight * r, colours::White);
    DrawRegions();
    // A job opened before Start has its figures shown again on the fresh tablet.
    if (points_.Count() > 0) DrawStored();
    surface_.SetPenMode(PenMode::Xor);
    surface_.Refresh();
}

void PlanView::DrawRegions() {
    for (const PlanRegion& region : regions_) {
        const auto& c = region.Corners;
        for (std::size_t i = 0; i < c.size(); ++i) {
            const TabletPoint& a = c[i];
            const TabletPoint& b = c[(i + 1) % c.size()];
            surface_.Line(a.X, a.Y, b.X, b.Y, RegionColour);
        }
        surface_.Text(c[0].X, c[0].Y, region.Text, RegionColour);
    }
}

void PlanView::DrawStored() {
    const FigurePaints paints = paints_ ? paints_() : FigurePaints{};
    DrawItemFills(surface_, paints);
    DrawFigures(surface_, points_, colours::Red, MarkerSize());
    DrawItemLines(surface_, paints, MarkerSize());
    if (cutouts_) DrawCutouts(surface_, cutouts_(), 2 * state_.Resolution);
    if (highlight_ == 0) return;
    const auto [first, end] = points_.RangeOfLetter(highlight_);
    surface_.SetPenMode(PenMode::Copy);
    const auto& list = points_.Points();
    ForEachPiece(list, first, end,
                 [&](double x1, double y1, double x2, double y2) { surface_.Line(x1, y1, x2, y2, colours::Magenta); });
}

bool PlanView::Redraw() {
    if (state_.MeasureStatus == "Testing") return false;
    state_.LastCursor.X = 999;
    SetFrame();
    surface_.SetPenMode(PenMode::Copy);
    const double r = state_.Resolution;
    surface_.FillRect(0, 0, state_.TabletWidth * r, state_.TabletHeight * r, colours::White);
    DrawRegions();
    DrawStored();
    surface_.SetPenMode(PenMode::Xor);
    for (const auto& label : labels_.Labels()) DrawLabelAt(label.Text, label.X, label.Y);
    surface_.Refresh();
    return true;
}

void PlanView::DrawFigures(Surface& target, const PointList& points, Rgb letterColour, double markerSize) {
    target.SetPenMode(PenMode::Blackness);
    const auto& list = points.Points();
    // A count's markers are joined to nothing; every other point to the one before it, as a line or an arc.
    ForEachPiece(list, 0, list.size(), [&](double x1, double y1, double x2, double y2) {
        target.Line(x1, y1, x2, y2, colours::Black);
    });
    for (const auto& p : list) {
        if (p.Marker > 0) DrawMarkerOn(target, p.X, p.Y, p.Marker, markerSize);
        // Each figure carries the letter it was given, so a dropped outline does not shift the others.
        if (p.End && p.Letter != 0) target.Text(p.X, p.Y, FigureName(p.Letter), letterColour);
    }
}

void PlanView::DrawItemFills(Surface& target, const FigurePaints& paints) {
    std::vector<SurfacePoint> outline;
    for (const FigurePaint& paint : paints) {
        if (!paint.Fill || !paint.Points || paint.Points->size() < 3) continue;
        outline.clear();
        for (const TabletPoint& p : *paint.Points) outline.push_back({p.X, p.Y});
        target.FillPolygon(outline, paint.Colour, ItemFillOpacity);
    }
}

double PlanView::MarkerSize() const { return MarkerMillimetres * state_.Resolution; }

void PlanView::DrawItemLines(Surface& target, const FigurePaints& paints, double markerSize) {
    if (paints.empty()) return;
    const PenMode mode = target.GetPenMode();
    target.SetPenMode(PenMode::Copy);
    for (const FigurePaint& paint : paints) {
        if (!paint.Points) continue;
        const auto& list = *paint.Points;
        if (paint.Markers) {
            for (std::size_t i = 0; i < list.size(); ++i)
                DrawMarkerOn(target, list[i].X, list[i].Y, static_cast<int>(i) + 1, markerSize, paint.Colour);
            continue;
        }
        for (std::size_t i = 1; i < list.size(); ++i)
            target.Line(list[i - 1].X, list[i - 1].Y, list[i].X, list[i].Y, paint.Colour);
    }
    target.SetPenMode(mode);
}

void PlanView::DrawMarkerOn(Surface& target, double x, double y, int number, double size, Rgb colour) {
    const double h = size / 2;
    target.Line(x - h, y - h, x + h, y + h, colour);
    target.Line(x - h, y + h, x + h, y - h, colour);
    // Up and to the right of the cross, clear of the letter at the last marker.
    target.Text(x + h, y + h, std::to_string(number), colour);
}

void PlanView::DrawMarker(double x, double y, int number) {
    EraseRubberBand();
    const PenMode mode = surface_.GetPenMode();
    surface_.SetPenMode(PenMode::Blackness);
    DrawMarkerOn(surface_, x, y, number, MarkerMillimetres * state_.Resolution);
    surface_.SetPenMode(mode);
    surface_.Refresh();
}

void PlanView::DrawCutouts(Surface& target, const CutoutOutlines& cutouts, double dash) {
    if (!(dash > 0)) return;
    const PenMode mode = target.GetPenMode();
    target.SetPenMode(PenMode::Blackness);
    for (const auto& outline : cutouts)
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const TabletPoint& a = outline[i];
            const TabletPoint& b = outline[(i + 1) % outline.size()];
            const double length = std::hypot(b.X - a.X, b.Y - a.Y);
            if (!(length > 0) || !std::isfinite(length)) continue;
            // Long edges are not cut into more dashes than a screen could show.
            const double step = std::max(dash * 1.5, length / 2000);
            for (double at = 0; at < length; at += step) {
                const double to = std::min(at + step * 2 / 3, length);
                target.Line(a.X + (b.X - a.X) * at / length, a.Y + (b.Y - a.Y) * at / length,
                            a.X + (b.X - a.X) * to / length, a.Y + (b.Y - a.Y) * to / length, colours::Black);
            }
        }
    target.SetPenMode(mode);
}

void PlanView::DrawSegment(double x1, double y1, double x2, double y2) { DrawBlack({{x1, y1}, {x2, y2}}); }

void PlanView::DrawArc(double x0, double y0, double xm, double ym, double x1, double y1) {
    DrawBlack(FlattenArc(x0, y0, xm, ym, x1, y1));
}

void PlanView::DrawBlack(const std::vector<TabletPoint>& line) {
    EraseRubberBand();
    // Black whatever lies under it, as the repaint draws it: in exclusive-or a shared edge of two plots,
    // or an outline traced twice, would vanish. The cross over the new point is taken off first and put
    // back after, so that taking it off later does not cut the segment.
    const bool cross = state_.CrossShown && state_.LastCursor.X != 999;
    if (cross) DrawCross(surface_, state_.LastCursor, state_.CrossSize);
    const PenMode mode = surface_.GetPenMode();
    surface_.SetPenMode(PenMode::Blackness);
    for (std::size_t i = 1; i < line.size(); ++i)
        surface_.Line(line[i - 1].X, line[i - 1].Y, line[i].X, line[i].Y, colours::Black);
    surface_.SetPenMode(mode);
    if (cross) DrawCross(surface_, state_.LastCursor, state_.CrossSize);
    surface_.Refresh();
}

void PlanView::EraseRubberBand() {
    if (state_.LastCursor.X == 999) return;
    surface_.Line(state_.PreviousPoint.X, state_.PreviousPoint.Y, state_.LastCursor.X, state_.LastCursor.Y,
                  colours::Cyan);
}

void PlanView::DrawLetter(const std::string& letter, double x, double y) {
    surface_.Text(x, y, letter, colours::Red);
    surface_.Refresh();
}

void PlanView::DrawLabelAt(const std::string& text, double x, double y) {
    surface_.Text(x, y, text, colours::Blue);
    surface_.Refresh();
}

} // namespace kestrava
