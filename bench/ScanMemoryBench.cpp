// Resident memory of the program over a big scan, in the real main window on the offscreen platform
// (a plain program, built into bench/long/; bench/scan-memory runs it on files of its own making, one
// process a run, so that each peak is that run's alone):
//
//   ScanMemoryBench FILE
//
// Prints one line: the time to open FILE, the resident memory (now and at its peak) once it is open,
// and again after zooming from fit to the finest level about the middle and panning across the sheet
// there.
#include "core/Session.h"
#include "shell/DrawingCommands.h"
#include "shell/DrawingLayer.h"
#include "shell/MainWindow.h"
#include "shell/PlanWidget.h"
#include "shell/WindowSystemSetup.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

using namespace kestrava;

namespace {

// Resident memory now and at its peak, in MB.
std::pair<double, double> Memory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    double rss = 0, peak = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
    }
    return {rss, peak};
}

void UntilComplete(MainWindow& window) {
    for (;;) {
        window.Plan().repaint();
        if (window.Drawings().Layer().Complete()) return;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWindowSystem();
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: ScanMemoryBench FILE\n");
        return 2;
    }
    const QString file = app.arguments()[1];
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Kestrava.Ini"));
    QFile settings(ini);
    settings.open(QIODevice::WriteOnly);
    settings.write("[Main]\r\nEmulation=Format7\r\nScale=100\r\nResolution=10\r\nLPI_or_LPMM=LPMM\r\n"
                   "ShowInitHelp=NO\r\nBeeps=OFF\r\n");
    settings.close();
    testing::FakeDialogs dialogs;
    dialogs.InputAnswers.push_back("600");
    MainWindowServices services;
    services.Dialogs = &dialogs;
    services.EndProgram = [] {};
    MainWindow window(ini.toStdString(), services);
    window.show();
    window.resize(1920, 1080);
    QCoreApplication::processEvents();
    window.resize(window.size() + (QSize(1920, 1080) - window.Plan().size()));
    QCoreApplication::processEvents();
    Session& session = window.GetSession();
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();

    QElapsedTimer clock;
    clock.start();
    if (!window.Drawings().Open(file)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(file));
        return 1;
    }
    const double openMs = clock.nsecsElapsed() / 1e6;
    UntilComplete(window);
    const auto [openRss, openPeak] = Memory();

    PlanWidget& plan = window.Plan();
    const double mx = plan.width() / 2.0, my = plan.height() / 2.0;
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
    const auto [rss, peak] = Memory();
    std::printf("open_ms %.1f open_rss_mb %.0f open_peak_mb %.0f zoomed_rss_mb %.0f zoomed_peak_mb %.0f\n", openMs,
                openRss, openPeak, rss, peak);
    session.Exit();
    return 0;
}
