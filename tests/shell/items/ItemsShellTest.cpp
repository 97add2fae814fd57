/*
 * Drives the main window's items feature through its real menu commands and widgets, with dialogs
 * and message boxes answered by the test. Start creates and shows the window, and the other
 * helpers rely on it having run. New and edited items go through ItemDialog into the session, and
 * the box, the items window and the plan are then compared with that session. Figures belong to
 * the item that is current when they are drawn, so the order of NewItem, picks and squares decides
 * the expected totals.
 */
#include "../MainWindowFakes.h"
#include "../SessionPresses.h"
#include "../ShellTestApp.h"
#include "core/session/Session.h"
#include "platform/TempDir.h"
#include "shell/items/ItemDialog.h"
#include "shell/items/ItemsShell.h"
#include "shell/items/ItemsWindow.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace kestrava {
namespace {

using testing::TempDir;
using testing::WriteFile;

// At 1:100 and 10 lines per mm, one count is 0.1 mm on paper and 10 mm in reality, so a side of
// 1000 counts is 10 m.
const char* const MouseIni = "[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\n"
                             "ShowInitHelp=NO\r\nBeeps=OFF\r\n";
constexpr Rgb Green{0, 160, 0};

// The fakes are a base class, so they are built before the members here and outlive them; the
// window can use them for its whole life.
class ItemsShellTest : public ::testing::Test, protected testing::MainWindowFakes {
protected:
    ItemsShellTest() { test::ShellTestApp(); }
    // Destroys the window first, while the temporary folder and the fakes it was given still
    // exist.
    ~ItemsShellTest() override { window_.reset(); }

    // Has to come first in each test, since S, Box and the other helpers use window_ without
    // checking it.
    void Start() {
        WriteFile(dir_.File("Kestrava.Ini"), MouseIni);
        window_ = std::make_unique<MainWindow>(dir_.File("Kestrava.Ini"), Services([] {}));
        window_->resize(1000, 700);
        window_->show();
        S().Command("Command1");
    }
    Session& S() { return window_->GetSession(); }
    QComboBox& Box() { return *window_->findChild<QComboBox*>(QStringLiteral("CboItem")); }
    void Click(double x, double y) { testing::Press(S(), x, y); }
    void Square(double x, double y, double side) { testing::PressSquare(S(), x, y, side); }
    // Runs a menu command whose dialog `fill` fills in and answers.
    void WithDialog(const char* command, std::function<void(ItemDialog&)> fill) {
        // The callback takes the place of running the dialog and plays the user. It is called
        // during RunCommand, so lambdas may capture the test's locals by reference. It stays
        // installed until the next call replaces it.
        window_->Items().RunDialog = std::move(fill);
        window_->RunCommand(command);
    }
    // New Item... with a name and kind, OK pressed.
    void NewItem(const QString& name, int kind, Rgb colour = Green) {
        WithDialog("MnuNewItem", [&](ItemDialog& d) {
            d.Name().setText(name);
            d.Kind().setCurrentIndex(kind);
            // Set before the click, so that the button gets its answer from here instead of
            // opening a colour dialog.
            d.AskColour = [colour](Rgb) { return std::optional<Rgb>(colour); };
            d.Colour().click();
            d.TryAccept();
            EXPECT_EQ(d.result(), QDialog::Accepted) << d.Refusal().text().toStdString();
        });
    }
    // The first entry is "(no item)", so the item at position i in the session stands at index i +
    // 1 in the box.
    QStringList BoxTexts() {
        QStringList texts;
        for (int i = 0; i < Box().count(); ++i) texts << Box().itemText(i);
        return texts;
    }

