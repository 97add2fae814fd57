#pragma once
#include <QObject>

class QWidget;

namespace kestrava {

// The menu shortcuts of a window win over the keys that its text boxes keep for themselves: Ctrl+A
// selects all in a box, but in this window it adds to the accumulators, whatever box holds the focus.
class MenuShortcutsFirst : public QObject {
    Q_OBJECT
public:
    // Watches every text box below `window`; owned by it.
    static void Install(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuShortcutsFirst(QWidget* window);
    // True when one of the window's actions has this key as a shortcut.
    bool IsMenuShortcut(const QKeyCombination& key) const;

    QWidget* window_;
};

} // namespace kestrava
