#include "shell/main/MenuBuilder.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <array>
#include <string_view>

namespace kestrava {

namespace {

const char* const TopicProperty = "helpTopic";

// Families whose items carry a check mark for the one in force, and the two toggles: checkable from
// the start, so that an unchecked toggle still shows its box.
bool IsCheckFamily(const std::string& name) {
    static constexpr std::array<std::string_view, 4> families{"MnuScale", "MnuUnits", "MnuSlope", "MnuAutoCopy"};
    return std::find(families.begin(), families.end(), name) != families.end();
}

bool IsToggle(const std::string& name) {
    return name == "MnuBeeps" || name == "MnuLengthMode" || name == "MnuAskCrossing" || name == "MnuFigures" || name == "MnuSheets" || name == "MnuItems" ||
           name == "MnuPlusMinus95" || name == "MnuSnap";
}

void Describe(QAction* action, const MenuItem& item, bool checkable) {
    action->setObjectName(QString::fromStdString(item.Name));
    action->setProperty(TopicProperty, item.HelpTopic);
    if (checkable || item.Checked) action->setCheckable(true);
    action->setChecked(item.Checked);
    action->setEnabled(item.Enabled);
}

} // namespace

MenuBuilder::MenuBuilder(Trigger trigger, HelpRequest help, QObject* parent)
    : QObject(parent), trigger_(std::move(trigger)), help_(std::move(help)) {}

int MenuBuilder::HelpTopic(const QAction* action) {
    return action ? action->property(TopicProperty).toInt() : 0;
}

void MenuBuilder::Build(QMenuBar* bar, const std::vector<MenuItem>& menu) {
    for (const MenuItem& top : menu) bar->addMenu(BuildMenu(bar, top, false));
}

QMenu* MenuBuilder::BuildMenu(QWidget* parent, const MenuItem& item, bool checkableItems) {
    auto* menu = new QMenu(QString::fromStdString(item.Caption), parent);
    menu->setObjectName(QString::fromStdString(item.Name));
    menu->setToolTipsVisible(false);
    Describe(menu->menuAction(), item, checkableItems);
    menu->installEventFilter(this);
    AddItems(menu, item.Items, IsCheckFamily(item.Name));
    return menu;
}

void MenuBuilder::AddItems(QMenu* menu, const std::vector<MenuItem>& items, bool checkableItems) {
    for (const MenuItem& item : items) {
        if (!item.Items.empty()) {
            menu->addMenu(BuildMenu(menu, item, checkableItems));
            continue;
        }
        QAction* action = item.IsSeparator() ? menu->addSeparator() : menu->addAction(QString::fromStdString(item.Caption));
        Describe(action, item, !item.IsSeparator() && (checkableItems || IsToggle(item.Name)));
        if (item.IsSeparator()) continue;
        // "Ctrl++; Ctrl+=": the first is the one shown, the others work too.
        if (!item.Shortcut.empty())
            action->setShortcuts(QKeySequence::listFromString(QString::fromStdString(item.Shortcut)));
        const std::string name = item.Name;
        connect(action, &QAction::triggered, this, [this, action, name] { trigger_(action, name); });
    }
}

bool MenuBuilder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        auto* menu = qobject_cast<QMenu*>(watched);
        int topic = 0;
        if (menu) {
            // A submenu that has just opened under the pointer has nothing highlighted yet: the item
            // highlighted is then its own entry in the menu above.
            QAction* highlighted = menu->activeAction() ? menu->activeAction() : menu->menuAction();
            topic = HelpTopic(highlighted);
        }
        // Close the open menus first; the help window then opens over the main window.
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        help_(topic);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrava
