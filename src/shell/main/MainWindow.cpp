#include "shell/main/MainWindow.h"

#include "core/session/Controls.h"
#include "core/session/Session.h"
#include "platform/IniProfile.h"
#include "platform/SerialDevices.h"
#include "platform/qt/ui/QtClipboard.h"
#include "platform/qt/ui/QtClockTimers.h"
#include "platform/qt/ui/QtDialogs.h"
#include "platform/qt/ui/QtHelp.h"
#include "platform/qt/serial/QtSerialPort.h"
#include "platform/qt/ui/QtSound.h"
#include "shell/about/AboutBox.h"
#include "shell/about/Artwork.h"
#include "shell/calibration/DepthRateDialogs.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/about/FirstRunDialog.h"
#include "shell/history/HistoryWindows.h"
#include "shell/main/KeyCodes.h"
#include "shell/main/MainStrips.h"
#include "shell/main/MenuBuilder.h"
#include "shell/calibration/ControlPointsDialog.h"
#include "shell/main/MenuShortcutsFirst.h"
#include "shell/main/ModelBinder.h"
#include "shell/calibration/PlusMinusTips.h"
#include "shell/plan/PlanWidget.h"
#include "shell/drawing/RegistrationDialog.h"
#include "shell/print/Printing.h"
#include "shell/calibration/ScaleDialog.h"
#include "shell/main/ShellServices.h"
#include "shell/items/ItemsShell.h"
#include "shell/sheets/SheetsShell.h"
#include "shell/snapping/SnapSettingsDialog.h"
#include "shell/tablet/TabletConfigDialog.h"
#include "shell/takeoff/TakeoffShell.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrava {

namespace {

const char* const WindowTitle = "Kestrava Professional";

// The design size (9480 x 6528 twips) is 632 x 435 pixels, too small for today's screens and fonts;
// the window opens at this size, or smaller on a small screen, and the plan area takes the rest.
constexpr QSize DefaultSize{1120, 780};
// The coordinate boxes follow a streaming tablet ten times a second, as an instrument's readout would.
constexpr int CoordinatePaceMs = 100;
// The design's place on the screen, left 1332 and top 2052 twips.
constexpr QPoint DesignPosition{1332 / 15, 2052 / 15};

// The buttons of the window that run commands by their control names.
constexpr const char* CommandButtons[] = {"CmdPlus", "CmdMinus"};

} // namespace

MainWindow::MainWindow(const std::string& settingsPath, MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), services_(std::make_unique<ShellServices>()), endProgram_(std::move(services.EndProgram)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(WindowTitle));
    setWindowIcon(AppIcon());

    // Throws before anything else is made when the file is there but cannot be read.
    profile_ = std::make_unique<IniProfile>(settingsPath);
    MakeServices(services);
    BuildWindow();
    MenuShortcutsFirst::Install(this);

    session_ = std::make_unique<Session>(SessionServices{*services_->Port, plan_->Surface(), *services_->DialogBoxes,
                                                         *services_->ClipboardService, *services_->SoundService,
                                                         *services_->ClockService, *services_->TimerService,
                                                         *profile_, *this, *scaleDialog_});
    binder_ = std::make_unique<ModelBinder>(session_->Model());
    binder_->BindTree(this);
    binder_->PaceTexts({"TxtX", "TxtY"}, CoordinatePaceMs);
    tips_ = std::make_unique<PlusMinusTips>(session_->Model(), this);
    ConnectControls();

    session_->Load();
    histories_ = std::make_unique<HistoryWindows>(*session_, this);
    histories_->ApplyLoadedPositions();
    takeoff_ = std::make_unique<TakeoffShell>(*session_, this);
    plan_->SetSession(session_.get());
    // The recent drawings are kept beside the settings file.
    drawings_ = new DrawingCommands(*session_, *plan_, this,
                                    QFileInfo(QString::fromStdString(settingsPath)).dir().filePath(
                                        QStringLiteral("recent-drawings")));
    takeoff_->UseDrawings(*drawings_);
    sheets_ = new SheetsShell(*session_, this);
    items_ = new ItemsShell(*session_, this);
    items_->UseBox(findChild<QComboBox*>(QStringLiteral("CboItem")));

    PlaceOnScreen();
    // Timer1: the first-run dialog, once the window is up.
    services_->TimerService->StartOneShot(100, [this] { FirstRunTimer(); });
}

