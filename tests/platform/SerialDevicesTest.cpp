/*
 * Checks the listing, lookup, captions and choice of serial devices without real hardware. A fake
 * source supplies the devices, while a temporary folder holds plain files and symlinks in place of
 * device nodes and stable names. ListSerialDevices joins the two into a list ordered by path, and
 * FindSerialDevice turns a stored name into an index into that list. The last test uses an
 * in-memory profile to see what a choice writes.
 */
#include "platform/SerialDevices.h"

#include "TempDir.h"
#include "support/FakeSerialDeviceSource.h"
#include "support/MemoryProfile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrava {
namespace {

namespace fs = std::filesystem;
using testing::FakeSerialDeviceSource;

// Two device nodes and a stable-name folder as the device manager makes it, with the odd entry.
struct DeviceFolders {
    DeviceFolders() {
        fs::create_directory(dir.Path() / "by-id");
        testing::WriteFile(dir.File("ttyUSB0"), "");
        testing::WriteFile(dir.File("ttyUSB1"), "");
        // This target is relative to the folder that holds the link, so it must be resolved from
        // there. The next link is absolute and dangles, since ttyUSB9 is never created.
        fs::create_symlink("../ttyUSB1", dir.Path() / "by-id" / "usb-Acme_Puck_A1-if00-port0");
        fs::create_symlink(dir.File("ttyUSB9"), dir.Path() / "by-id" / "usb-Gone_Adapter-if00-port0");
        testing::WriteFile((dir.Path() / "by-id" / "README").string(), "not a link");
        // Given in reverse path order, so a list left unsorted shows. The last field, the stable
        // name, is empty for ListSerialDevices to fill in.
        source.Devices = {{dir.File("ttyUSB1"), "Puck", "Acme", "A1", ""}, {dir.File("ttyUSB0"), "", "", "", ""}};
    }
    std::string ById() const { return (dir.Path() / "by-id").string(); }
    std::string Link() const { return ById() + "/usb-Acme_Puck_A1-if00-port0"; }

    testing::TempDir dir;
    FakeSerialDeviceSource source;
};

TEST(SerialDevices, ListGivesEachDeviceItsStableName) {
    DeviceFolders f;
    const auto devices = ListSerialDevices(f.source, f.ById());
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Path, f.dir.File("ttyUSB0")); // in the order of their paths
    EXPECT_EQ(devices[0].StableName, "");
    EXPECT_EQ(devices[1].Path, f.dir.File("ttyUSB1"));
    EXPECT_EQ(devices[1].StableName, f.Link());
    EXPECT_EQ(PreferredDeviceName(devices[0]), f.dir.File("ttyUSB0"));
    EXPECT_EQ(PreferredDeviceName(devices[1]), f.Link());

    // No stable-name folder at all (no adapter plugged in): the devices still show.
    const auto without = ListSerialDevices(f.source, f.dir.File("no-such-folder"));
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(without[1].StableName, "");
}

TEST(SerialDevices, AStoredNameFindsItsDevice) {
    DeviceFolders f;
    const auto devices = ListSerialDevices(f.source, f.ById());
    const std::string ownLink = f.dir.File("my-tablet");
    // This link lies outside by-id and is no device's StableName, so it can match only through its
    // target.
    fs::create_symlink(f.dir.File("ttyUSB0"), ownLink);
    // Expected is an index into the sorted list, ttyUSB0 being 0 and ttyUSB1 being 1; -1 means no
    // match.
    const struct {
        std::string Name;
        int Expected;
    } cases[] = {
        {f.dir.File("ttyUSB1"), 1},                         // the node
        {f.Link(), 1},                                      // its stable name
        {ownLink, 0},                                       // a link of the user's own
        {f.ById() + "/usb-Gone_Adapter-if00-port0", -1},    // a link to a device not plugged in
        {f.dir.File("ttyUSB7"), -1},
        {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(FindSerialDevice(devices, c.Name), c.Expected) << c.Name;
}

// Empty fields leave no stray comma behind, and with nothing known the colon goes too. A stable
// name is shortened to start at "by-id/".
TEST(SerialDevices, CaptionSaysWhatIsKnown) {
    const struct {
        SerialDeviceInfo Device;
        const char* Expected;
    } cases[] = {
        {{"/dev/ttyUSB0", "FT232R USB UART", "FTDI", "A900ABCD", ""}, "/dev/ttyUSB0: FT232R USB UART, FTDI, serial A900ABCD"},
        {{"/dev/ttyACM0", "", "Acme", "", ""}, "/dev/ttyACM0: Acme"},
        {{"/dev/ttyS0", "", "", "", ""}, "/dev/ttyS0"},
        {{"/dev/ttyUSB1", "Puck", "", "", "/dev/serial/by-id/usb-Acme_Puck-if00-port0"},
         "/dev/ttyUSB1: Puck (by-id/usb-Acme_Puck-if00-port0)"},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialDeviceCaption(c.Device), c.Expected);
}

TEST(SerialDevices, ChoosingWritesThatPortsKeyOnly) {
    testing::MemoryProfile profile;
    SettingsRecord record;
    ChooseSerialDevice(profile, record, 2, "/dev/serial/by-id/usb-Acme-port0");
    ASSERT_EQ(profile.Writes.size(), 1u);
    EXPECT_EQ(profile.Writes[0].first, "MAIN/Com2 Device");
    EXPECT_EQ(profile.Writes[0].second, "/dev/serial/by-id/usb-Acme-port0");
    EXPECT_EQ(SerialDeviceFor(profile, 2), "/dev/serial/by-id/usb-Acme-port0");
    // Port 1 was never written, so its default comes back.
    EXPECT_EQ(SerialDeviceFor(profile, 1), "/dev/ttyS0");
    EXPECT_EQ(record.Com2Device, "/dev/serial/by-id/usb-Acme-port0");
    EXPECT_EQ(record.Com1Device, "/dev/ttyS0");
}

} // namespace
} // namespace kestrava
