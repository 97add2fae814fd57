#include "platform/SerialDevices.h"

namespace kestrava {

std::string SerialDeviceFor(const Profile& profile, int port) {
    const std::string key = "Com" + std::to_string(port) + " Device";
    if (auto value = profile.Read("Main", key); value && !value->empty()) return *value;
    return "/dev/ttyS" + std::to_string(port - 1);
}

} // namespace kestrava
