#pragma once
#include "platform/Profile.h"
#include "platform/SettingsRecord.h"

#include <string>
#include <vector>

namespace kestrava {

// The device that "Com Port" 1 or 2 opens: "Com1 Device" / "Com2 Device" of section "Main",
// else /dev/ttyS0 and /dev/ttyS1.
std::string SerialDeviceFor(const Profile& profile, int port);
// "Com1 Device" or "Com2 Device".
std::string SerialDeviceKey(int port);

// One serial device present on this machine.
struct SerialDeviceInfo {
    std::string Path;         // the device node: /dev/ttyUSB0
    std::string Description;  // what the device says it is, where known
    std::string Maker;
    std::string SerialNumber;
    std::string StableName;   // its link in the stable-name folder, which outlives a replug; or empty
    bool operator==(const SerialDeviceInfo&) const = default;
};

// Where the system keeps a link to each USB serial adapter, named after the adapter itself.
inline constexpr const char* StableNameFolder = "/dev/serial/by-id";

// The serial devices the system knows of (Qt Serial Port's list on a user's machine; pseudo-terminals
// in tests). StableName is left for ListSerialDevices to find.
class SerialDeviceSource {
public:
    virtual ~SerialDeviceSource() = default;
    virtual std::vector<SerialDeviceInfo> Present() = 0;
};

// The devices of `source` in the order of their paths, each with the link of `stableFolder` that leads
// to it, when there is one.
std::vector<SerialDeviceInfo> ListSerialDevices(SerialDeviceSource& source, const std::string& stableFolder);

// The name a port keeps for the device: its stable name when it has one, so that the tablet is found
// again when the adapters come back in another order.
std::string PreferredDeviceName(const SerialDeviceInfo& device);

// The entry of `devices` that `name` (a node, a stable name or another link) stands for, or -1.
int FindSerialDevice(const std::vector<SerialDeviceInfo>& devices, const std::string& name);

// The pseudo-terminal (/dev/pts/N) that `name` is or links to, or empty: the system's list has none,
// though a tablet simulator's link leads to one.
std::string PseudoTerminalBehind(const std::string& name);

// How the list shows a device: its path, what is known of it and its stable name.
std::string SerialDeviceCaption(const SerialDeviceInfo& device);

// The user chose `name` for `port` (1 or 2): the key is written, so it is kept from now on.
void ChooseSerialDevice(Profile& profile, SettingsRecord& record, int port, const std::string& name);

} // namespace kestrava
