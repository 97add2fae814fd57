#include "core/items/ItemEdits.h"

namespace kestrava {

void ItemEdits::Did(std::vector<Item> before, int removed, std::vector<int> letters) {
    done_.push_back({std::move(before), items_.Items(), removed, std::move(letters)});
    undone_.clear();
}

bool ItemEdits::Undo() {
    if (done_.empty()) return false;
    Done d = std::move(done_.back());
    done_.pop_back();
    PutBack(d.Before);
    if (d.Removed != 0) figures_.ReturnToItem(d.Removed, d.Letters);
    else figures_.FigureChanged();
    undone_.push_back(std::move(d));
    return true;
}

bool ItemEdits::Redo() {
    if (undone_.empty()) return false;
    Done d = std::move(undone_.back());
    undone_.pop_back();
    PutBack(d.After);
    if (d.Removed != 0) figures_.ForgetItem(d.Removed);
    else figures_.FigureChanged();
    done_.push_back(std::move(d));
    return true;
}

void ItemEdits::PutBack(const std::vector<Item>& items) {
    // Ids are never given twice, so a figure that kept an id while its item was away finds it again.
    items_.PutBack(items);
}

} // namespace kestrava
