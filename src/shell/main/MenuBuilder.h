#pragma once
#include "core/session/Controls.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace kestrava {

// Builds the menu bar from the menu tree: every menu, item, submenu and separator named after its
// control, captions with their access keys, the Ctrl shortcuts, check marks, and each item's help
// topic as the action property "helpTopic". F1 while a menu is open asks for the topic of the
// highlighted item (0, the contents, where it has none).
class MenuBuilder : public QObject {
    Q_OBJECT
public:
    using Trigger = std::function<void(QAction* action, const std::string& name)>;
    using HelpRequest = std::function<void(int topic)>;

    MenuBuilder(Trigger trigger, HelpRequest help, QObject* parent = nullptr);

    void Build(QMenuBar* bar, const std::vector<MenuItem>& menu);
    // The help topic of an action, 0 when it has none.
    static int HelpTopic(const QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* BuildMenu(QWidget* parent, const MenuItem& item, bool checkableItems);
    void AddItems(QMenu* menu, const std::vector<MenuItem>& items, bool checkableItems);

    Trigger trigger_;
    HelpRequest help_;
};

} // namespace kestrava
