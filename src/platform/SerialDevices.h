#pragma once
#include "platform/Profile.h"

#include <string>

namespace kestrava {

// The device that "Com Port" 1 or 2 opens: "Com1 Device" / "Com2 Device" of section "Main",
// else /dev/ttyS0 and /dev/ttyS1.
std::string SerialDeviceFor(const Profile& profile, int port);

} // namespace kestrava
