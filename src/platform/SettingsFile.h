#pragma once
#include "platform/SettingsRecord.h"
#include "platform/Profile.h"

#include <string>

namespace kestrava {

// Reads the 35 keys in their read order from section "Main", with the buffer cuts and number rules
// of the file format, and the two device keys.
void LoadSettings(const Profile& profile, SettingsRecord& record, WindowPositions& positions);
// Writes the 35 keys in their write order to section "MAIN", then commits (throws ProfileError).
void SaveSettings(Profile& profile, const SettingsRecord& record, const WindowPositions& positions);
// The text before the first NUL; without a NUL, the text before the first blank.
std::string TrimAtNul(const std::string& buffer);

} // namespace kestrava
