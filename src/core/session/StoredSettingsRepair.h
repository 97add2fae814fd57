#pragma once
#include "platform/SettingsRecord.h"

#include <string>

namespace kestrava {

// A scale, resolution, tablet size, depth or rate from the settings file that cannot be measured with
// is replaced by its default. Returns the note for the status box, empty when every value could be kept.
std::string RepairStoredSettings(SettingsRecord& settings);

} // namespace kestrava
