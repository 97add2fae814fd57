/*
 * Types values into the accuracy box of the tablet dialog, presses OK and compares the session's
 * setting, the dialog's visibility and the messages shown. The constructor stores 0.4 before the
 * session loads, so each test starts from a known value that is not the one it types. A good value
 * is stored and closes the dialog; a bad one gives one message and changes nothing.
 */
#include "shell/tablet/TabletConfigDialog.h"

#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kestrava::testing {
namespace {

// The accuracy box of the tablet configuration: shown with the setting, taken on OK, refused with a
// reason when it cannot be an accuracy.
class TabletAccuracyTest : public ::testing::Test, protected SessionFakes {
protected:
    TabletAccuracyTest() : app(test::ShellTestApp()) {
        profile.Write("Accuracy", "Tablet Accuracy", "0.4");
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        dialog = std::make_unique<TabletConfigDialog>(*session, help);
        dialog->show();
        box = dialog->findChild<QLineEdit*>(QStringLiteral("TxtAccuracy"));
    }
    void TypeAndOk(const char* text) {
        box->selectAll();
        // The old text is deleted explicitly because an empty `text` sends no keys, and 0.4 would
        // then stay in the box.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
    }

    QApplication& app;
    FakeSerialPort port;
    RecordingSurface surface;
    FakeHelp help;
    std::unique_ptr<Session> session;
    // Members are destroyed in reverse order, so the dialog goes before the session it refers to.
    std::unique_ptr<TabletConfigDialog> dialog;
    QLineEdit* box = nullptr;
};

TEST_F(TabletAccuracyTest, ShowsTheSettingAndTakesANewOneOnOk) {
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "0.4");
    auto* caption = dialog->findChild<QLabel*>(QStringLiteral("LblAccuracy"));
    EXPECT_EQ(caption->text().toStdString(), "Accuracy (mm)");
    EXPECT_EQ(caption->buddy(), box);
    TypeAndOk("0.1");
    EXPECT_EQ(session->Settings().TabletAccuracy, 0.1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TabletAccuracyTest, RefusesWhatCannotBeAnAccuracyAndStaysOpen) {
    // All four texts go through the same dialog, which works only because each refusal leaves it
    // open.
    for (const char* text : {"abc", "0", "-1", ""}) {
        SCOPED_TRACE(text);
        // Cleared so that the count of one below covers this text alone.
        dialogs.Log.clear();
        TypeAndOk(text);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(session->Settings().TabletAccuracy, 0.4);
        ASSERT_EQ(dialogs.Messages().size(), 1u);
        EXPECT_EQ(dialogs.Messages()[0], std::string("The accuracy \"") + text +
                                             "\" cannot be used. Type how far a press may be off, in millimetres "
                                             "greater than 0, for example 0.25.");
    }
}

} // namespace
} // namespace kestrava::testing
