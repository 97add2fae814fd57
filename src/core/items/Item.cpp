/*
 * Decides whether an item's values can be accepted and translates item kinds to and from their
 * names. ItemRefusal returns the first reason it finds, as a sentence for the user, or an empty
 * string when there is none. Name length is counted in characters rather than bytes, which is why
 * the name is decoded as UTF-8 first.
 */
#include "core/items/Item.h"

#include <cmath>

namespace kestrava {

namespace {

// Characters of a UTF-8 text, or nothing when it is not UTF-8 (a stray byte, a cut sequence, an
// overlong or surrogate form).
std::optional<std::size_t> Utf8Characters(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the sequence length; 0 marks a byte that cannot start one.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2, C3 & 1F is 3,
        // and 3 << 6 | 29 gives E9, one character from two bytes.
        std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) return std::nullopt;
            code = code << 6 | (next & 0x3F);
        }
        // The smallest code each length may carry, indexed by length: C0 80 decodes to 0, below
        // 80, and is refused as overlong.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        i += length;
    }
    return count;
}

} // namespace

std::string ItemRefusal(const Item& item) {
    const std::optional<std::size_t> characters = Utf8Characters(item.Name);
    if (!characters) return "The item's name is not text.";
    if (item.Name.find_first_not_of(" \t") == std::string::npos) return "An item needs a name.";
    if (*characters > LongestItemName)
        return "The item's name is " + std::to_string(*characters) + " characters long; an item's name is at most " +
               std::to_string(LongestItemName) + ".";
    if (item.HeightMetres) {
        if (item.Kind != ItemKind::Length) return "Only a length item has a height.";
        const double h = *item.HeightMetres;
        // NaN would pass both comparisons, so isfinite has to catch it. A height of 0 is accepted.
        if (!std::isfinite(h) || h < 0 || h > HighestWall)
            return "The height must be a number from 0 to " + std::to_string(static_cast<int>(HighestWall)) + " m.";
    }
    return {};
}

const char* ItemKindName(ItemKind kind) {
    switch (kind) {
    case ItemKind::Length: return "length";
    case ItemKind::Count: return "count";
    case ItemKind::Area: break;
    }
    return "area";
}

std::optional<ItemKind> ItemKindFromName(const std::string& name) {
    // Compares against ItemKindName itself, so the two directions cannot drift apart.
    for (ItemKind kind : {ItemKind::Area, ItemKind::Length, ItemKind::Count})
        if (name == ItemKindName(kind)) return kind;
    return std::nullopt;
}

} // namespace kestrava
