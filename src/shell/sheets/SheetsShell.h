#pragma once
#include <QObject>

#include <string>

class QWidget;

namespace kestrava {

class Session;
class SheetsWindow;

// Window > Sheets: the window made when first wanted, shown and hidden by its menu item, whose check
// mark follows it.
class SheetsShell : public QObject {
    Q_OBJECT
public:
    SheetsShell(Session& session, QWidget* mainWindow);
    ~SheetsShell() override;

    // True when the name was this room's command.
    bool Run(const std::string& name);
    SheetsWindow& Window();
    void HideWindow();

private:
    void ToggleWindow();

    Session& session_;
    QWidget* mainWindow_;
    SheetsWindow* window_ = nullptr;
};

} // namespace kestrava
