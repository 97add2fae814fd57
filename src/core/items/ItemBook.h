#pragma once
#include "core/items/Item.h"

#include <string>
#include <vector>

namespace kestrava {

// The job's items and the current one, which each new figure takes. Without an item chosen nothing of
// this shows: figures are black and lettered as they always were.
class ItemBook {
  public:
    struct Outcome {
        int Id = 0;          // the item added, 0 when refused
        std::string Refusal; // why not, in words for the user
    };
    // A new item, its id given here; refused when ItemRefusal says so or another item has its name.
    Outcome Add(Item item);
    // The item with `item.Id` takes the new values; refused as Add is, nothing changed then.
    std::string Edit(const Item& item);
    // False when no item has the id. The current one removed, none is current.
    bool Remove(int id);

    const std::vector<Item>& Items() const { return items_; }
    const Item* ById(int id) const;
    int Current() const { return current_; }
    // 0 chooses none; false for an id no item has.
    bool SetCurrent(int id);
    // Ctrl+1 ... Ctrl+9: the n-th item in the list; false when there is none.
    bool PickNumber(int n);

    // A job's items put back; refused (false, nothing changed) when they cannot be a book.
    bool Restore(std::vector<Item> items, int current);
    // A list this book held before, put back by Undo or Redo: the current item stays if it is there, and
    // no id is given again.
    void PutBack(std::vector<Item> items);

  private:
    std::string Refusal(const Item& item) const;

    std::vector<Item> items_;
    int current_ = 0;
    int nextId_ = 1;
};

} // namespace kestrava
