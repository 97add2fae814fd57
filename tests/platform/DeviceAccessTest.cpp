/*
 * Checks the texts and facts a user gets when a serial device cannot be used: why access is
 * refused, who owns the device, and whether it is there at all. The hint test fills in ownership
 * records by hand and needs no device, while the other tests use temporary files and links in
 * place of device nodes. Both kinds care about the difference between the path the user chose and
 * the node a link leads to.
 */
#include "platform/DeviceAccess.h"

#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Stands for a device chosen by its link, always owned by root and group dialout. A user with
// inGroup false and listed true has been added to the group after the session began, so the
// running process does not have it yet.
DeviceOwnership Device(mode_t mode, bool inGroup, bool listed) {
    DeviceOwnership d;
    d.Path = "/dev/serial/by-id/usb-Acme_Puck-if00-port0";
    d.RealPath = "/dev/ttyUSB0";
    d.Mode = mode;
    d.OwnerName = "root";
    d.GroupName = "dialout";
    d.InGroup = inGroup;
    d.ListedInGroup = listed;
    return d;
}

TEST(PermissionHint, SaysWhatWouldLetTheUserIn) {
    // The advice must offer this command only to someone who is not yet a member; for the others
    // it would change nothing.
    const std::string join = "sudo usermod -aG dialout $USER";
    struct Case {
        const char* Name;
        DeviceOwnership Device;
        std::vector<std::string> Says;
        // Phrases that belong to another case's advice, so a hint mixing two explanations fails.
        // Mode 0660 lets the group in, so joining it is enough; 0600 does not, so that hint must
        // mention changing the mode as well.
        std::vector<std::string> DoesNotSay;
    } cases[] = {
        {"not in the group", Device(0660, false, false),
         {"belongs to the group \"dialout\"", join, "log out and log in again"},
         {"yet", "administrator"}},
        {"joined since this login", Device(0660, false, true),
         {"belongs to the group \"dialout\"", "which you joined after this session began", "log in again"},
         {join}},
        {"in the group and still refused", Device(0660, true, true),
         {"you are a member of it", "mode 0660", "access list"},
         {join}},
        {"only the owner may", Device(0600, false, false),
         {"only its owner, the user \"root\"", "mode 0600", "group \"dialout\"", "mode 0660", join},
         {"you are a member"}},
        {"only the owner, user in the group", Device(0600, true, true),
         {"only its owner", "you are a member of that group already"},
         {join}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string hint = PermissionHint(c.Device);
        // Names the device the user chose and the node it leads to.
        EXPECT_THAT(hint, HasSubstr("/dev/serial/by-id/usb-Acme_Puck-if00-port0 (/dev/ttyUSB0)"));
        for (const std::string& s : c.Says) EXPECT_THAT(hint, HasSubstr(s));
        for (const std::string& s : c.DoesNotSay) EXPECT_THAT(hint, Not(HasSubstr(s)));
    }
}

TEST(DeviceOwnership, ReadsModeOwnerGroupAndWhereALinkLeads) {
    testing::TempDir dir;
    const std::string file = dir.File("ttyFAKE0");
    testing::WriteFile(file, "");
    // Set explicitly because the mode of a newly created file depends on the process's umask.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string link = dir.File("by-id-link");
    std::filesystem::create_symlink(file, link);

    DeviceOwnership d;
    ASSERT_TRUE(ReadDeviceOwnership(link, d));
    EXPECT_EQ(d.Path, link);
    // The temporary folder may itself be reached through a link, so the expected path is resolved
    // too.
    EXPECT_EQ(d.RealPath, std::filesystem::canonical(file).string());
    EXPECT_EQ(d.Mode, 0640u);
    EXPECT_EQ(d.OwnerName, ::getpwuid(::getuid())->pw_name);
    const group* gr = ::getgrgid(::getegid());
    ASSERT_NE(gr, nullptr);
    EXPECT_EQ(d.GroupName, gr->gr_name);
    EXPECT_TRUE(d.InGroup); // a new file takes the process's own group
    EXPECT_TRUE(d.ListedInGroup);

    // The record is used again on purpose: the link's RealPath from the first call must be
    // cleared, not left behind.
    ASSERT_TRUE(ReadDeviceOwnership(file, d));
    EXPECT_EQ(d.RealPath, ""); // no second name when it is the node itself
    EXPECT_FALSE(ReadDeviceOwnership(dir.File("missing"), d));
}

TEST(MissingDevice, NamesTheDeviceAndTellsALeftLinkApart) {
    testing::TempDir dir;
    const std::string gone = dir.File("ttyUSB9");
    const std::string link = dir.File("usb-Acme_Puck-if00-port0");
    // A link can be made before its target exists, which gives the same picture as an unplugged
    // device whose link stayed.
    std::filesystem::create_symlink(gone, link);

    EXPECT_FALSE(DevicePresent(gone));
    EXPECT_FALSE(DevicePresent(link));
    EXPECT_FALSE(DevicePresent(""));
    EXPECT_THAT(MissingDeviceDetail(gone), HasSubstr("The device " + gone + " is not there."));
    EXPECT_THAT(MissingDeviceDetail(link), HasSubstr("The device " + link + " is not there (the link is left"));
    EXPECT_THAT(MissingDeviceDetail(""), HasSubstr("No device is chosen"));

    testing::WriteFile(gone, "");
    // Presence is judged by following the link, so it counts as there as soon as its target does.
    EXPECT_TRUE(DevicePresent(link));
}

} // namespace
} // namespace kestrava
