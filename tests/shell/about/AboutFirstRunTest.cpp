#include "shell/about/AboutBox.h"
#include "shell/about/Artwork.h"
#include "shell/about/FirstRunDialog.h"

#include "platform/SettingsRecord.h"

#include "../HistorySessionRig.h"
#include "../ShellTestApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrava {
namespace {

const QColor Blue(0, 0, 255);

struct LabelCase {
    const char* Name;
    const char* Text;
    int PointSize; // 0: the dialog's own size
    bool BlueBold;
};

// Checks one label of `dialog` against its case: text, and where asked, bold blue at its size.
void ExpectLabel(const QWidget& dialog, const LabelCase& c) {
    SCOPED_TRACE(c.Name);
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(c.Name));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), c.Text);
    if (!c.BlueBold) return;
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), Blue);
    if (c.PointSize > 0) {
        EXPECT_EQ(label->font().pointSize(), c.PointSize);
    } else {
        EXPECT_EQ(label->font().pointSize(), dialog.font().pointSize());
    }
}

void ExpectLogo(const QWidget& dialog) {
    const auto* logo = dialog.findChild<QLabel*>(QStringLiteral("Logo"));
    ASSERT_NE(logo, nullptr);
    const QImage image = logo->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    // The logo is drawn, not left transparent: its centre carries the plot's ink.
    EXPECT_GT(qAlpha(image.pixel(image.width() / 4, image.height() / 2)), 0);
}

class AboutFirstRunTest : public ::testing::Test {
protected:
    void SetUp() override { test::ShellTestApp(); }
};

TEST_F(AboutFirstRunTest, AboutBoxShowsTheNameEditionAndVersion) {
    AboutBox box;
    EXPECT_EQ(box.objectName(), QStringLiteral("AboutBox"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Kestrava"));
    for (const LabelCase& c : {LabelCase{"Label1", "Kestrava", 24, true}, LabelCase{"Label5", "Professional", 0, true},
                               LabelCase{"Label4", "for Windows (v2.0)", 0, true}})
        ExpectLabel(box, c);
    ExpectLogo(box);
    auto* ok = box.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    // A fixed window: it cannot be resized.
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    box.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(AboutFirstRunTest, FirstRunDialogTellsANewUserToConfigureTheDigitiser) {
    SettingsRecord settings;
    FirstRunDialog dialog(settings);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("DlgInitH"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("For New Users"));
    for (const LabelCase& c :
         {LabelCase{"Label2", "Welcome to Kestrava.", 12, true},
          LabelCase{"Label1",
                    "The first time you use Kestrava you need to tell it how to talk to your digitiser or pointing "
                    "device. ",
                    0, false},
          LabelCase{"Label3",
                    "To do this click on 'OK' then select the 'Tablet Configuration...' option under the 'Settings' "
                    "pull-down menu. After you have completed the configuration details return to the main screen "
                    "and click on the 'Start' button to start communications between your computer and the "
                    "digitiser.",
                    0, false}})
        ExpectLabel(dialog, c);
    ExpectLogo(dialog);
    auto* check = dialog.findChild<QCheckBox*>(QStringLiteral("SupressCheck"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Don't display this screen again."));
    EXPECT_FALSE(check->isChecked());
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("CmdOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// OK with the box ticked stops the dialog for the next start; without the tick "ShowInitHelp"
// becomes (or stays) "YES", whatever it read before.
TEST_F(AboutFirstRunTest, OkSetsShowInitHelpFromTheCheckBox) {
    struct Case {
        const char* Before;
        bool Ticked;
        const char* After;
    };
    for (const Case& c : {Case{"YES", true, "NO"}, Case{"YES", false, "YES"}, Case{"Yes", false, "YES"},
                          Case{"NO", true, "NO"}}) {
        SCOPED_TRACE(std::string(c.Before) + (c.Ticked ? " ticked" : " unticked"));
        SettingsRecord settings;
        settings.ShowInitHelp = c.Before;
        FirstRunDialog dialog(settings);
        dialog.show();
        if (c.Ticked) QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("SupressCheck")), Qt::LeftButton);
        EXPECT_EQ(settings.ShowInitHelp, c.Before); // nothing changes before OK
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
        EXPECT_EQ(settings.ShowInitHelp, c.After);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Runs the first-run dialog as the main window's timer does and answers it once it is up: `tick`
// says whether the box is ticked before OK. Returns whether the dialog was seen.
bool AnswerFirstRun(Session& session, QWidget& main, bool tick) {
    bool seen = false;
    QTimer::singleShot(0, [&seen, tick] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QStringLiteral("DlgInitH")) return;
        seen = true;
        if (tick) dialog->findChild<QCheckBox*>(QStringLiteral("SupressCheck"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    });
    ShowFirstRunDialog(session, &main);
    return seen;
}

// A first start without a settings file asks for the dialog; OK without the tick asks again next
// time, and the tick with OK and File Exit stops it for good.
TEST_F(AboutFirstRunTest, TickOkAndExitStopTheDialogOnTheNextStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string ini = dir.filePath(QStringLiteral("Kestrava.Ini")).toStdString();
    testing::FakeClipboard clipboard;
    for (const bool tick : {false, true}) {
        SCOPED_TRACE(tick ? "ticked" : "unticked");
        testing::HistorySessionRig run(ini, clipboard);
        ASSERT_TRUE(run.S().WantsFirstRunDialog());
        ASSERT_TRUE(AnswerFirstRun(run.S(), run.Main(), tick));
        run.S().Command("MnuExit");
        EXPECT_NE(testing::ReadTextFile(ini).find(tick ? "ShowInitHelp=NO" : "ShowInitHelp=YES"), std::string::npos);
    }
    testing::HistorySessionRig next(ini, clipboard);
    EXPECT_FALSE(next.S().WantsFirstRunDialog());
}

TEST_F(AboutFirstRunTest, ProgramIconCoversTheDesktopSizes) {
    const QIcon icon = AppIcon();
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        // The sheet fills the square up to its rounded corners.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 128);
    }
}

} // namespace
} // namespace kestrava
