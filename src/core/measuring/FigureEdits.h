#pragma once
#include "core/figures/FigureBook.h"
#include "core/geometry/PointList.h"
#include "core/measuring/Results.h"
#include "platform/DisplayModel.h"

namespace kestrava {

// Deleting a finished figure and undoing that: its points leave the plan, its row the list, its
// values the accumulators it was counted in; the history windows say what happened in a line of their
// own, their earlier lines stay as they were.
class FigureEdits {
public:
    FigureEdits(FigureBook& book, PointList& points, Results& results, DisplayModel& model)
        : book_(book), points_(points), results_(results), model_(model) {}

    // False when no figure has the letter.
    bool Delete(int letter);
    // False when there is no deletion to undo.
    bool UndoDeletion();

private:
    void AppendToHistories(const std::string& line);

    FigureBook& book_;
    PointList& points_;
    Results& results_;
    DisplayModel& model_;
};

} // namespace kestrava
