/*
 * Writes the takeoff items as a JSON list and reads them back. ItemsFrom judges each item alone as
 * soon as its fields are filled, and then the list as a whole, so the caller gets either all the
 * items or a failure.
 */
#include "core/job/JobItems.h"

#include "core/items/ItemBook.h"
#include "core/job/JobJson.h"

#include <algorithm>
#include <cstdio>

namespace kestrava {

using namespace job_json;

namespace {

std::string ColourText(Rgb c) {
    // Seven characters and the closing zero fill the buffer exactly. Each part is padded to two
    // digits, so 10 is written as 0a, which ColourFrom relies on for its fixed positions.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
    return text;
}

Rgb ColourFrom(const std::string& text) {
    // Reads the two digits that start at `at`: "1f" gives 1 * 16 + 15 = 31. It does not check the
    // length itself, so it may be called only after the size test below.
    const auto hex = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) Fail("an item's colour \"" + text + "\" is not of the form #rrggbb");
            value = value * 16 + digit;
        }
        return static_cast<std::uint8_t>(value);
    };
    if (text.size() != 7 || text[0] != '#') Fail("an item's colour \"" + text + "\" is not of the form #rrggbb");
    return {hex(1), hex(3), hex(5)};
}

} // namespace

JsonValue ItemsJson(const std::vector<Item>& items) {
    JsonValue list = JsonValue::Array();
    for (const Item& item : items) {
        JsonValue o = JsonValue::Object();
        o.Set("id", item.Id);
        o.Set("name", item.Name);
        o.Set("kind", ItemKindName(item.Kind));
        o.Set("colour", ColourText(item.Colour));
        o.Set("group", item.Group);
        o.Set("height", item.HeightMetres ? JsonValue(*item.HeightMetres) : JsonValue());
        o.Set("cutOutEdgesInPerimeter", item.CutOutEdgesInPerimeter);
        list.Push(o);
    }
    return list;
}

std::vector<Item> ItemsFrom(const JsonValue& list) {
    std::vector<Item> items;
    for (const JsonValue& o : list.Items()) {
        if (o.GetType() != JsonValue::Type::Object) Fail("an item is not an object");
        Item item;
        // Ids start at 1 because 0 stands for no item, both in a figure and as the current item.
        item.Id = Integer(o, "id", 1, 1 << 20);
        item.Name = Text(o, "name");
        const std::string& kind = Text(o, "kind");
        const std::optional<ItemKind> k = ItemKindFromName(kind);
        if (!k) Fail("an item is of an unknown kind \"" + kind + "\"");
        item.Kind = *k;
        item.Colour = ColourFrom(Text(o, "colour"));
        // The group and the cut-out setting may be missing; the item then keeps its defaults.
        if (o.Find("group")) item.Group = Text(o, "group");
        item.HeightMetres = MaybeNumber(o, "height");
        if (const JsonValue* cut = o.Find("cutOutEdgesInPerimeter"); cut && cut->GetType() == JsonValue::Type::Bool)
            item.CutOutEdgesInPerimeter = cut->AsBool();
        // Asked once all the fields are set, since the refusal is about the item as a whole.
        if (std::string why = ItemRefusal(item); !why.empty()) Fail("item \"" + item.Name + "\" cannot be taken: " + why);
        items.push_back(std::move(item));
    }
    // The book takes them only as a whole: no two of one id or one name.
    ItemBook check;
    // The book serves only for this check and is then dropped. It is given 0, no current item,
    // because JobFromJson checks the current one itself.
    if (!check.Restore(items, 0)) Fail("two of its items share an id or a name");
    return items;
}

// No item that was read has id 0, so callers that allow 0 for "none" test for it before they ask.
bool HasItem(const std::vector<Item>& items, int id) {
    return std::any_of(items.begin(), items.end(), [id](const Item& i) { return i.Id == id; });
}

} // namespace kestrava
