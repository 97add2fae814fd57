#pragma once

namespace kestrava {

// What the program tells the toolkit about itself before its first window: its name and version, its
// icon, and that a run ends through the exit sequence alone (which saves the settings first).
void SetUpApplication(const char* version);

} // namespace kestrava
