#pragma once
#include "core/view/LabelStore.h"
#include "core/geometry/PointList.h"
#include "core/view/ViewTransform.h"
#include "digitiser/DigitiserState.h"
#include "platform/Surface.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// A scale region as the plan shows it: its corners in counts (a registered sheet may lie turned) and
// its scale, written at its first corner.
struct PlanRegion {
    std::array<TabletPoint, 4> Corners;
    std::string Text; // "1:20"
};

// A figure that belongs to a takeoff item, as the plan draws it in the item's colour: its outline
// filled see-through (an area item's) and its lines over the black ones, or a count's numbered markers
// over the black ones. The points are the figure's, valid while the plan draws.
struct FigurePaint {
    const std::vector<TabletPoint>* Points = nullptr;
    Rgb Colour;
    bool Fill = false;
    bool Markers = false; // the points are a count's markers, numbered from 1, joined to nothing
};
using FigurePaints = std::vector<FigurePaint>;

// The live drawing of the tablet on the main window: frame, white tablet area, figures, letters and
// labels. The cursor and rubber band are drawn by the reader.
class PlanView {
public:
    PlanView(Surface& surface, DigitiserState& state, const PointList& points, const LabelStore& labels);

    // The whole plan in tablet counts: x from -35r to (W + 10)r, y from -40r up to 1.15Hr, and as far
    // as a drawing's sheet, or the figures of a reopened job, reach past it.
    CountRect Content() const;
    void SetDrawingExtent(std::optional<CountRect> extent) { drawing_ = extent; }
    void SetFiguresExtent(std::optional<CountRect> extent) { figures_ = extent; }
    // The shown sheet's scale regions, drawn faintly under the figures.
    void SetRegions(std::vector<PlanRegion> regions) { regions_ = std::move(regions); }
    const std::vector<PlanRegion>& Regions() const { return regions_; }
    // The cut-outs of the shown sheet's figures, asked for at each repaint; drawn dashed inside them.
    using CutoutOutlines = std::vector<std::vector<TabletPoint>>;
    void SetCutouts(std::function<CutoutOutlines()> cutouts) { cutouts_ = std::move(cutouts); }
    // Dashes of `dash` counts with gaps of half that, in black, whatever lies under them.
    static void DrawCutouts(Surface& target, const CutoutOutlines& cutouts, double dash);
    // The shown sheet's figures that have an item, asked for at each repaint. Figures without one are
    // drawn as they always were.
    void SetFigurePaints(std::function<FigurePaints()> paints) { paints_ = std::move(paints); }
    // The fills go under the black figures, the coloured lines over them.
    static void DrawItemFills(Surface& target, const FigurePaints& paints);
    // Markers as crosses of `markerSize` counts.
    static void DrawItemLines(Surface& target, const FigurePaints& paints, double markerSize);
    // A count's marker on this plan, in counts.
    double MarkerSize() const;
    // The surface's frame: the part of the plan the view shows, one scale on both axes.
    void SetFrame();
    // Start: frame, white tablet in copy mode, then exclusive-or for the rest of the run.
    void Prepare();
    // Repaints the tablet, the stored figures (black) with their letters, and the labels. Does nothing
    // during the tablet test. The history windows are the caller's.
    bool Redraw();
    void DrawSegment(double x1, double y1, double x2, double y2);
    // The arc from (x0, y0) through (xm, ym) to (x1, y1), drawn as the segments are.
    void DrawArc(double x0, double y0, double xm, double ym, double x1, double y1);
    void EraseRubberBand();
    void DrawLetter(const std::string& letter, double x, double y);
    void DrawLabelAt(const std::string& text, double x, double y);
    // The figures, letters and labels on another surface (a printed page), in blackness mode; a count's
    // markers as crosses of `markerSize` counts with their numbers.
    static void DrawFigures(Surface& target, const PointList& points, Rgb letterColour, double markerSize);
    // A count's marker: a cross with its number beside it.
    void DrawMarker(double x, double y, int number);
    static void DrawMarkerOn(Surface& target, double x, double y, int number, double size,
                             Rgb colour = colours::Black);
    Surface& Target() { return surface_; }
    // The figure selected in the figures list is drawn in the highlight colour; 0 = none.
    void SetHighlight(int letter) { highlight_ = letter; }
    int Highlight() const { return highlight_; }
    ViewTransform& View() { return view_; }
    const ViewTransform& View() const { return view_; }

private:
    void DrawStored();
    void DrawRegions();
    void DrawBlack(const std::vector<TabletPoint>& line);

    Surface& surface_;
    DigitiserState& state_;
    const PointList& points_;
    const LabelStore& labels_;
    int highlight_ = 0;
    ViewTransform view_;
    std::optional<CountRect> drawing_;
    std::optional<CountRect> figures_;
    std::vector<PlanRegion> regions_;
    std::function<CutoutOutlines()> cutouts_;
    std::function<FigurePaints()> paints_;
};

} // namespace kestrava
