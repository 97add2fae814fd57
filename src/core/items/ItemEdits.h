#pragma once
#include "core/figures/FigureBook.h"
#include "core/items/ItemBook.h"

#include <vector>

namespace kestrava {

// Undo and Redo of the item changes (new, edited, deleted): the items are put back as they were, and a
// deleted item's figures belong to it again. Which item is current is a choice, not an edit: it stays,
// unless the item it names is gone.
class ItemEdits {
public:
    ItemEdits(ItemBook& items, FigureBook& figures) : items_(items), figures_(figures) {}

    // Called after a change: `before` is the list as it was; `removed` the id of a deleted item and the
    // letters of the figures that belonged to it.
    void Did(std::vector<Item> before, int removed = 0, std::vector<int> letters = {});
    bool Undo();
    bool Redo();
    void ClearRedo() { undone_.clear(); }
    void Clear() { done_.clear(), undone_.clear(); }

private:
    struct Done {
        std::vector<Item> Before, After;
        int Removed = 0;
        std::vector<int> Letters;
    };
    void PutBack(const std::vector<Item>& items);

    ItemBook& items_;
    FigureBook& figures_;
    std::vector<Done> done_, undone_;
};

} // namespace kestrava
