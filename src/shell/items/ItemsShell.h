#pragma once
#include <QObject>

#include <functional>
#include <string>

class QComboBox;
class QWidget;

namespace kestrava {

class ItemDialog;
class ItemsWindow;
class Session;

// The Item menu (New Item..., Edit Item... and Delete Item act on the current item), Window > Items,
// the results strip's box that chooses the current item, and Ctrl+1 ... Ctrl+9, which pick the first
// nine. The box, the window and the menus follow the session's items.
class ItemsShell : public QObject {
    Q_OBJECT
public:
    ItemsShell(Session& session, QWidget* mainWindow);
    ~ItemsShell() override;

    // True when the name was one of these commands.
    bool Run(const std::string& name);
    // The strip's box: its first entry "(no item)", then the items in their order.
    void UseBox(QComboBox* box);
    ItemsWindow& Window();
    void HideWindows();
    // The dialog before it is shown (tests fill it in and answer it); by default it is shown modal.
    std::function<void(ItemDialog& dialog)> RunDialog;

private:
    void NewItem();
    void EditItem();
    void DeleteItem();
    void ToggleWindow();
    void ItemsChanged();
    void FillBox();

    Session& session_;
    QWidget* mainWindow_;
    QComboBox* box_ = nullptr;
    ItemsWindow* window_ = nullptr;
    int listening_ = 0;
    bool filling_ = false;
};

} // namespace kestrava
