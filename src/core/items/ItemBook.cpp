/*
 * Keeps the list of items, their ids and the current choice consistent through adding, editing,
 * removing and restoring. Add and Edit pass through one refusal check before they touch the list.
 * The current id is either 0 or the id of an item in the list, so whatever removes or replaces
 * items must also settle it.
 */
#include "core/items/ItemBook.h"

#include <algorithm>
#include <set>

namespace kestrava {

std::string ItemBook::Refusal(const Item& item) const {
    if (std::string why = ItemRefusal(item); !why.empty()) return why;
    // The item's own id is passed over, so an edit may keep its name. Names are compared exactly,
    // capitals included.
    const bool taken = std::any_of(items_.begin(), items_.end(),
                                   [&](const Item& other) { return other.Id != item.Id && other.Name == item.Name; });
    return taken ? "There is an item \"" + item.Name + "\" already." : std::string();
}

ItemBook::Outcome ItemBook::Add(Item item) {
    // Ids start at 1, so with 0 no existing item is passed over in the name check, whatever id the
    // caller sent.
    item.Id = 0;
    if (std::string why = Refusal(item); !why.empty()) return {0, why};
    item.Id = nextId_++;
    items_.push_back(std::move(item));
    return {items_.back().Id, {}};
}

std::string ItemBook::Edit(const Item& item) {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.Id == item.Id; });
    if (found == items_.end()) return "There is no such item.";
    if (std::string why = Refusal(item); !why.empty()) return why;
    *found = item;
    return {};
}

bool ItemBook::Remove(int id) {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.Id == id; });
    if (found == items_.end()) return false;
    items_.erase(found);
    if (current_ == id) current_ = 0;
    return true;
}

// The pointer leads into the vector, so it must not be kept across a change to the list.
const Item* ItemBook::ById(int id) const {
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.Id == id; });
    return found == items_.end() ? nullptr : &*found;
}

bool ItemBook::SetCurrent(int id) {
    if (id != 0 && !ById(id)) return false;
    current_ = id;
    return true;
}

bool ItemBook::PickNumber(int n) {
    // Counts by place in the list, not by id: 1 is the first item.
    if (n < 1 || n > 9 || n > static_cast<int>(items_.size())) return false;
    current_ = items_[static_cast<std::size_t>(n - 1)].Id;
    return true;
}

bool ItemBook::Restore(std::vector<Item> items, int current) {
    std::set<int> ids;
    std::set<std::string> names;
    // Everything is checked before the first assignment, so a refusal leaves the book whole.
    for (const Item& item : items)
        if (item.Id <= 0 || !ids.insert(item.Id).second || !names.insert(item.Name).second || !ItemRefusal(item).empty())
            return false;
    if (current != 0 && !ids.count(current)) return false;
    items_ = std::move(items);
    current_ = current;
    // The set is ordered, so its last id is the highest: ids 3 and 7 make the next one 8.
    nextId_ = ids.empty() ? 1 : *ids.rbegin() + 1;
    return true;
}

void ItemBook::PutBack(std::vector<Item> items) {
    items_ = std::move(items);
    bool current = false;
    for (const Item& item : items_) {
        // Only ever raised: if item 7 was added and undone, the next id stays 8 though the list
        // may end at 5.
        nextId_ = std::max(nextId_, item.Id + 1);
        current = current || item.Id == current_;
    }
    if (!current) current_ = 0;
}

} // namespace kestrava
