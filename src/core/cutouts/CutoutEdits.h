#pragma once
#include "core/figures/FigureBook.h"
#include "core/measuring/Results.h"
#include "platform/DisplayModel.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrava {

// Adding a cut-out to a finished outline and taking it back. The figure's area, volume and derived
// value become what is left; where the figure was added to (or subtracted from) the accumulators
// already, they change by the cut-out too, and each history window whose value changed gets a line
// of its own ("cut-out of A:-4.0 "); earlier lines stay as they were.
class CutoutEdits {
public:
    CutoutEdits(FigureBook& book, Results& results, DisplayModel& model)
        : book_(book), results_(results), model_(model) {}

    // Whether a cut-out's edges add to its figure's length (a skirting round a column): the figure's
    // item decides; without one they do not.
    std::function<bool(const Figure& figure)> EdgesCount;

    // The outline traced (tablet counts) with the area it encloses and its length, in square metres
    // and metres as measured; the figure's own units and slope are applied here. Nothing changes when
    // it is refused, and the reason is returned.
    std::optional<std::string> Add(int letter, std::vector<TabletPoint> points, double squareMetres, double metres);
    // The cut-out added last, unless a figure was deleted since (Undo brings that back first).
    bool CanUndo() const;
    bool Undo();
    // The cut-out taken back last, put back as it was.
    bool Redo();
    void ClearRedo() { undone_.clear(); }
    // The job was reset or replaced: nothing left to take back.
    void Clear() { done_.clear(), undone_.clear(); }

private:
    struct Done {
        int Letter = 0;
        std::size_t Deletions = 0; // the book's deletions when it was added
        Measurement Change;
    };
    void Apply(Figure& figure, const Measurement& change);
    void WriteHistories(const std::string& name, const Measurement& change, const std::string& undone);

    FigureBook& book_;
    Results& results_;
    DisplayModel& model_;
    std::vector<Done> done_;
    std::vector<std::pair<Done, Cutout>> undone_;
};

} // namespace kestrava
