#pragma once
#include <string>
#include <sys/types.h>

namespace kestrava {

// Who may use a device file, as far as the user who cannot open it needs to know.
struct DeviceOwnership {
    std::string Path;      // as the user named it (a stable link, perhaps)
    std::string RealPath;  // the device node it leads to; empty when it is the same
    mode_t Mode = 0;       // permission bits
    std::string OwnerName; // user owning the file (the number when the name is unknown)
    std::string GroupName; // group owning the file (likewise)
    bool InGroup = false;  // this process counts as a member of that group
    bool ListedInGroup = false; // the user is a member in the group database (perhaps since this login)
};

// The device file's owner, group and mode, and this process's membership; nothing when it is not there.
bool ReadDeviceOwnership(const std::string& path, DeviceOwnership& out);

// For a device this user may not open: which group owns it and what to do about it, in a few lines.
std::string PermissionHint(const DeviceOwnership& device);
// PermissionHint of the device as it is now (a plain refusal when it cannot even be examined).
std::string PermissionHintFor(const std::string& path);

// For a device that is not there (an adapter unplugged, a link left dangling): names it and says so.
std::string MissingDeviceDetail(const std::string& path);

// The file or the device a link points to is there.
bool DevicePresent(const std::string& path);

} // namespace kestrava