MainWindow::~MainWindow() {
    // The windows and the binder listen to the session's model; they go first.
    qDeleteAll(findChildren<ControlPointsDialog*>());
    plan_->SetSession(nullptr);
    delete sheets_;
    delete items_;
    takeoff_.reset();
    binder_.reset();
    histories_.reset();
}

Help& MainWindow::HelpService() { return *services_->HelpService; }

void MainWindow::MakeServices(const MainWindowServices& given) {
    ShellServices& s = *services_;
    if (given.Help) {
        s.HelpService = given.Help;
    } else {
        s.OwnHelp = std::make_unique<QtHelp>();
        s.HelpService = s.OwnHelp.get();
    }
    if (given.Port) {
        s.Port = given.Port;
    } else {
        // "Com1 Device" and "Com2 Device" are read from the file each time a port opens, as they stand.
        IniProfile* profile = profile_.get();
        s.OwnPort = std::make_unique<QtSerialPort>([profile](int port) { return SerialDeviceFor(*profile, port); });
        s.Port = s.OwnPort.get();
    }
    if (given.Dialogs) {
        s.DialogBoxes = given.Dialogs;
    } else {
        s.OwnDialogs = std::make_unique<QtDialogs>(*s.HelpService, this);
        s.DialogBoxes = s.OwnDialogs.get();
    }
    if (given.Clipboard) {
        s.ClipboardService = given.Clipboard;
    } else {
        s.OwnClipboard = std::make_unique<QtClipboard>();
        s.ClipboardService = s.OwnClipboard.get();
    }
    if (given.Sound) {
        s.SoundService = given.Sound;
    } else {
        s.OwnSound = std::make_unique<QtSound>();
        s.SoundService = s.OwnSound.get();
    }
    s.ClockService = given.Clock;
    s.TimerService = given.Timers;
    if (!s.ClockService || !s.TimerService) {
        auto clockTimers = std::make_unique<QtClockTimers>();
        if (!s.ClockService) s.ClockService = clockTimers.get();
        if (!s.TimerService) s.TimerService = clockTimers.get();
        s.OwnClockTimers = std::move(clockTimers);
    }
}

void MainWindow::BuildWindow() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Form1Client"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(BuildResultsStrip(central));
    plan_ = new PlanWidget(central);
    column->addWidget(plan_, 1);
    column->addWidget(BuildStatusStrip(central));
    setCentralWidget(central);

    scaleDialog_ = new ScaleDialog(this);
    depthBox_ = central->findChild<QLineEdit*>(QStringLiteral("TxtDepth"));
    if (depthBox_) depthBox_->installEventFilter(this);

    menus_ = new MenuBuilder(
        [this](QAction* action, const std::string& name) {
            RunCommand(name);
            // Qt flips a checkable item on a click; the model has the last word on its mark.
            if (binder_) binder_->Refresh(action);
        },
        [this](int topic) { HelpService().ShowTopic(topic); }, this);
    menus_->Build(menuBar(), MainMenu());

    // Keys go to the window while the Start button waits for its click.
    plan_->StartButton()->setFocus();
}

void MainWindow::ConnectControls() {
    QPushButton* start = plan_->StartButton();
    connect(start, &QPushButton::clicked, this, [this] { RunCommand("Command1"); });
    for (const char* name : CommandButtons) {
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, [this, name] { RunCommand(name); });
    }
    scaleDialog_->SetHandlers([this](const std::string& typed) { return session_->CaptureOk(typed); },
                              [this] { session_->CaptureClosed(); });
}

void MainWindow::PlaceOnScreen() {
    const QScreen* screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    QSize size = DefaultSize.boundedTo(available.size() * 0.92);
    size = size.expandedTo(minimumSizeHint()).boundedTo(available.size());
    resize(size);
    QPoint at = available.topLeft() + DesignPosition;
    if (!available.contains(QRect(at, frameGeometry().size().expandedTo(size))))
        at = available.topLeft() + QPoint((available.width() - size.width()) / 2,
                                          (available.height() - size.height()) / 2);
    move(at);
}

void MainWindow::RunCommand(const std::string& name) {
    // Start disables its own button; the focus goes to the plan first, so that Qt does not hand it on
    // to the depth box, which would empty it and swallow the measuring keys.
    // The window's focus widget counts, not hasFocus(): the window may not be active at that moment.
    if (name == "Command1" && (focusWidget() == nullptr || focusWidget() == plan_->StartButton()))
        plan_->setFocus(Qt::OtherFocusReason);
    if (session_->Command(name)) {
        // Snapping turned off takes the marker away at once, not at the next move.
        if (name == "MnuSnap") plan_->ShowSnapTarget();
        return;
    }
    RunShellCommand(name);
}

