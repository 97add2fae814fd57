/*
 * Drives the password dialog through its static Ask call, which returns only once the dialog has
 * been answered. Because that call holds the test's own thread, the answer has to come from inside
 * the event loop: a timer started beforehand finds the open modal dialog and hands it to a
 * callback. The callback checks the widgets, types and clicks a button, which lets Ask return the
 * result to the test.
 */
#include "../ShellTestApp.h"
#include "shell/drawing/PasswordDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kestrava {
namespace {

class PasswordDialogTest : public ::testing::Test {
protected:
    PasswordDialogTest() { test::ShellTestApp(); }

    // Asks as Open Drawing does; `answer` types into the dialog shown and closes it.
    static std::optional<QString> AskAnswering(bool wrongBefore, const std::function<void(PasswordDialog&)>& answer) {
        QTimer poll;
        // With interval 0 the timer fires on each pass of the event loop, so passes before the
        // dialog is up find no match and simply try again.
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget())) {
                // Stopped before answering, so events processed while the answer runs cannot start
                // it a second time.
                poll.stop();
                answer(*dialog);
            }
        });
        poll.start();
        return PasswordDialog::Ask(QStringLiteral("plan.pdf"), wrongBefore, nullptr);
    }
    static QPushButton* Button(QDialog& dialog, QDialogButtonBox::StandardButton which) {
        return dialog.findChild<QDialogButtonBox*>()->button(which);
    }
};

// The password typed is never shown: the box shows a dot for each character, no text of the dialog
// holds it; OK gives it, Cancel nothing.
TEST_F(PasswordDialogTest, ThePasswordTypedIsNotShownAndOkGivesIt) {
    const QString typed = QStringLiteral("sesame 42");
    const std::optional<QString> given = AskAnswering(false, [&](PasswordDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("TxtPassword"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->accessibleName(), QStringLiteral("Password"));
        QTest::keyClicks(box, typed);
        EXPECT_EQ(box->text(), typed);
        EXPECT_FALSE(box->displayText().contains(QStringLiteral("sesame")));
        // One mask character for each one typed: nine for "sesame 42", the space included.
        EXPECT_EQ(box->displayText().size(), typed.size());
        for (const QLabel* label : dialog.findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains(typed));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LblPasswordPrompt"))->text(),
                  QStringLiteral("The drawing \"plan.pdf\" is protected by a password. Please enter its password:"));
        Button(dialog, QDialogButtonBox::Ok)->click();
    });
    // An empty optional never equals a string, so this also fails if OK gave nothing.
    EXPECT_EQ(given, typed);

    const std::optional<QString> cancelled = AskAnswering(true, [](PasswordDialog& dialog) {
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("LblPasswordPrompt"))->text(),
                  QStringLiteral("That password does not open \"plan.pdf\". Please enter its password again:"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("TxtPassword")), QStringLiteral("guess"));
        Button(dialog, QDialogButtonBox::Cancel)->click();
    });
    // Tests for no value at all: an optional holding an empty string would still count as true and
    // fail here, although "guess" was typed.
    EXPECT_FALSE(cancelled);
}

} // namespace
} // namespace kestrava
