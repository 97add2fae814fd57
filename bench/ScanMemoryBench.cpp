// Resident memory of the program over a big scan, in the real main window on the offscreen platform
// (a plain program, built into bench/long/; bench/scan-memory runs it on files of its own making, one
// process a run, so that each peak is that run's alone):
//
//   ScanMemoryBench FILE
//
// Prints one line: the time to open FILE, the resident memory (now and at its peak) once it is open,
// and again after zooming from fit to the finest level about the middle and panning across the sheet
// there.
#include "DrawingWindowProbe.h"
#include "core/session/Session.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/main/WindowSystemSetup.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <string>

using namespace kestrava;
using bench::Memory;
using bench::UntilComplete;

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWindowSystem();
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: ScanMemoryBench FILE\n");
        return 2;
    }
    const QString file = app.arguments()[1];
    bench::DrawingWindow bench;
    MainWindow& window = bench.Window();
    Session& session = window.GetSession();

    QElapsedTimer clock;
    clock.start();
    if (!window.Drawings().Open(file)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(file));
        return 1;
    }
    const double openMs = clock.nsecsElapsed() / 1e6;
    UntilComplete(window);
    const auto [openRss, openPeak] = Memory();

    bench::EveryLevelAndAcross(window);
    const auto [rss, peak] = Memory();
    std::printf("open_ms %.1f open_rss_mb %.0f open_peak_mb %.0f zoomed_rss_mb %.0f zoomed_peak_mb %.0f\n", openMs,
                openRss, openPeak, rss, peak);
    session.Exit();
    return 0;
}
