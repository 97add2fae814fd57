// The device list of the tablet configuration: two pseudo-terminals stand in for two adapters, and a
// link in a test folder for the stable name of one of them.
#include "shell/tablet/TabletConfigDialog.h"

#include "core/session/Session.h"
#include "platform/SerialDevices.h"
#include "platform/qt/serial/QtSerialPort.h"
#include "platform/TempDir.h"
#include "platform_qt/PtyPair.h"
#include "../ShellTestApp.h"
#include "support/FakeSerialDeviceSource.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace kestrava::testing {
namespace {

namespace fs = std::filesystem;

class SerialDeviceListTest : public ::testing::Test, protected SessionFakes {
protected:
    SerialDeviceListTest() : app(test::ShellTestApp()) {
        profile.Set("Emulation", "Format1");
        profile.Set("Setup String", "AB");
        fs::create_directory(dir.Path() / "by-id");
        link = (dir.Path() / "by-id" / "usb-Acme_Puck_A1-if00-port0").string();
        fs::create_symlink(b.Path(), link);
        source.Devices = {{a.Path(), "", "", "", ""}, {b.Path(), "Puck", "Acme", "A1", ""}};
    }
    ~SerialDeviceListTest() override {
        dialog.reset();
        session.reset();
    }

    void Open() {
        dialog.reset();
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        SerialDeviceListing listing{&source, (dir.Path() / "by-id").string(), {dir.Path().string(), ById()}};
        dialog = std::make_unique<TabletConfigDialog>(*session, help, nullptr, listing);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    std::string ById() const { return (dir.Path() / "by-id").string(); }
    QComboBox* List() { return dialog->findChild<QComboBox*>(QStringLiteral("CboDevice")); }
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        for (int i = 0; i < List()->count(); ++i) out.push_back(List()->itemText(i).toStdString());
        return out;
    }
    int EntryFor(const std::string& path) {
        for (int i = 0; i < List()->count(); ++i)
            if (List()->itemText(i).startsWith(QString::fromStdString(path))) return i;
        return -1;
    }
    // As the user does it: the list opened with the keyboard, moved to the entry, Enter.
    void Choose(int index) {
        ASSERT_GE(index, 0);
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Space);
        QAbstractItemView* popup = List()->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
        popup->setCurrentIndex(popup->model()->index(index, 0));
        QTest::keyClick(popup, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 5000));
    }
    void Click(const char* name) {
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::fromUtf8(name)), Qt::LeftButton);
    }
    bool Written(const std::string& key) const {
        return std::any_of(profile.Writes.begin(), profile.Writes.end(),
                           [&](const auto& w) { return w.first == "MAIN/" + key; });
    }
    // The Test button primes the device the port opens now: its far end receives the setup string.
    void ExpectTestReaches(test::PtyPair& far) {
        Click("CmdTest");
        ASSERT_TRUE(port.PortOpen());
        EXPECT_EQ(far.ReadAtLeast(4), "ABAB");
        Click("CmdTest");
        EXPECT_FALSE(port.PortOpen());
    }

    QApplication& app;
    TempDir dir;
    test::PtyPair a, b;
    std::string link;
    FakeSerialDeviceSource source;
    QtSerialPort port{[this](int n) { return SerialDeviceFor(profile, n); }};
    RecordingSurface surface;
    FakeHelp help;
    std::unique_ptr<Session> session;
    std::unique_ptr<TabletConfigDialog> dialog;
};

TEST_F(SerialDeviceListTest, ListsTheDevicesAndKeepsTheStableNameOfTheChosenOne) {
    ASSERT_TRUE(a.Ok() && b.Ok());
    Open();
    const std::vector<std::string> entries = Entries();
    ASSERT_EQ(entries.size(), 4u) << ::testing::PrintToString(entries);
    // In the order of their paths; what is known of a device follows its path.
    const std::string captionA = a.Path(), captionB = b.Path() + ": Puck, Acme, serial A1 (by-id/usb-Acme_Puck_A1-if00-port0)";
    EXPECT_EQ(entries[0], a.Path() < b.Path() ? captionA : captionB);
    EXPECT_EQ(entries[1], a.Path() < b.Path() ? captionB : captionA);
    // No key yet, so port 1 is the built-in default, listed as not present here.
    EXPECT_EQ(entries[2], "/dev/ttyS0 (not present)");
    EXPECT_EQ(entries[3], "Other...");
    EXPECT_EQ(List()->currentIndex(), 2);
    EXPECT_EQ(List()->accessibleName().toStdString(), "Device");

    Choose(EntryFor(b.Path()));
    EXPECT_EQ(profile.Read("Main", "Com1 Device"), link);
    EXPECT_FALSE(Written("Com2 Device"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("LblCom1Device"))->toolTip().toStdString(), link);
    EXPECT_EQ(List()->currentIndex(), EntryFor(b.Path()));
    EXPECT_EQ(List()->count(), 3); // the default that is not present is no longer shown
    ExpectTestReaches(b);

    // The adapter comes back as another device node: the stable name leads there, and Test still opens it.
    fs::remove(link);
    fs::create_symlink(a.Path(), link);
    ExpectTestReaches(a);
    EXPECT_TRUE(b.ReadAvailable().empty());
}

