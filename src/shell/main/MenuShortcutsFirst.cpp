#include "shell/main/MenuShortcutsFirst.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace kestrava {

MenuShortcutsFirst::MenuShortcutsFirst(QWidget* window) : QObject(window), window_(window) {}

void MenuShortcutsFirst::Install(QWidget* window) {
    auto* filter = new MenuShortcutsFirst(window);
    for (auto* box : window->findChildren<QLineEdit*>()) box->installEventFilter(filter);
    for (auto* box : window->findChildren<QPlainTextEdit*>()) box->installEventFilter(filter);
}

bool MenuShortcutsFirst::IsMenuShortcut(const QKeyCombination& key) const {
    // Keys without Ctrl or Alt (Delete, Escape) are the box's own editing keys, whatever the menus use.
    if (!(key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const QKeySequence pressed(key);
    // The keypad's plus is the plus of Ctrl++.
    const QKeySequence plain(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
    for (const QAction* action : window_->findChildren<QAction*>())
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut == pressed || shortcut == plain) return true;
    return false;
}

bool MenuShortcutsFirst::eventFilter(QObject* watched, QEvent* event) {
    // A box that accepts the override keeps the key; left unaccepted and unseen by the box, the key
    // goes on to the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride &&
        IsMenuShortcut(static_cast<QKeyEvent*>(event)->keyCombination())) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrava
