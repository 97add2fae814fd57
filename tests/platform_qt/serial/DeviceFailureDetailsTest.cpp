// What the user learns beneath the fixed port messages: the device that is gone, the group that
// would let them in, shown as the message box's details.
#include "platform/SerialPort.h"
#include "platform/qt/ui/QtDialogs.h"
#include "platform/qt/serial/QtSerialPort.h"

#include "platform/TempDir.h"
#include "../PtyPair.h"
#include "../QtTestApp.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include "platform/Help.h"
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrava {
namespace {

using ::testing::HasSubstr;

// Keeps the reason of each lost device in the order told and ignores the other events, so a test
// can wait until Lost fills and then read the text.
class LostListener : public SerialPortListener {
  public:
    void OnComm(int) override {}
    void OnBytesReceived() override {}
    void OnOutputDrained() override {}
    void OnDeviceLost(const std::string& reason) override { Lost.push_back(reason); }
    std::vector<std::string> Lost;
};

// The description of the SerialError that opening `device` throws; empty when it opens.
std::string OpenFailure(const std::string& device, int& number) {
    // The lookup ignores the port number, so whichever port the object has selected leads to
    // `device`.
    QtSerialPort port([device](int) { return device; });
    try {
        port.SetPortOpen(true);
    } catch (const SerialError& e) {
        number = e.Number;
        return e.what();
    }
    // Reached only when opening did not throw. The zero overwrites what the caller held, so a
    // stale error number cannot pass for a new one.
    number = 0;
    return {};
}

TEST(DeviceFailureDetails, MissingDeviceIsNamed) {
    test::QtTestApp();
    testing::TempDir dir;
    const std::string link = dir.File("usb-Acme_Puck-if00-port0");
    // The target is never created, and create_symlink does not mind. The link exists but leads
    // nowhere, which is the case the "link is left" wording is for.
    std::filesystem::create_symlink(dir.File("ttyUSB7"), link);
    int number = 0;
    const std::string why = OpenFailure(link, number);
    EXPECT_EQ(number, serial_error::DeviceUnavailable);
    EXPECT_THAT(why, HasSubstr("The device " + link + " is not there (the link is left"));
}

TEST(DeviceFailureDetails, UnpluggedDeviceIsNamedWhenTheLinkGoesWithIt) {
    test::QtTestApp();
    testing::TempDir dir;
    test::PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    const std::string link = dir.File("usb-Acme_Puck-if00-port0");
    std::filesystem::create_symlink(pty.Path(), link);
    // Declared before the port, so it is destroyed after it and the port's pointer to it stays
    // valid to the end.
    LostListener listener;
    QtSerialPort port([link](int) { return link; });
    port.SetListener(&listener);
    port.SetPortOpen(true);
    // The stable link goes with the adapter, as the device manager removes it on unplugging.
    std::filesystem::remove(link);
    // Closing the master end hangs up the terminal, which stands in for pulling the adapter. The
    // link is already gone by then, so the reason has to describe a missing link.
    pty.CloseMaster();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !listener.Lost.empty(); }, 5000));
    EXPECT_THAT(listener.Lost.front(), HasSubstr("The device " + link + " is not there"));
    EXPECT_FALSE(port.PortOpen());
}

// A device node of mode 0600 owned by someone else, if this machine has one in /dev.
std::string ForeignPrivateDevice() {
    // Returned unchecked; the test that uses it asserts the mode and the owner itself.
    if (const char* given = std::getenv("KESTRAVA_FOREIGN_DEVICE")) return given;
    // With an error code, a /dev that cannot be opened gives an empty loop instead of an
    // exception, and the result is an empty string.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        struct stat info {};
        const std::string path = entry.path().string();
        // lstat does not follow links, so a link in /dev is passed over even when it leads to a
        // character device.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) continue;
        // The mask drops the file type and keeps the permission and special bits: 020600 gives
        // 0600 and matches, while 020620 gives 0620 and does not.
        if ((info.st_mode & 07777) == 0600 && info.st_uid != ::geteuid()) return path;
    }
    return {};
}

TEST(DeviceFailureDetails, RefusedDeviceNamesItsGroupAndWhatToDo) {
    if (::geteuid() == 0) {
        const char* reason = "running as root, who may open every device, so no permission can be refused; "
                             "run this test as an ordinary user to check the hint";
        std::cout << "[ SKIPPED  ] " << reason << "\n";
        GTEST_SKIP() << reason;
    }
    test::QtTestApp();
    const std::string target = ForeignPrivateDevice();
    if (target.empty()) GTEST_SKIP() << "no device of mode 0600 owned by another user in /dev "
                                        "(KESTRAVA_FOREIGN_DEVICE names one)";
    struct stat info {};
    // stat follows links, unlike the search above, so a device named through the environment may
    // itself be a link.
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    ASSERT_EQ(info.st_mode & 07777, 0600u) << target;
    ASSERT_NE(info.st_uid, ::geteuid()) << target;
    testing::TempDir dir;
    const std::string link = dir.File("usb-Acme_Puck-if00-port0");
    std::filesystem::create_symlink(target, link);

    int number = 0;
    const std::string why = OpenFailure(link, number);
    EXPECT_EQ(number, serial_error::DeviceUnavailable);
    EXPECT_THAT(why, HasSubstr("You may not use " + link + " (" + std::filesystem::canonical(target).string() + ")"));
    EXPECT_THAT(why, HasSubstr("only its owner"));
    EXPECT_THAT(why, HasSubstr("mode 0600"));
    // Mode 0600 gives the group no access, so joining it would not help and the message must say
    // so. The text stops at the opening quote because the group's name differs between machines.
    EXPECT_THAT(why, HasSubstr("not the members of its group \""));
}

TEST(DeviceFailureDetails, MessageBoxShowsTheDetailsBeneathTheFixedText) {
    test::QtTestApp();
    struct NoHelp : Help {
        void ShowTopic(int) override {}
    } help;
    QtDialogs dialogs(help);
    QString text, details;
    bool hasDetailsButton = false;
    // Message blocks until its box is closed, so the timer must be set beforehand. It fires inside
    // the box's own event loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        details = box->detailedText();
        // Qt adds its button for showing details with the action role once a detailed text is set,
        // so the role is enough to find it.
        for (QAbstractButton* b : box->buttons())
            hasDetailsButton = hasDetailsButton || box->buttonRole(b) == QMessageBox::ActionRole;
        // Ends the box's event loop; without it the Message call below would wait for a user.
        box->accept();
    });
    dialogs.Message("Comm 1 is not available! Have you specified the correct serial port?", "Kestrava",
                    MessageButtons::Ok, MessageIcon::None, "You may not use /dev/ttyUSB0:\r\n    sudo usermod");
    EXPECT_EQ(text, QStringLiteral("Comm 1 is not available! Have you specified the correct serial port?"));
    // The details went in with "\r\n" and must reach the box with "\n" alone, the indent kept.
    EXPECT_EQ(details, QStringLiteral("You may not use /dev/ttyUSB0:\n    sudo usermod"));
    EXPECT_TRUE(hasDetailsButton);
}

} // namespace
} // namespace kestrava
