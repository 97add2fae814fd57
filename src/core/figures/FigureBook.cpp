/*
 * Keeps the finished figures, a stack of undoable deletions and pending_, the row the next Add or
 * Subtract counts. Remove and Insert shift pending_ so that it goes on naming the same figure.
 * Undoing a deletion is left to the caller: TakeLastDeletion, then Insert, then SetPending if
 * WasPending was set.
 */
#include "core/figures/FigureBook.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace kestrava {

std::string FigureBook::LocalTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const Figure* FigureBook::FindLetter(int letter) const {
    const int i = IndexOfLetter(letter);
    return i < 0 ? nullptr : &figures_[static_cast<std::size_t>(i)];
}

int FigureBook::IndexOfLetter(int letter) const {
    for (std::size_t i = 0; i < figures_.size(); ++i)
        if (figures_[i].Letter == letter) return static_cast<int>(i);
    return -1;
}

void FigureBook::Record(Figure figure) {
    // A figure that brings its own time keeps it; with no clock set, the time stays empty.
    if (figure.Time.empty() && Now) figure.Time = Now();
    figures_.push_back(std::move(figure));
    pending_ = static_cast<int>(figures_.size()) - 1;
    Changed();
}

void FigureBook::Accumulated(int sign) {
    if (pending_ >= 0 && pending_ < Count()) figures_[static_cast<std::size_t>(pending_)].Accumulated = sign;
    // Cleared whether or not a row was marked, so a second call cannot change the sign of the same
    // figure.
    pending_ = -1;
}

// The index must be a row of the list; it is not checked before the erase.
Figure FigureBook::Remove(int index, std::size_t pointIndex) {
    const auto at = static_cast<std::size_t>(index);
    Figure figure = figures_[at];
    figures_.erase(figures_.begin() + index);
    // The pending figure keeps its own place; one that was deleted can no longer be added.
    const bool wasPending = pending_ == index;
    // Rows after the removed one move up: with row 4 pending, removing row 2 makes it 3.
    if (wasPending) pending_ = -1;
    else if (pending_ > index) --pending_;
    deletions_.push_back({figure, at, pointIndex, wasPending});
    Changed();
    return figure;
}

// Needs CanUndoDeletion() to be true, as back() of an empty vector is undefined. The list itself
// is unchanged here, so listeners hear of the undo from Insert.
FigureBook::Deletion FigureBook::TakeLastDeletion() {
    Deletion d = std::move(deletions_.back());
    deletions_.pop_back();
    return d;
}

void FigureBook::ForgetDeletionsOnSheet(int sheet) {
    std::erase_if(deletions_, [sheet](const Deletion& d) { return d.Figure.Sheet == sheet; });
}

void FigureBook::Insert(std::size_t index, Figure figure) {
    // The list may have become shorter since the row was noted; the figure then goes at the end.
    if (index > figures_.size()) index = figures_.size();
    // A pending figure at or after the new row moves down with the rest: 2 becomes 3 for an insert
    // at 1.
    if (pending_ >= static_cast<int>(index)) ++pending_;
    figures_.insert(figures_.begin() + static_cast<std::ptrdiff_t>(index), std::move(figure));
    Changed();
}

void FigureBook::ForgetItem(int item) {
    if (item == 0) return;
    for (Figure& f : figures_)
        if (f.Item == item) f.Item = 0;
    // Deletions are changed too, or undoing one would bring back a figure naming an item that is
    // gone.
    for (Deletion& d : deletions_)
        if (d.Figure.Item == item) d.Figure.Item = 0;
    Changed();
}

std::vector<int> FigureBook::LettersOfItem(int item) const {
    std::vector<int> letters;
    for (const Figure& f : figures_)
        if (f.Item == item) letters.push_back(f.Letter);
    for (const Deletion& d : deletions_)
        if (d.Figure.Item == item) letters.push_back(d.Figure.Letter);
    return letters;
}

void FigureBook::ReturnToItem(int item, const std::vector<int>& letters) {
    const auto listed = [&](const Figure& f) {
        // Figures given to another item in the meantime are left there; only those with no item
        // return.
        return f.Item == 0 && std::find(letters.begin(), letters.end(), f.Letter) != letters.end();
    };
    for (Figure& f : figures_)
        if (listed(f)) f.Item = item;
    for (Deletion& d : deletions_)
        if (listed(d.Figure)) d.Figure.Item = item;
    Changed();
}

void FigureBook::Clear() {
    figures_.clear();
    deletions_.clear();
    pending_ = -1;
    Changed();
}

void FigureBook::Restore(std::vector<Figure> figures) {
    // Listeners are told twice, first with an empty list and then with the restored one.
    Clear();
    figures_ = std::move(figures);
    Changed();
}

} // namespace kestrava
