#pragma once
#include "core/sheets/Sheet.h"
#include "platform/JsonValue.h"

#include <vector>

namespace kestrava {

// A job's sheets as its file holds them (format version 2): each sheet's drawing and registration, its
// calibration, scale regions, and the points and labels it keeps while another sheet is shown. Reading
// throws JobFormatError naming what cannot be taken.
JsonValue SheetsJson(const std::vector<Sheet>& sheets);
std::vector<Sheet> SheetsFrom(const JsonValue& list);

} // namespace kestrava
