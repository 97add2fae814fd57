/*
 * Plays a user's key presses on the main window and checks that the snap menu item, the snapping
 * state behind S() and the saved settings agree. Each test calls Open() first, because the window
 * and its actions are used right after it. The first test switches snapping by key and by menu,
 * then exits and reads the settings file. The second edits the settings dialog from inside the
 * callback given to WithModalDialog and compares the state once the dialog has closed.
 */
#include "../SnapWindowRig.h"
#include "platform/TempDir.h"
#include "shell/main/MenuBuilder.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>

namespace kestrava::testing {
namespace {

using SnapShellTest = SnapWindowRig;

TEST_F(SnapShellTest, ViewSnapIsOnByDefaultAndTheKeySTurnsItOffAndOn) {
    Open();
    QAction* snap = Action("MnuSnap");
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->text(), QStringLiteral("&Snap"));
    EXPECT_EQ(snap->shortcut().toString(), QStringLiteral("S"));
    EXPECT_TRUE(snap->isCheckable());
    EXPECT_TRUE(snap->isChecked());
    QAction* settings = Action("MnuSnapSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), QStringLiteral("Snap Se&ttings..."));
    EXPECT_TRUE(window_->findChild<QMenu*>(QStringLiteral("MnuView"))->actions().contains(snap));

    // S has no modifier, so a focused text box would take it as typing instead of as the shortcut.
    Plan().setFocus();
    QTest::keyClick(window_.get(), Qt::Key_S);
    EXPECT_FALSE(snap->isChecked());
    EXPECT_FALSE(S().Snapping().On());
    QTest::keyClick(window_.get(), Qt::Key_S);
    EXPECT_TRUE(snap->isChecked());
    EXPECT_TRUE(S().Snapping().On());
    // The menu item too, and the choice is kept in the settings file.
    snap->trigger();
    // Two key presses brought the tick back on, so this third change leaves it off. The file check
    // below needs that: ON is the default and would prove nothing.
    EXPECT_FALSE(snap->isChecked());
    window_->RunCommand("MnuExit");
    window_.reset();
    EXPECT_NE(ReadFile(dir_.File("Kestrava.Ini")).find("[Snap]\r\nSnap=OFF"), std::string::npos)
        << ReadFile(dir_.File("Kestrava.Ini"));
}

TEST_F(SnapShellTest, SnapSettingsAreSetFromTheKeyboard) {
    Open();
    // OK takes the radius typed and the tick; Escape leaves both as they were.
    const QString seen = WithModalDialog([&] { window_->RunCommand("MnuSnapSettings"); }, [](QDialog& dialog) {
        auto* radius = dialog.findChild<QSpinBox*>(QStringLiteral("TxtSnapRadius"));
        auto* tablet = dialog.findChild<QCheckBox*>(QStringLiteral("ChkSnapTablet"));
        ASSERT_NE(radius, nullptr);
        ASSERT_NE(tablet, nullptr);
        EXPECT_EQ(radius->value(), 8);
        EXPECT_EQ(radius->accessibleName(), QStringLiteral("Snap radius"));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LblSnapRadius"))->buddy(), radius);
        EXPECT_EQ(tablet->text(), QStringLiteral("Snap &tablet presses"));
        EXPECT_FALSE(tablet->isChecked()) << "off by default";
        EXPECT_EQ(dialog.focusWidget(), radius) << "the radius first";
        // Without the selection the typed digits would join the 8 already there instead of
        // replacing it.
        radius->selectAll();
        QTest::keyClicks(radius, QStringLiteral("12"));
        QTest::keyClick(radius, Qt::Key_Tab);
        EXPECT_EQ(dialog.focusWidget(), tablet) << "Tab goes on to the tick";
        QTest::keyClick(tablet, Qt::Key_Space);
        EXPECT_TRUE(tablet->isChecked());
        QTest::keyClick(tablet, Qt::Key_Return);
    });
    EXPECT_EQ(seen, QStringLiteral("DlgSnap"));
    EXPECT_EQ(S().Snapping().RadiusPx(), 12);
    EXPECT_TRUE(S().Snapping().TabletPresses());

    WithModalDialog([&] { window_->RunCommand("MnuSnapSettings"); }, [](QDialog& dialog) {
        auto* radius = dialog.findChild<QSpinBox*>(QStringLiteral("TxtSnapRadius"));
        EXPECT_EQ(radius->value(), 12);
        radius->selectAll();
        QTest::keyClicks(radius, QStringLiteral("3"));
        QTest::keyClick(radius, Qt::Key_Escape);
    });
    // The typed 3 was dropped by Escape, so the 12 from the first dialog stays.
    EXPECT_EQ(S().Snapping().RadiusPx(), 12);
}

} // namespace
} // namespace kestrava::testing
