#pragma once
#include "core/figures/Figure.h"
#include "platform/Listeners.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// The finished figures of the job in the order they were finished, the deletions that can still be
// undone (last first), and which figure the pending Add or Subtract would count.
class FigureBook {
public:
    struct Deletion {
        kestrava::Figure Figure;
        std::size_t ListIndex = 0;  // its row in the list
        std::size_t PointIndex = 0; // where its points began in the stored point list
        bool WasPending = false;    // it was the figure the next Add or Subtract would count
    };

    const std::vector<Figure>& Figures() const { return figures_; }
    int Count() const { return static_cast<int>(figures_.size()); }
    const Figure* FindLetter(int letter) const;
    int IndexOfLetter(int letter) const; // -1 when no figure has it
    // A figure to change in place (its cut-outs); FigureChanged() tells the listeners afterwards.
    Figure* FindLetter(int letter) {
        const int i = IndexOfLetter(letter);
        return i < 0 ? nullptr : &figures_[static_cast<std::size_t>(i)];
    }
    void FigureChanged() { Changed(); }
    // Only this figure's values changed (its corners moved): a listener that shows one row a figure
    // may write that row alone; ChangedLetter() says which while the listeners are told, else 0.
    void FigureChanged(int letter) {
        changed_ = letter;
        Changed();
        changed_ = 0;
    }
    int ChangedLetter() const { return changed_; }

    // A finished figure; it is also the one the next Add or Subtract counts.
    void Record(Figure figure);
    // A finished outline too small to be lettered: Add or Subtract now counts no figure of the list.
    void NoPending() { pending_ = -1; }
    // The figure recorded last, for what is worked out once it was recorded (its uncertainty, the mean
    // of repeated tracings); null when there is none.
    Figure* Last() { return figures_.empty() ? nullptr : &figures_.back(); }
    // What was changed through Last() is told to the listener.
    void LastChanged() { Changed(); }
    // The pending figure was added (+1) or subtracted (-1).
    void Accumulated(int sign);
    // The row whose values the next Add or Subtract would count, -1 for none.
    int PendingIndex() const { return pending_; }
    // The figure of that row is the one they count again (its deletion was undone).
    void SetPending(int index) { pending_ = index; }

    // Takes a figure out of the list; its deletion can be undone until the book is cleared.
    Figure Remove(int index, std::size_t pointIndex);
    bool CanUndoDeletion() const { return !deletions_.empty(); }
    // How many deletions Undo could bring back: an edit made since tells by it whether it came later.
    std::size_t DeletionCount() const { return deletions_.size(); }
    // The last deletion, taken off the undo stack; the caller puts the figure back.
    Deletion TakeLastDeletion();
    // The deletion Undo would bring back next; null when there is none.
    const Deletion* LastDeletion() const { return deletions_.empty() ? nullptr : &deletions_.back(); }
    // A sheet that is gone takes the deletions of its figures with it: there is no plan to put them in.
    void ForgetDeletionsOnSheet(int sheet);
    void Insert(std::size_t index, Figure figure);
    // The letters of the figures of an item, those whose deletion can be undone among them; and those
    // figures given back to it (an item's deletion undone).
    std::vector<int> LettersOfItem(int item) const;
    void ReturnToItem(int item, const std::vector<int>& letters);
    // An item deleted: its figures (and those whose deletion can be undone) go back to no item.
    void ForgetItem(int item);

    void Clear();
    // A job being reopened: the figures as they were, nothing to undo, no pending figure.
    void Restore(std::vector<Figure> figures);

    // `listener` runs after every change of the list (the figures and sheets windows listen), until
    // Unlisten is given the number Listen returned.
    int Listen(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
    void Unlisten(int id) { listeners_.Remove(id); }

    // Local date and time "YYYY-MM-DD HH:MM:SS"; tests set their own.
    std::function<std::string()> Now = LocalTimeNow;
    static std::string LocalTimeNow();

private:
    void Changed() { listeners_.Tell(); }

    std::vector<Figure> figures_;
    std::vector<Deletion> deletions_;
    int pending_ = -1;
    int changed_ = 0;
    Listeners listeners_;
};

} // namespace kestrava
