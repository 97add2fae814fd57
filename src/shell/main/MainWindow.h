#pragma once
#include "core/measuring/ShellHooks.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QPushButton;

namespace kestrava {

class Clipboard;
class Clock;
class Dialogs;
class DrawingCommands;
class Help;
class HistoryWindows;
class ItemsShell;
class IniProfile;
class MenuBuilder;
class ModelBinder;
class PlusMinusTips;
class PlanWidget;
class ScaleDialog;
class SerialPort;
class Session;
class SheetsShell;
class SheetsWindow;
class Sound;
class TakeoffShell;
class Timers;
struct ShellServices;

// Services the main window uses instead of its own Qt ones (tests pass fakes). Anything left null is
// made by the window.
struct MainWindowServices {
    kestrava::SerialPort* Port = nullptr;
    kestrava::Dialogs* Dialogs = nullptr;
    kestrava::Clipboard* Clipboard = nullptr;
    kestrava::Sound* Sound = nullptr;
    kestrava::Clock* Clock = nullptr;
    kestrava::Timers* Timers = nullptr;
    kestrava::Help* Help = nullptr;
    // Ends the program; by default the application's event loop is left once control returns to it.
    std::function<void()> EndProgram;
};

// Form1: the plan area with the Start button, the results strip, the status strip and the menus.
// It owns the session and the services it runs on, and is the windows' side of the session.
class MainWindow : public QMainWindow, public ShellHooks {
    Q_OBJECT
public:
    // Runs the start-up sequence with the settings file at `settingsPath`. Throws ProfileError when
    // that file exists but cannot be read.
    explicit MainWindow(const std::string& settingsPath, MainWindowServices services = {},
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    Session& GetSession() { return *session_; }
    PlanWidget& Plan() { return *plan_; }
    HistoryWindows& Histories() { return *histories_; }
    TakeoffShell& Takeoff() { return *takeoff_; }
    ItemsShell& Items() { return *items_; }
    Help& HelpService();
    DrawingCommands& Drawings() { return *drawings_; }
    // Window > Sheets, made the first time it is wanted.
    SheetsWindow& Sheets();

    // A menu item or button by its control name: the session's command, else the shell's dialogs.
    void RunCommand(const std::string& name);

    // ShellHooks
    void ShowHistoryWindows(bool atStart) override;
    void HideHistoryWindow(HistoryKind kind) override;
    void DropHistoryTopMost() override;
    void FocusMainWindow() override;
    void UseCrossPointer() override;
    void SetWindowBackground(Rgb colour) override;
    WindowPositions CurrentPositions() override;
    void HideMainWindow() override;
    void PlanViewMoved() override;
    void EndProgram() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The depth box: emptied when the user starts working in it, read on Enter.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeServices(const MainWindowServices& given);
    void BuildWindow();
    void ConnectControls();
    void PlaceOnScreen();
    void DepthEntered();
    void FirstRunTimer();
    bool RunShellCommand(const std::string& name);

    std::unique_ptr<ShellServices> services_;
    std::function<void()> endProgram_;
    PlanWidget* plan_ = nullptr;
    ScaleDialog* scaleDialog_ = nullptr;
    QLineEdit* depthBox_ = nullptr;
    std::unique_ptr<IniProfile> profile_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<HistoryWindows> histories_;
    std::unique_ptr<TakeoffShell> takeoff_;
    ItemsShell* items_ = nullptr; // owned by the window
    std::unique_ptr<ModelBinder> binder_;
    std::unique_ptr<PlusMinusTips> tips_;
    MenuBuilder* menus_ = nullptr;
    DrawingCommands* drawings_ = nullptr;
    SheetsShell* sheets_ = nullptr; // owned by the window
};

} // namespace kestrava