    TempDir dir_;
    std::unique_ptr<MainWindow> window_;
};

// New Item...: a refusal is shown in the dialog, which stays open; the item taken becomes current,
// with the colour chosen from the colour dialog; the height is a length item's only.
TEST_F(ItemsShellTest, TheDialogShowsRefusalsAndTakesTheItemWhenItCanBe) {
    Start();
    EXPECT_FALSE(S().Model().Enabled("MnuEditItem"));
    struct Case {
        const char* Name;
        QString ItemName;
        int Kind;
        QString Height;
        const char* Says;
    };
    // The values sit just past the limits where there is one: 201 characters against 200, and
    // 1000.5 against 1000. The name of two blanks shows that blanks do not count as a name.
    const Case refused[] = {
        {"no name", QStringLiteral("  "), 1, {}, "An item needs a name."},
        {"too long", QString(201, QLatin1Char('x')), 1, {}, "at most 200"},
        {"height not a number", QStringLiteral("Skirting"), 1, QStringLiteral("tall"), "The height must be a number"},
        {"height negative", QStringLiteral("Skirting"), 1, QStringLiteral("-1"), "The height must be a number"},
        {"height over 1000 m", QStringLiteral("Skirting"), 1, QStringLiteral("1000.5"), "The height must be a number"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Name);
        WithDialog("MnuNewItem", [&](ItemDialog& d) {
            d.Name().setText(c.ItemName);
            d.Kind().setCurrentIndex(c.Kind);
            d.Height().setText(c.Height);
            d.TryAccept();
            EXPECT_NE(d.result(), QDialog::Accepted);
            // isHidden tells whether the label itself was hidden. isVisible would also be false
            // when the dialog is not on the screen, as may be the case with the callback in place.
            EXPECT_FALSE(d.Refusal().isHidden());
            EXPECT_NE(d.Refusal().text().toStdString().find(c.Says), std::string::npos) << d.Refusal().text().toStdString();
        });
        // A refusal must leave the session untouched, so the list is still empty after each case.
        EXPECT_TRUE(S().Items().Items().empty());
    }
    WithDialog("MnuNewItem", [&](ItemDialog& d) {
        d.Name().setText(QStringLiteral("Skirting"));
        // The kind comes first because it decides which fields are enabled: a length item has a
        // height, an area item the cut-out choice.
        d.Kind().setCurrentIndex(1);
        EXPECT_TRUE(d.Height().isEnabled());
        EXPECT_FALSE(d.CutOutEdges().isEnabled());
        d.Height().setText(QStringLiteral("0,1")); // either decimal mark, whatever the locale
        d.Group().setText(QStringLiteral("Walls"));
        d.AskColour = [](Rgb) { return std::optional<Rgb>(Green); };
        d.Colour().click();
        d.TryAccept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    ASSERT_EQ(S().Items().Items().size(), 1u);
    // Refers into the session's list, so it is used just up to the edit; after that the list is
    // read afresh.
    const Item& skirting = S().Items().Items()[0];
    EXPECT_EQ(skirting.Name, "Skirting");
    EXPECT_EQ(skirting.Kind, ItemKind::Length);
    EXPECT_EQ(skirting.Colour, Green);
    EXPECT_EQ(skirting.Group, "Walls");
    // The fallback of -1 makes a missing height fail the comparison instead of reading an empty
    // optional.
    EXPECT_DOUBLE_EQ(skirting.HeightMetres.value_or(-1), 0.1);
    EXPECT_EQ(S().Items().Current(), skirting.Id);
    EXPECT_TRUE(S().Model().Enabled("MnuEditItem"));

    // Edit Item...: an area item's cut-out choice; a cancelled colour dialog keeps the colour.
    WithDialog("MnuEditItem", [&](ItemDialog& d) {
        EXPECT_EQ(d.Name().text(), QStringLiteral("Skirting"));
        // Changing to an area item disables the height, and accepting drops the 0.1 stored before.
        d.Kind().setCurrentIndex(0);
        EXPECT_FALSE(d.Height().isEnabled());
        d.CutOutEdges().setChecked(true);
        // An empty optional stands for a cancelled colour dialog.
        d.AskColour = [](Rgb) { return std::optional<Rgb>(); };
        d.Colour().click();
        d.TryAccept();
        EXPECT_EQ(d.result(), QDialog::Accepted) << d.Refusal().text().toStdString();
    });
    EXPECT_EQ(S().Items().Items()[0].Kind, ItemKind::Area);
    EXPECT_FALSE(S().Items().Items()[0].HeightMetres);
    EXPECT_TRUE(S().Items().Items()[0].CutOutEdgesInPerimeter);
    EXPECT_EQ(S().Items().Items()[0].Colour, Green);
}

// The strip's box and Ctrl+1 ... Ctrl+9 choose the current item; the box follows the session; Delete
// Item asks, and its figures go back to no item.
TEST_F(ItemsShellTest, TheBoxAndCtrlDigitsChooseTheItemAndDeleteAsksFirst) {
    Start();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("(no item)")});
    NewItem(QStringLiteral("Screed"), 0);
    NewItem(QStringLiteral("Doors"), 2);
    EXPECT_EQ(BoxTexts().join(QStringLiteral("|")), QStringLiteral("(no item)|Screed|Doors"));
    EXPECT_EQ(Box().currentText(), QStringLiteral("Doors"));
    // Index 0 means no item, for which the session's current id is 0 and there is nothing to
    // delete.
    Box().setCurrentIndex(0);
    EXPECT_EQ(S().Items().Current(), 0);
    EXPECT_FALSE(S().Model().Enabled("MnuDeleteItem"));
    // Ctrl+1 ... Ctrl+9 are the window's; Ctrl+0 stays Fit to Window.
    const auto pick = [this](int n) {
        auto* action = window_->findChild<QAction*>(QStringLiteral("ActPickItem%1").arg(n));
        // trigger runs the action without any key press, so the shortcut is compared separately.
        EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+%1").arg(n)));
        action->trigger();
    };
    EXPECT_EQ(window_->findChild<QAction*>(QStringLiteral("ActPickItem0")), nullptr);
    pick(1);
    EXPECT_EQ(Box().currentText(), QStringLiteral("Screed"));
    const int screed = S().Items().Current();
    // Drawn while Screed is current, which gives the figure to Screed; the deletion below depends
    // on that.
    Square(100, 100, 1000);
    pick(2);
    EXPECT_EQ(Box().currentText(), QStringLiteral("Doors"));
    pick(3); // no third item: nothing changes
    EXPECT_EQ(Box().currentText(), QStringLiteral("Doors"));
    Box().setCurrentIndex(1);
    EXPECT_EQ(S().Items().Current(), screed);

    // No comes first, to show that the question is asked, names the item and leaves both items in
    // place when refused.
    dialogs_.MessageAnswers = {MessageResult::No};
    window_->RunCommand("MnuDeleteItem");
    ASSERT_EQ(dialogs_.Messages().size(), 1u);
    EXPECT_NE(dialogs_.Messages()[0].find("Screed"), std::string::npos);
    EXPECT_EQ(S().Items().Items().size(), 2u);
    dialogs_.MessageAnswers = {MessageResult::Yes};
    window_->RunCommand("MnuDeleteItem");
    EXPECT_EQ(S().Items().Items().size(), 1u);
    // The figure outlives its item and goes back to item 0, which is no item.
    EXPECT_EQ(S().Figures().Figures()[0].Item, 0);
    EXPECT_EQ(BoxTexts().join(QStringLiteral("|")), QStringLiteral("(no item)|Doors"));
    EXPECT_EQ(Box().currentIndex(), 0);
}

// Window > Items: a row an item with its figures and total, the totals by group below; choosing a row
// makes the item current. The plan shows the area item's figure filled in its colour.
TEST_F(ItemsShellTest, TheItemsWindowListsTotalsAndChoosingARowMakesItCurrent) {
    Start();
    NewItem(QStringLiteral("Screed"), 0, Green);
    Square(100, 100, 1000); // 100 Sq.M
    Square(1500, 100, 500); // 25 Sq.M
    // Created after both squares, so they stay with Screed and the row for Doors shows 0 figures.
    NewItem(QStringLiteral("Doors"), 2, Rgb{220, 60, 40});
    window_->RunCommand("MnuItems");
    ItemsWindow& items = window_->Items().Window();
    ASSERT_TRUE(items.isVisible());
    EXPECT_TRUE(S().Model().Checked("MnuItems"));
    QTableWidget& table = items.Table();
    ASSERT_EQ(table.rowCount(), 2);
    QStringList titles;
    for (int c = 0; c < table.columnCount(); ++c) titles << table.horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles.join(QStringLiteral("|")), QStringLiteral("Name|Kind|Colour|Group|Height|Figures|Total"));
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("Screed"));
    EXPECT_EQ(table.item(0, 1)->text(), QStringLiteral("area"));
    EXPECT_EQ(table.item(0, 2)->text(), QStringLiteral("#00A000"));
    EXPECT_FALSE(table.item(0, 2)->icon().isNull());
    EXPECT_EQ(table.item(0, 5)->text(), QStringLiteral("2"));
    // 10 m x 10 m and 5 m x 5 m give 100 + 25.
    EXPECT_EQ(table.item(0, 6)->text(), QStringLiteral("125.0 Sq.M"));
    EXPECT_EQ(table.item(1, 5)->text(), QStringLiteral("0"));
    EXPECT_EQ(items.Totals().rowCount(), 2);

    // Doors is current until this click. visualItemRect works in the viewport's coordinates, so
    // the click is sent to the viewport and not to the table.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualItemRect(table.item(0, 0)).center());
    EXPECT_EQ(S().Items().Current(), S().Items().Items()[0].Id);
    EXPECT_EQ(Box().currentText(), QStringLiteral("Screed"));

    // The fill is see-through green inside the square, the plan's white outside it.
    const QImage plan = window_->Plan().Surface().Image();
    // (600, 600) is the centre of the square from 100 to 1100. The image is indexed in device
    // pixels, so the point is multiplied by the pixel ratio, or it would miss on a scaled screen.
    const QPointF inside = window_->Plan().Surface().ToPixels(600, 600) * plan.devicePixelRatio();
    const QColor shown = plan.pixelColor(inside.toPoint());
    // The item colour has no red at all. Laid half-transparently over white it keeps a good deal
    // of red, but clearly less than green; a solid fill would fail the second check and bare white
    // the first.
    EXPECT_GT(shown.green(), shown.red() + 30);
    EXPECT_GT(shown.red(), 120) << "see-through, not solid";
    // Saves a picture of the window when the variable names a file; the outcome of the test does
    // not depend on it.
    if (const char* shot = std::getenv("KESTRAVA_ITEMS_SHOT")) window_->grab().save(QString::fromLocal8Bit(shot));
}

} // namespace
} // namespace kestrava
