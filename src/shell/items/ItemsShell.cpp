/*
 * Turns menu commands, shortcuts and the choice in a combo box into calls on the session, and
 * brings menus and box up to date whenever the session reports a change to its items. The session
 * holds the items and the current choice; nothing here keeps a copy. Changes made here thus come
 * back through ItemsChanged, which refills the box, and filling_ stops that refill from being
 * taken for a choice by the user.
 */
#include "shell/items/ItemsShell.h"

#include "core/session/Session.h"
#include "shell/items/ItemDialog.h"
#include "shell/items/ItemSwatch.h"
#include "shell/items/ItemsWindow.h"

#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QWidget>

namespace kestrava {

namespace {
constexpr int PickedKeys = 9; // Ctrl+1 ... Ctrl+9; Ctrl+0 is Fit to Window
} // namespace

ItemsShell::ItemsShell(Session& session, QWidget* mainWindow)
    : QObject(mainWindow), session_(session), mainWindow_(mainWindow) {
    RunDialog = [](ItemDialog& dialog) { dialog.exec(); };
    for (int n = 1; n <= PickedKeys; ++n) {
        auto* pick = new QAction(mainWindow);
        pick->setObjectName(QStringLiteral("ActPickItem%1").arg(n));
        pick->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(n)));
        pick->setShortcutContext(Qt::WindowShortcut);
        // The number is captured by value, so each action keeps its own, from 1 to 9.
        connect(pick, &QAction::triggered, this, [this, n] { session_.PickItem(n); });
        mainWindow->addAction(pick);
    }
    listening_ = session_.ListenToItems([this] { ItemsChanged(); });
    // Sets the menu items' first state; there is no box yet, so FillBox returns at once and UseBox
    // fills it later.
    ItemsChanged();
}

ItemsShell::~ItemsShell() {
    // The window goes first, while the session it unlistens from and this object, which its
    // connection captures, still exist.
    delete window_;
    session_.UnlistenToItems(listening_);
}

// False for an unknown name lets the caller try it elsewhere. A known name gives true even when
// the command had nothing to do, such as an edit with no current item.
bool ItemsShell::Run(const std::string& name) {
    if (name == "MnuNewItem") NewItem();
    else if (name == "MnuEditItem") EditItem();
    else if (name == "MnuDeleteItem") DeleteItem();
    else if (name == "MnuItems") ToggleWindow();
    else return false;
    return true;
}

void ItemsShell::NewItem() {
    Item item;
    // A new item's colour differs from the last one's, so two items are told apart from the start.
    static constexpr Rgb Palette[] = {{0, 110, 220}, {220, 60, 40}, {0, 150, 70},  {230, 140, 0},
                                      {140, 60, 180}, {0, 160, 170}, {200, 40, 130}, {120, 100, 40}};
    // The count of items picks the colour and wraps after eight: the first item gets entry 0, the
    // ninth entry 0 again, and with ten items present 10 % 8 gives entry 2.
    item.Colour = Palette[session_.Items().Items().size() % std::size(Palette)];
    // Runs on each OK. An Id of 0 means that nothing was added; the refusal then goes back to the
    // dialog, which stays open.
    ItemDialog dialog(item, QStringLiteral("New Item"), [this](const Item& entered) {
        const ItemBook::Outcome outcome = session_.AddItem(entered);
        // The new item is the one the user means to trace next.
        if (outcome.Id != 0) session_.ChooseItem(outcome.Id);
        return outcome.Refusal;
    }, mainWindow_);
    RunDialog(dialog);
}

void ItemsShell::EditItem() {
    const Item* current = session_.Items().ById(session_.Items().Current());
    if (!current) return;
    // The dialog copies the item, so it does not depend on the pointer while it is open. The copy
    // carries the Id that tells the session which item to change.
    ItemDialog dialog(*current, QStringLiteral("Edit Item"),
                      [this](const Item& entered) { return session_.EditItem(entered); }, mainWindow_);
    RunDialog(dialog);
}

void ItemsShell::DeleteItem() {
    const Item* current = session_.Items().ById(session_.Items().Current());
    if (!current) return;
    // Taken before the question is asked, so the removal does not need the pointer after the
    // user's answer.
    const int id = current->Id;
    const MessageResult answer = session_.Services().Dialogs.Message(
        "Delete the item " + current->Name + "? Its figures are kept, with no item.", "Delete Item",
        MessageButtons::YesNo, MessageIcon::Warning);
    if (answer == MessageResult::Yes) session_.RemoveItem(id);
}

ItemsWindow& ItemsShell::Window() {
    if (!window_) {
        window_ = new ItemsWindow(session_, mainWindow_);
        // The check mark follows the window's own signal, so ToggleWindow and HideWindows need not
        // set it.
        connect(window_, &ItemsWindow::VisibilityChanged, window_,
                [this](bool visible) { session_.Model().SetChecked("MnuItems", visible); });
    }
    return *window_;
}

void ItemsShell::HideWindows() {
    if (window_) window_->hide();
}

void ItemsShell::ToggleWindow() {
    ItemsWindow& window = Window();
    if (window.isVisible()) {
        window.hide();
        return;
    }
    window.show();
    window.raise();
}

void ItemsShell::UseBox(QComboBox* box) {
    box_ = box;
    if (!box_) return;
    connect(box_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Changes made by FillBox are ignored, and so is -1, the index of a box without a
        // selection.
        if (filling_ || index < 0) return;
        // Each entry carries its item's Id; "(no item)" carries 0, which chooses none.
        session_.ChooseItem(box_->itemData(index).toInt());
    });
    FillBox();
}

void ItemsShell::ItemsChanged() {
    const bool current = session_.Items().Current() != 0;
    session_.Model().SetEnabled("MnuEditItem", current);
    session_.Model().SetEnabled("MnuDeleteItem", current);
    FillBox();
}

void ItemsShell::FillBox() {
    if (!box_) return;
    // Clearing and refilling change the box's index and send its signal. Without the flag, adding
    // "(no item)" to the empty box would choose Id 0 and lose the current item.
    filling_ = true;
    box_->clear();
    box_->addItem(QStringLiteral("(no item)"), 0);
    for (const Item& item : session_.Items().Items())
        box_->addItem(ItemSwatch(item.Colour), QString::fromStdString(item.Name), item.Id);
    // Looks the current Id up in the entries' data. With no current item, 0 finds the first entry,
    // and an Id not in the list falls back to it too.
    const int at = box_->findData(session_.Items().Current());
    box_->setCurrentIndex(at < 0 ? 0 : at);
    filling_ = false;
}

} // namespace kestrava
