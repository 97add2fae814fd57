/*
 * Finds, names and remembers the serial device behind each port. ListSerialDevices pairs the
 * devices present with their stable links by comparing where both finally lead, and
 * FindSerialDevice uses the same resolving to recognise a name under another link.
 * ChooseSerialDevice stores a choice under the key that SerialDeviceFor later reads.
 */
#include "platform/SerialDevices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kestrava {

namespace fs = std::filesystem;

namespace {

// Where a path finally leads, or the path itself when it leads nowhere.
std::string Resolved(const std::string& path) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    return ec ? path : real.string();
}

} // namespace

std::string SerialDeviceKey(int port) { return "Com" + std::to_string(port) + " Device"; }

std::string SerialDeviceFor(const Profile& profile, int port) {
    // An empty stored value counts as no choice. In the default, ports count from 1 but device
    // nodes from 0.
    if (auto value = profile.Read("Main", SerialDeviceKey(port)); value && !value->empty()) return *value;
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::vector<SerialDeviceInfo> ListSerialDevices(SerialDeviceSource& source, const std::string& stableFolder) {
    std::vector<SerialDeviceInfo> devices = source.Present();
    std::sort(devices.begin(), devices.end(),
              [](const SerialDeviceInfo& a, const SerialDeviceInfo& b) { return a.Path < b.Path; });
    std::vector<std::pair<std::string, std::string>> links; // (where it leads, the link), in name order
    std::error_code ec;
    // With the error code passed, a folder that does not exist gives an empty walk instead of an
    // exception, and the devices are listed without links.
    for (const auto& entry : fs::directory_iterator(stableFolder, ec)) {
        std::error_code linkError;
        if (!entry.is_symlink(linkError)) continue;
        links.emplace_back(Resolved(entry.path().string()), entry.path().string());
    }
    // When several links lead to one device, this order makes the search below take the first by
    // name, however the folder happens to be read.
    std::sort(links.begin(), links.end());
    for (SerialDeviceInfo& device : devices) {
        const std::string real = Resolved(device.Path);
        const auto link = std::find_if(links.begin(), links.end(), [&](const auto& l) { return l.first == real; });
        if (link != links.end()) device.StableName = link->second;
    }
    return devices;
}

std::string PreferredDeviceName(const SerialDeviceInfo& device) {
    return device.StableName.empty() ? device.Path : device.StableName;
}

int FindSerialDevice(const std::vector<SerialDeviceInfo>& devices, const std::string& name) {
    // A device without a link has an empty StableName, which an empty name would otherwise match.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].Path == name || devices[i].StableName == name) return static_cast<int>(i);
    // Another link to one of them (one the user made, or a stable name by a different folder).
    const std::string real = Resolved(name);
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (Resolved(devices[i].Path) == real) return static_cast<int>(i);
    return -1;
}

std::string PseudoTerminalBehind(const std::string& name) {
    std::error_code error;
    const fs::path target = fs::canonical(name, error);
    // A link to /dev/pts/3 yields "/dev/pts/3"; a name that cannot be resolved yields an empty
    // string.
    if (error || target.parent_path() != "/dev/pts" || !fs::is_character_file(target, error)) return {};
    return target.string();
}

std::string SerialDeviceCaption(const SerialDeviceInfo& device) {
    std::string about;
    for (const std::string& part :
         {device.Description, device.Maker, device.SerialNumber.empty() ? "" : "serial " + device.SerialNumber}) {
        // Unknown parts leave no stray comma: with only a maker M and serial number 12, the
        // caption starts "/dev/ttyUSB0: M, serial 12".
        if (part.empty()) continue;
        if (!about.empty()) about += ", ";
        about += part;
    }
    std::string caption = about.empty() ? device.Path : device.Path + ": " + about;
    // The stable name by its folder and file ("by-id/usb-..."), which says which adapter it is.
    if (!device.StableName.empty()) {
        const fs::path stable(device.StableName);
        caption += " (" + (stable.parent_path().filename() / stable.filename()).string() + ")";
    }
    return caption;
}

void ChooseSerialDevice(Profile& profile, SettingsRecord& record, int port, const std::string& name) {
    // SaveSettings has no device keys in its table, so this write is what carries the choice into
    // the profile; it reaches the file for good with the next Commit. "MAIN" and the "Main" used
    // for reading are one section, as names ignore case.
    profile.Write("MAIN", SerialDeviceKey(port), name);
    (port == 1 ? record.Com1Device : record.Com2Device) = name;
}

} // namespace kestrava
