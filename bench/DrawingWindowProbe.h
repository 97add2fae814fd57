#pragma once
// What the drawing benchmarks read off the real main window: resident memory and a view whose
// tiles have all arrived.
#include "core/session/Session.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"

#include "support/FakeDialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <utility>

namespace kestrava::bench {

// The real main window with the mouse as the tablet (0.01 m a count at 1:100), its plan view at
// 1920 x 1080 and Start pressed. A scan without a resolution is taken at 600 dpi.
class DrawingWindow {
public:
    DrawingWindow() {
        for (int i = 0; i < 100; ++i) dialogs_.InputAnswers.push_back("600");
        window_.show();
        window_.resize(1920, 1080);
        QCoreApplication::processEvents();
        window_.resize(window_.size() + (QSize(1920, 1080) - window_.Plan().size()));
        QCoreApplication::processEvents();
        window_.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    }
    MainWindow& Window() { return window_; }

private:
    // Written before the window is made, which reads it.
    static QString Settings(const QTemporaryDir& dir) {
        const QString ini = dir.filePath(QStringLiteral("Kestrava.Ini"));
        QFile settings(ini);
        settings.open(QIODevice::WriteOnly);
        settings.write("[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\n"
                       "ShowInitHelp=NO\r\nBeeps=OFF\r\n");
        return ini;
    }
    MainWindowServices Services() {
        MainWindowServices services;
        services.Dialogs = &dialogs_;
        services.EndProgram = [] {};
        return services;
    }

    QTemporaryDir dir_;
    QString ini_ = Settings(dir_);
    testing::FakeDialogs dialogs_;
    MainWindow window_{ini_.toStdString(), Services()};
};

// Resident memory now and at its peak, in MB.
inline std::pair<double, double> Memory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double rss = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
    }
    return {rss, peak};
}

// Paints until every tile the view needs is there. Between paints the thread sleeps until an event
// comes (a tile, a timer), as the program's own does: processEvents with a time limit would not wait,
// and a thread painting in a loop slows the worker it waits for.
inline void UntilComplete(MainWindow& window) {
    for (;;) {
        window.Plan().repaint();
        if (window.Drawings().Layer().Complete()) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Paints until some of the sheet is there (a scan still being read shows what came so far).
inline void UntilShown(MainWindow& window) {
    for (;;) {
        window.Plan().repaint();
        if (window.Drawings().Layer().CachedTiles() > 0) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Every zoom level about the view's middle, then across the sheet at the finest, each step waited
// for: what the resident memory is read after.
inline void EveryLevelAndAcross(MainWindow& window) {
    Session& session = window.GetSession();
    const double mx = window.Plan().width() / 2.0, my = window.Plan().height() / 2.0;
    for (double zoom = 1; zoom <= 256; zoom *= 2) {
        session.View().Fit();
        session.View().ZoomAbout(zoom, mx, my);
        session.ViewChanged();
        UntilComplete(window);
    }
    for (int step = 0; step < 30; ++step) {
        session.View().PanPixels(-600, -300);
        session.ViewChanged();
        UntilComplete(window);
    }
}

} // namespace kestrava::bench
