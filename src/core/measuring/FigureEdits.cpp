#include "core/measuring/FigureEdits.h"

#include "core/figures/FigureLetters.h"

namespace kestrava {

namespace {
// The windows that carry one line per figure.
const char* const FigureHistories[] = {"TxtLHist", "TxtAHist", "TxtVHist", "TxtCostHist"};
} // namespace

void FigureEdits::AppendToHistories(const std::string& line) {
    for (const char* name : FigureHistories) model_.AppendText(name, line + "\r\n");
}

bool FigureEdits::Delete(int letter) {
    const int index = book_.IndexOfLetter(letter);
    if (index < 0) return false;
    const auto [first, end] = points_.RangeOfLetter(letter);
    const bool pending = book_.PendingIndex() == index;
    Figure figure = book_.Remove(index, first);
    if (first != end) points_.Take(first, end);
    // The last figure not yet added would otherwise still be counted by the next Add.
    if (pending) results_.ForgetLast();
    results_.Recount(figure, -1);
    AppendToHistories("deleted " + FigureName(letter));
    return true;
}

bool FigureEdits::UndoDeletion() {
    if (!book_.CanUndoDeletion()) return false;
    FigureBook::Deletion d = book_.TakeLastDeletion();
    std::vector<PointList::Point> points;
    for (const auto& p : d.Figure.Points) points.push_back({p.X, p.Y, false, 0});
    if (!points.empty()) {
        points.back().End = true;
        points.back().Letter = d.Figure.Letter;
    }
    points_.Insert(d.PointIndex, points);
    results_.Recount(d.Figure, +1);
    AppendToHistories("restored " + FigureName(d.Figure.Letter));
    // The figure awaiting Add when it was deleted awaits it again, unless a later figure took its place:
    // it was never counted, so Add, Subtract and Repeat Last Figure take it as they would have.
    const bool pendsAgain = d.WasPending && d.ListIndex >= static_cast<std::size_t>(book_.Count()) &&
                            book_.PendingIndex() < 0 && !(results_.LastMeasurement().Length > 0.001);
    if (pendsAgain) results_.PendAgain(d.Figure);
    book_.Insert(d.ListIndex, std::move(d.Figure));
    if (pendsAgain) book_.SetPending(book_.Count() - 1);
    return true;
}

} // namespace kestrava
