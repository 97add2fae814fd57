#include "platform/qt/serial/QtSerialDeviceSource.h"

#include "platform/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kestrava {
namespace {

// The kernel names every possible built-in port; its type file tells those with a UART.
TEST(QtSerialDeviceSource, ListsAdaptersAndBuiltInPortsThatHaveAUart) {
    testing::TempDir sys;
    for (const auto& [name, type] : {std::pair{"ttyS0", "4\n"}, {"ttyS1", "0\n"}}) {
        std::filesystem::create_directory(sys.Path() / name);
        testing::WriteFile((sys.Path() / name / "type").string(), type);
    }
    const struct {
        const char* Name;
        bool Wanted;
    } cases[] = {
        {"ttyS0", true}, {"ttyS1", false}, {"ttyS2", true}, // no type file: nothing says otherwise
        {"ttyUSB0", true}, {"ttyACM3", true}, {"ttyAMA0", false}, {"rfcomm0", false}, {"tty5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtSerialDeviceSource::Wanted(c.Name, sys.Path().string()), c.Wanted) << c.Name;
}

} // namespace
} // namespace kestrava
