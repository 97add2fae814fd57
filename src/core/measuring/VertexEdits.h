#pragma once
#include "core/figures/FigureBook.h"
#include "core/geometry/PointList.h"
#include "core/measuring/Results.h"
#include "platform/DisplayModel.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// Reshaping a finished line or outline by its vertices: moved, inserted, removed. The figure is
// measured again with its own calibration; the accumulators it was counted in (and the pending Add)
// change by the difference, each history window gets a line of its own ("edited A: 12.0 -> 12.4"),
// and Undo / Redo give back the values exactly as they were. Vertex indices count the figure's
// corners, without the closing repeat of an outline's first point.
class VertexEdits {
public:
    VertexEdits(FigureBook& book, PointList& points, Results& results, DisplayModel& model)
        : book_(book), points_(points), results_(results), model_(model) {}

    // The figure's corners, or the reason it cannot be edited.
    std::optional<std::string> Refusal(int letter) const;
    std::vector<TabletPoint> Vertices(int letter) const;

    // Each returns the reason when nothing changed.
    std::optional<std::string> Move(int letter, std::size_t vertex, TabletPoint to);
    // A new corner between `vertex` and the one after it (the first, for an outline's last).
    std::optional<std::string> InsertAfter(int letter, std::size_t vertex, TabletPoint at);
    std::optional<std::string> Remove(int letter, std::size_t vertex);
    // A corner dragged with the mouse: the figure, the plan and the totals follow each step; the history
    // windows get their line and the undo stack its one step when the drag ends. False from EndDrag
    // when nothing was dragged.
    std::optional<std::string> Drag(int letter, std::size_t vertex, TabletPoint to);
    bool EndDrag();
    bool Dragging() const { return dragged_.has_value(); }

    // The figure's plus-or-minus for its new points; without it the old one stays.
    std::function<FigureUncertainty(const Figure& figure)> Uncertainty;

    // The last edit, unless a figure was deleted since (Undo brings that back first).
    bool CanUndo() const;
    bool Undo();
    bool CanRedo() const;
    bool Redo();
    void ClearRedo() { undone_.clear(); }
    void Clear() { done_.clear(), undone_.clear(), dragged_.reset(); }

private:
    struct Done {
        Figure Before, After;
        std::size_t Deletions = 0;
    };
    std::optional<std::string> Reshape(int letter, std::vector<TabletPoint> corners);
    // The figure measured again over its new corners, or the reason it cannot be.
    std::optional<std::string> Remeasure(const Figure& before, const std::vector<TabletPoint>& corners, Figure& after) const;
    // Puts `to` in place of the figure now lettered so, with its points on the plan, and says so in the
    // history windows (none while a drag goes on).
    void Apply(Figure from, const Figure& to, const std::string& head);
    void Put(const Figure& from, const Figure& to);
    void WriteHistories(const Figure& from, const Figure& to, const std::string& head);

    FigureBook& book_;
    PointList& points_;
    Results& results_;
    DisplayModel& model_;
    std::vector<Done> done_, undone_;
    std::optional<Figure> dragged_; // the figure as it was when the drag began
};

} // namespace kestrava