bool MainWindow::RunShellCommand(const std::string& name) {
    if (takeoff_->Run(name)) return true;
    if (items_->Run(name)) return true;
    if (name == "MnuDepth") RunDepthDialog(*session_, this);
    else if (name == "MnuRate") RunRateDialog(*session_, this);
    else if (auto kind = HistoryWindows::KindOfMenuItem(name)) histories_->Toggle(*kind);
    else if (drawings_->Run(name)) {
    } else if (name == "MnuRegisterDrawing") RegistrationDialog::Run(*session_, this);
    else if (name == "MnuPrintScreen") PrintScreen(*session_, this, {}, drawings_->Layer().Source().get());
    else if (name == "MnuPrintData") PrintData(*session_, this);
    else if (sheets_->Run(name)) {
    }
    else if (name == "MnuAbout") ShowAboutBox(this);
    else if (name == "MnuScaleFit") ShowControlPointsDialog(*session_, this);
    else if (name == "MnuSnapSettings") SnapSettingsDialog::Run(*session_, this);
    // Help > Help behaves as F1 with no menu item highlighted: the contents.
    else if (name == "MnuHelp") HelpService().ShowTopic(0);
    else if (name == "MnuTablet") {
        TabletConfigDialog dialog(*session_, HelpService(), this);
        dialog.exec();
    } else return false;
    return true;
}

SheetsWindow& MainWindow::Sheets() { return sheets_->Window(); }

void MainWindow::FirstRunTimer() {
    if (session_->Ended() || !session_->WantsFirstRunDialog()) return;
    ShowFirstRunDialog(*session_, this);
}

void MainWindow::DepthEntered() {
    session_->DepthTyped(depthBox_->text().toStdString());
    // The box shows the depth in force even when the model's text did not change.
    binder_->Refresh(depthBox_);
    QPushButton* start = plan_->StartButton();
    if (start->isEnabled()) start->setFocus(Qt::OtherFocusReason);
    else plan_->setFocus(Qt::OtherFocusReason);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == depthBox_ && depthBox_) {
        if (event->type() == QEvent::FocusIn) {
            // Coming back to the window or out of a menu is not starting to work in the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) depthBox_->clear();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Control characters end the entry (Enter among them); Tab still moves the focus.
            const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (!tab && !text.isEmpty() && text.at(0).unicode() < 30) {
                DepthEntered();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        HelpService().ShowTopic(0);
        return;
    }
    const KeyCode key = ToKeyCode(event->key(), event->modifiers());
    if (key.Code == 0) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    session_->KeyDown(key.Code, key.Shift);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!session_->Ended()) session_->Exit();
    // The engine decides: a window whose run did not end stays.
    if (session_->Ended()) event->accept();
    else event->ignore();
}

void MainWindow::ShowHistoryWindows(bool atStart) {
    if (histories_) histories_->ShowChecked(atStart);
}

void MainWindow::HideHistoryWindow(HistoryKind kind) {
    if (histories_) histories_->Hide(kind);
}

void MainWindow::DropHistoryTopMost() {
    if (histories_) histories_->DropTopMost();
}

void MainWindow::FocusMainWindow() { activateWindow(); }

void MainWindow::UseCrossPointer() { plan_->setCursor(Qt::CrossCursor); }

void MainWindow::SetWindowBackground(Rgb colour) {
    plan_->Surface().SetBackground(colour);
    plan_->update();
}

WindowPositions MainWindow::CurrentPositions() {
    if (histories_) return histories_->Positions();
    return session_->LoadedPositions();
}

void MainWindow::HideMainWindow() { hide(); }

void MainWindow::PlanViewMoved() { plan_->ViewMoved(); }

void MainWindow::EndProgram() {
    // No window of the run stays up once it has ended.
    if (histories_)
        for (HistoryKind kind : AllHistoryKinds) histories_->Hide(kind);
    if (takeoff_) takeoff_->HideWindows();
    if (items_) items_->HideWindows();
    if (sheets_) sheets_->HideWindow();
    scaleDialog_->hide();
    if (endProgram_) endProgram_();
    else QCoreApplication::exit(0);
}

} // namespace kestrava
