#pragma once
#include "core/items/Item.h"
#include "platform/JsonValue.h"

#include <vector>

namespace kestrava {

// A job's takeoff items as its file holds them: id, name, kind, colour ("#rrggbb"), group, a length's
// height and the cut-out choice. Reading throws JobFormatError naming what cannot be taken (an item the
// New Item dialog would refuse, two of one id or name).
JsonValue ItemsJson(const std::vector<Item>& items);
std::vector<Item> ItemsFrom(const JsonValue& list);
bool HasItem(const std::vector<Item>& items, int id);

} // namespace kestrava
