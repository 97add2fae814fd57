/*
 * Keeps the item list, its undo history and its listeners in step. A change copies the list first,
 * tries the edit in items_, and only on success hands the copy to itemEdits_, notes an
 * EditKind::Items step and tells the listeners. Choosing the current item tells the listeners but
 * records no edit. The queries join figures to items by id for painting, perimeters and counting.
 */
#include "core/items/ItemTotals.h"
#include "core/session/Session.h"

namespace kestrava {

ItemBook::Outcome Session::AddItem(Item item) {
    std::vector<Item> before = items_.Items();
    ItemBook::Outcome outcome = items_.Add(std::move(item));
    // Id 0 means nothing was added: the copy is dropped and no undo step is left.
    if (outcome.Id != 0) {
        itemEdits_.Did(std::move(before));
        Did(EditKind::Items);
        itemListeners_.Tell();
    }
    return outcome;
}

std::string Session::EditItem(const Item& item) {
    std::vector<Item> before = items_.Items();
    std::string refusal = items_.Edit(item);
    if (refusal.empty()) {
        itemEdits_.Did(std::move(before));
        Did(EditKind::Items);
        itemListeners_.Tell();
        // Its figures' wall areas and names follow in the list.
        figures_.LastChanged();
        ShowPlan();
    }
    return refusal;
}

bool Session::RemoveItem(int id) {
    std::vector<Item> before = items_.Items();
    if (!items_.Remove(id)) return false;
    // Collected before ForgetItem, which clears the link these letters are found by; the history
    // keeps them with the removed id.
    std::vector<int> letters = figures_.LettersOfItem(id);
    figures_.ForgetItem(id);
    itemEdits_.Did(std::move(before), id, std::move(letters));
    Did(EditKind::Items);
    itemListeners_.Tell();
    ShowPlan();
    return true;
}

bool Session::ChooseItem(int id) {
    if (!items_.SetCurrent(id)) return false;
    itemListeners_.Tell();
    return true;
}

bool Session::PickItem(int number) {
    if (!items_.PickNumber(number)) return false;
    itemListeners_.Tell();
    return true;
}

FigurePaints Session::ShownItemPaints() const {
    FigurePaints paints;
    if (items_.Items().empty()) return paints;
    const int shown = sheets_.Current().Id;
    for (const Figure& f : figures_.Figures()) {
        if (f.Item == 0 || (f.Sheet != 0 && f.Sheet != shown)) continue;
        const Item* item = items_.ById(f.Item);
        if (!item) continue;
        // Holds the address of the figure's points, so the paints must be used before the figure
        // list changes. The third value is true only for an outline under an area item.
        paints.push_back({&f.Points, item->Colour, item->Kind == ItemKind::Area && f.Kind == FigureKind::Outline,
                          f.Kind == FigureKind::Count});
    }
    return paints;
}

bool Session::CutoutEdgesCount(const Figure& figure) const {
    const Item* item = items_.ById(figure.Item);
    return item && item->Kind == ItemKind::Area && item->CutOutEdgesInPerimeter;
}

bool Session::CountsNow() const {
    // An outline armed to be cut out is traced, whatever item is current.
    if (cutoutOf_ != 0) return false;
    const Item* item = items_.ById(items_.Current());
    return item && item->Kind == ItemKind::Count;
}

FigureItems Session::FigureItemNames() const { return TableItems(items_.Items()); }

} // namespace kestrava
