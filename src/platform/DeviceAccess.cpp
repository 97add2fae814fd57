/*
 * Finds out why a user is kept from a device file and words the advice to show them.
 * ReadDeviceOwnership gathers mode, owner, group and membership into one record, and
 * PermissionHint turns that record into text without asking the system again; PermissionHintFor
 * chains the two. Membership is asked of the process and of the group database, since the two can
 * differ until the next login. MissingDeviceDetail and DevicePresent deal with paths that may lead
 * nowhere.
 */
#include "platform/DeviceAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrava {

namespace {

std::string UserName(uid_t uid) {
    if (const passwd* pw = ::getpwuid(uid)) return pw->pw_name;
    return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    if (const group* gr = ::getgrgid(gid)) return gr->gr_name;
    return std::to_string(gid);
}

// The effective group is compared by itself because getgroups need not list it. The first
// getgroups call, with size 0, only asks for the count.
bool ProcessInGroup(gid_t gid) {
    if (::getegid() == gid) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    // A failed second call gives -1, so the loop does not run and the answer is no.
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    return false;
}

// What the group database says now, which a running session does not see until the next login.
bool UserListedInGroup(gid_t gid) {
    const passwd* pw = ::getpwuid(::getuid());
    if (!pw) return false;
    // Copied out because later lookups may overwrite the record getpwuid points to.
    const std::string name = pw->pw_name;
    const gid_t primary = pw->pw_gid;
    if (primary == gid) return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // With more than 64 groups the call fails and leaves the needed number in count, so the second
    // try has room.
    if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count));
        if (::getgrouplist(name.c_str(), primary, groups.data(), &count) < 0) return false;
    }
    for (int i = 0; i < count; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid) return true;
    return false;
}

// The mask leaves twelve bits, at most four octal digits, so the text fits the buffer: a stat mode
// of 0100660 gives "0660".
std::string Octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

std::string Named(const DeviceOwnership& d) {
    return d.RealPath.empty() ? d.Path : d.Path + " (" + d.RealPath + ")";
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::string JoinCommand(const std::string& group) {
    return "    sudo usermod -aG " + group + " $USER\r\n";
}

} // namespace

bool ReadDeviceOwnership(const std::string& path, DeviceOwnership& out) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    // Cleared only after stat has succeeded, so a failure leaves the caller's record as it was and
    // a success keeps nothing of an earlier device.
    out = DeviceOwnership{};
    out.Path = path;
    // Given a null buffer, realpath allocates the result, which must go back through free.
    // RealPath also stays empty when the path cannot be resolved.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        if (path != real) out.RealPath = real;
        std::free(real);
    }
    out.Mode = info.st_mode & 07777;
    out.OwnerName = UserName(info.st_uid);
    out.GroupName = GroupName(info.st_gid);
    out.InGroup = ProcessInGroup(info.st_gid);
    out.ListedInGroup = out.InGroup || UserListedInGroup(info.st_gid);
    return true;
}

std::string PermissionHint(const DeviceOwnership& d) {
    const std::string group = Quoted(d.GroupName);
    // Both bits are needed: 0660 passes, while 0640 lets the group read only and fails.
    const bool groupMayUse = (d.Mode & 060) == 060;
    if (!groupMayUse) {
        const std::string ask = "You may not use " + Named(d) + ": only its owner, the user " +
                                Quoted(d.OwnerName) + ", may read and write it (mode " + Octal(d.Mode) +
                                "), not the members of its group " + group +
                                ".\r\nAsk the administrator to let the group " + group + " read and write it (mode 0660)";
        if (d.InGroup) return ask + "; you are a member of that group already.";
        return ask + ", and be a member of that group:\r\n" + JoinCommand(d.GroupName) +
               "then log out and log in again.";
    }
    // From here on the group may read and write. InGroup has to be tested before ListedInGroup,
    // which is true whenever InGroup is; the other way round, a present member would be told to
    // log in again.
    if (d.InGroup) {
        return "You may not use " + Named(d) + ", although it belongs to the group " + group +
               " and you are a member of it (mode " + Octal(d.Mode) +
               "): an access list or a security policy keeps you out. Ask the administrator.";
    }
    if (d.ListedInGroup) {
        return "You may not use " + Named(d) + " yet: it belongs to the group " + group +
               ", which you joined after this session began.\r\nLog out and log in again, so that the new "
               "group counts.";
    }
    return "You may not use " + Named(d) + ": it belongs to the group " + group +
           ", and only members of that group may use it. Add yourself to the group:\r\n" +
           JoinCommand(d.GroupName) + "then log out and log in again, so that the new group counts.";
}

std::string PermissionHintFor(const std::string& path) {
    DeviceOwnership device;
    if (!ReadDeviceOwnership(path, device)) return "You may not use " + path + ".";
    return PermissionHint(device);
}

std::string MissingDeviceDetail(const std::string& path) {
    if (path.empty()) return "No device is chosen for this port. Choose one in Tablet Configuration.";
    struct stat link {};
    // lstat looks at the link itself. A link with a living target passes this test too, so the
    // wording holds only for a path already found missing.
    const bool dangling = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    return "The device " + path + " is not there" +
           (dangling ? " (the link is left, the device it led to is gone)" : "") +
           ". Is the tablet plugged in and switched on? Tablet Configuration lists the devices present.";
}

// stat follows links, so a dangling link counts as absent.
bool DevicePresent(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

} // namespace kestrava
