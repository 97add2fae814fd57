#pragma once
#include "core/session/Session.h"
#include "platform/IniProfile.h"
#include "shell/history/HistoryWindows.h"
#include "shell/main/KeyCodes.h"
#include "ShellTestApp.h"
#include "support/FakeClipboard.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeSerialPort.h"
#include "support/FakeShell.h"
#include "support/RecordingSurface.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace kestrava::testing {

inline void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the main window does for the session, reduced to the history windows: every request about
// them goes to the real HistoryWindows.
class HistoryHooks : public ShellHooks {
public:
    void ShowHistoryWindows(bool atStart) override { Windows->ShowChecked(atStart); }
    void HideHistoryWindow(HistoryKind kind) override { Windows->Hide(kind); }
    void DropHistoryTopMost() override { Windows->DropTopMost(); }
    void FocusMainWindow() override { Main->activateWindow(); }
    void UseCrossPointer() override {}
    void SetWindowBackground(Rgb) override {}
    WindowPositions CurrentPositions() override { return Windows->Positions(); }
    void HideMainWindow() override { Main->hide(); }
    void EndProgram() override { ++Ended; }

    HistoryWindows* Windows = nullptr;
    QWidget* Main = nullptr;
    int Ended = 0;
};

// Hands the keys pressed on the stand-in main window to the session, as the main window does.
class MainWindowKeys : public QObject {
public:
    explicit MainWindowKeys(Session& session) : session_(session) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const KeyCode code = ToKeyCode(key->key(), key->modifiers());
        if (code.Code != 0) session_.KeyDown(code.Code, code.Shift);
        return true;
    }

private:
    Session& session_;
};

// A loaded session on a settings file, with a stand-in main window and the real history windows,
// driven in the pointer format. A second rig on the same file is the next run of the program.
class HistorySessionRig {
public:
    HistorySessionRig(const std::string& iniPath, Clipboard& clipboard)
        : app_(test::ShellTestApp()), profile_(iniPath),
          session_(SessionServices{port_, plan_, dialogs_, clipboard, sound_, clock_, clock_, profile_, hooks_,
                                   capture_}),
          keys_(session_) {
        main_.setObjectName(QStringLiteral("FrmMain"));
        main_.installEventFilter(&keys_);
        main_.resize(632, 435);
        session_.Load();
        windows_ = std::make_unique<HistoryWindows>(session_, &main_);
        hooks_.Windows = windows_.get();
        hooks_.Main = &main_;
        windows_->ApplyLoadedPositions();
        main_.show();
    }
    ~HistorySessionRig() {
        hooks_.Windows = nullptr;
        windows_.reset();
    }

    Session& S() { return session_; }
    HistoryWindows& Windows() { return *windows_; }
    HistoryWindow& Window(HistoryKind kind) { return *windows_->Window(kind); }
    DisplayModel& Model() { return session_.Model(); }
    QWidget& Main() { return main_; }
    HistoryHooks& Hooks() { return hooks_; }
    FakeDialogs& Dialogs() { return dialogs_; }

    void Start() { session_.Command("Command1"); }
    // One click: press and release at a position in tablet counts.
    void Click(int button, double x, double y) {
        session_.PointerPressed(button, x, y);
        session_.PointerReleased();
    }
    // An outline through the points, closed by a click on its first point.
    void Outline(std::initializer_list<std::pair<double, double>> points) {
        for (const auto& [x, y] : points) Click(1, x, y);
        Click(1, points.begin()->first, points.begin()->second);
    }
    // A line through the points, ended by the other button far from its start (length mode on).
    void Line(std::initializer_list<std::pair<double, double>> points) {
        if (!session_.Model().Checked("MnuLengthMode")) session_.Command("MnuLengthMode");
        for (const auto& [x, y] : points) Click(1, x, y);
        Click(2, points.begin()->first + 1e6, points.begin()->second + 1e6);
    }

private:
    QApplication& app_;
    FakeSerialPort port_;
    RecordingSurface plan_;
    FakeDialogs dialogs_;
    FakeSound sound_;
    FakeClock clock_;
    IniProfile profile_;
    HistoryHooks hooks_;
    FakeCaptureView capture_;
    QWidget main_;
    Session session_;
    MainWindowKeys keys_;
    std::unique_ptr<HistoryWindows> windows_;
};

} // namespace kestrava::testing