TEST_F(SerialDeviceListTest, NoKeyIsWrittenUntilTheUserChoosesADevice) {
    Open();
    Click("OptCom2");
    EXPECT_EQ(List()->itemText(List()->currentIndex()).toStdString(), "/dev/ttyS1 (not present)");
    Click("OptCom1");
    Click("CmdOK");
    session->Command("MnuExit"); // the exit save writes every setting it has
    ASSERT_EQ(profile.Commits, 1);
    EXPECT_FALSE(Written("Com1 Device"));
    EXPECT_FALSE(Written("Com2 Device"));
}

TEST_F(SerialDeviceListTest, ChoiceForTheSecondPortGoesToItsKeyAndIsSaved) {
    Open();
    Click("OptCom2");
    Choose(EntryFor(a.Path()));
    EXPECT_EQ(profile.Read("Main", "Com2 Device"), a.Path()); // no stable name: the node itself
    EXPECT_FALSE(Written("Com1 Device"));
    Click("CmdOK");
    session->Command("MnuExit");
    EXPECT_EQ(profile.Read("Main", "Com2 Device"), a.Path());
    EXPECT_EQ(profile.Commits, 1);
}

TEST_F(SerialDeviceListTest, OtherTakesATypedPathAndCancelChangesNothing) {
    Open();
    const int other = List()->count() - 1;
    dialogs.InputAnswers.push_back(std::nullopt);
    Choose(other);
    EXPECT_FALSE(Written("Com1 Device"));
    EXPECT_EQ(List()->itemText(List()->currentIndex()).toStdString(), "/dev/ttyS0 (not present)");

    dialogs.InputAnswers.push_back(std::string("  ") + link + " ");
    Choose(List()->count() - 1);
    ASSERT_FALSE(dialogs.Log.empty());
    EXPECT_EQ(dialogs.Log.back().DefaultText, "/dev/ttyS0"); // the box starts from the device in force
    EXPECT_EQ(profile.Read("Main", "Com1 Device"), link);
    // A typed link to a listed device selects that device.
    EXPECT_EQ(List()->currentIndex(), EntryFor(b.Path()));
}

// A device the system's list does not have: a link to a pseudo-terminal (as the tablet simulator
// makes) or the pseudo-terminal itself is there and listed so; a link that leads nowhere, or to a file
// that is no terminal, is not present.
TEST_F(SerialDeviceListTest, ALinkToAPseudoTerminalIsPresent) {
    test::PtyPair simulator;
    ASSERT_TRUE(simulator.Ok());
    const std::string toTerminal = (dir.Path() / "kestrava-tablet").string();
    fs::create_symlink(simulator.Path(), toTerminal);
    const std::string dangling = (dir.Path() / "gone").string();
    fs::create_symlink((dir.Path() / "nothing-here").string(), dangling);
    const std::string toFile = (dir.Path() / "to-file").string();
    WriteFile((dir.Path() / "plain").string(), "");
    fs::create_symlink((dir.Path() / "plain").string(), toFile);
    const struct {
        std::string Device, Shown;
    } cases[] = {
        {toTerminal, toTerminal + ": pseudo-terminal " + simulator.Path()},
        {simulator.Path(), simulator.Path() + ": pseudo-terminal"},
        {dangling, dangling + " (not present)"},
        {toFile, toFile + " (not present)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Device);
        profile.Set("Com1 Device", c.Device);
        Open();
        EXPECT_EQ(List()->itemText(List()->currentIndex()).toStdString(), c.Shown);
        EXPECT_EQ(List()->toolTip().toStdString(), c.Shown);
    }
    // And the port opens it.
    profile.Set("Com1 Device", toTerminal);
    Open();
    ExpectTestReaches(simulator);
}

TEST_F(SerialDeviceListTest, PluggingAnAdapterInRefreshesTheOpenList) {
    test::PtyPair c;
    ASSERT_TRUE(c.Ok());
    Open();
    Choose(EntryFor(a.Path()));
    QSignalSpy refreshed(List(), SIGNAL(Refreshed()));
    // The kernel's node and the device manager's stable link appear.
    source.Devices.push_back({c.Path(), "Second Puck", "", "", ""});
    fs::create_symlink(c.Path(), ById() + "/usb-Acme_Second_Puck-if00-port0");
    ASSERT_TRUE(refreshed.wait(5000));
    EXPECT_EQ(List()->count(), 4);
    EXPECT_GE(EntryFor(c.Path()), 0);
    EXPECT_EQ(List()->currentIndex(), EntryFor(a.Path())); // the choice stays

    // Unplugged again: it leaves the list.
    const int before = refreshed.count();
    source.Devices.pop_back();
    fs::remove(ById() + "/usb-Acme_Second_Puck-if00-port0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.count() > before; }, 5000));
    EXPECT_EQ(EntryFor(c.Path()), -1);
    EXPECT_EQ(List()->count(), 3);
}

TEST_F(SerialDeviceListTest, TheListIsClosedDuringTheTest) {
    Open();
    Choose(EntryFor(a.Path()));
    Click("CmdTest");
    EXPECT_FALSE(List()->isEnabled());
    Click("CmdTest");
    EXPECT_TRUE(List()->isEnabled());
}

} // namespace
} // namespace kestrava::testing
