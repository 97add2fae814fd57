// The plan view over a big drawing, in the real main window on the offscreen platform (a plain
// program, built into bench/long/; bench/drawings runs it on files of its own making):
//
//   DrawingViewBench FILE [--runs N] [--screens DIR] [--first-view-only]
//
// Prints, for FILE (a PDF page or a scan): the time from opening it to its first full view at fit
// (N runs; and to the first paint that shows any of it), the same file drawn by pdftoppm at the view's resolution or decoded by djpeg or libtiff
// (N runs, ReferenceDecode.h) and the ratio of the medians, the repaint time of zoom and pan steps with a warm cache (figures traced on it), the time
// from going to another sheet (a copy of FILE) to its first full view, and the
// resident memory after zooming through every level and panning across the sheet (now and at its
// peak). With --screens it saves the window at two zoom levels with the traced figures; with
// --first-view-only it stops after the first view and its yardstick (for a profile of them alone).
#include "DrawingWindowProbe.h"
#include "ReferenceDecode.h"
#include "core/session/Session.h"
#include "shell/drawing/DrawingCommands.h"
#include "shell/plan/DrawingLayer.h"
#include "shell/main/MainWindow.h"
#include "shell/plan/PlanWidget.h"
#include "shell/main/WindowSystemSetup.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace kestrava;
using bench::Memory;
using bench::UntilComplete;
using bench::UntilShown;

namespace {

struct Figures {
    double Min = 0, Median = 0, Max = 0;
};

Figures Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return {};
    return {v.front(), v[v.size() / 2], v.back()};
}

void Print(const char* what, const Figures& f, const char* unit) {
    std::printf("%-44s min %8.2f  median %8.2f  max %8.2f %s\n", what, f.Min, f.Median, f.Max, unit);
}

void Click(PlanWidget& plan, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, plan.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&plan, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, plan.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&plan, &release);
}

void ZoomAt(Session& session, double zoom, double px, double py) {
    session.View().Fit();
    session.View().ZoomAbout(zoom, px, py);
    session.ViewChanged();
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWindowSystem(); // as the program does
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: DrawingViewBench FILE [--runs N] [--screens DIR] [--first-view-only]\n");
        return 2;
    }
    const QString file = args[1];
    int runs = 10;
    QString screens;
    const bool firstViewOnly = args.contains(QLatin1String("--first-view-only"));
    for (int i = 2; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs")) runs = args[i + 1].toInt();
        if (args[i] == QLatin1String("--screens")) screens = args[i + 1];
    }

    bench::DrawingWindow bench;
    MainWindow& window = bench.Window();
    std::printf("plan view %d x %d, file %s\n", window.Plan().width(), window.Plan().height(), qPrintable(file));
    Session& session = window.GetSession();

    std::vector<double> firstView, firstShown;
    for (int run = 0; run < runs; ++run) {
        window.Drawings().Close();
        QElapsedTimer clock;
        clock.start();
        if (!window.Drawings().Open(file)) {
            std::fprintf(stderr, "could not open %s\n", qPrintable(file));
            return 1;
        }
        UntilShown(window);
        firstShown.push_back(clock.nsecsElapsed() / 1e6);
        UntilComplete(window);
        firstView.push_back(clock.nsecsElapsed() / 1e6);
    }
    // A scan is shown, and can be measured on, while the rest of it is read.
    Print("open to the sheet first shown", Summarise(firstShown), "ms");
    Print("open to first full view at fit", Summarise(firstView), "ms");
    {
        const QTransform fit = window.Drawings().Layer().PaperToWidget();
        const double dpi = std::sqrt(std::abs(fit.determinant())) * window.Plan().devicePixelRatioF() * 25.4;
        std::vector<double> reference;
        QString what;
        for (int run = 0; run < runs; ++run)
            if (const double ms = bench::ReferenceMs(file, dpi, what); ms >= 0) reference.push_back(ms);
        if (!reference.empty()) {
            Print(qPrintable(what), Summarise(reference), "ms");
            std::printf("ratio of the medians, program / yardstick: %.2f\n",
                        Summarise(firstView).Median / Summarise(reference).Median);
        }
    }
    const auto [openRss, openPeak] = Memory();
    if (firstViewOnly) {
        session.Exit();
        return 0;
    }

    // Figures over the sheet: a grid of squares, 400 points, at the sheet's own scale.
    session.Command("MnuScale1_6");
    const DrawingState& sheet = session.Drawings().State();
    PlanWidget& plan = window.Plan();
    for (int i = 0; i < 100; ++i) {
        const double u = 40 + (i % 10) * (sheet.WidthMm - 80) / 10, v = 40 + (i / 10) * (sheet.HeightMm - 80) / 10;
        const double side = std::min(sheet.WidthMm, sheet.HeightMm) / 25;
        for (const auto& [du, dv] : {std::pair{0.0, 0.0}, {side, 0.0}, {side, side}, {0.0, side}, {0.0, 0.0}}) {
            const FitPoint c = sheet.PaperToCounts.Apply({u + du, v + dv});
            Click(plan, plan.ToWidget(c.X, c.Y));
        }
    }
    std::printf("figures traced: %d points\n", session.Points().Count());

    // Warm steps: zoom 4 about the middle, then pans back and forth and zooms in and out a step.
    const double mx = plan.width() / 2.0, my = plan.height() / 2.0;
    ZoomAt(session, 4, mx, my);
    UntilComplete(window);
    std::vector<double> pans, zooms;
    for (int pass = 0; pass < 2; ++pass) {
        for (int step = 0; step < 40; ++step) {
            const double dx = (step % 20 < 10 ? 40 : -40);
            QElapsedTimer clock;
            clock.start();
            session.View().PanPixels(dx, dx / 2);
            session.ViewChanged();
            plan.repaint();
            if (pass == 1) pans.push_back(clock.nsecsElapsed() / 1e6);
            if (pass == 0) UntilComplete(window);
        }
        for (int step = 0; step < 40; ++step) {
            QElapsedTimer clock;
            clock.start();
            session.View().ZoomBy(step % 2 == 0 ? ViewTransform::Step : 1 / ViewTransform::Step, mx, my);
            session.ViewChanged();
            plan.repaint();
            if (pass == 1) zooms.push_back(clock.nsecsElapsed() / 1e6);
            if (pass == 0) UntilComplete(window);
        }
    }
    Print("pan step repaint, warm (80 steps)", Summarise(pans), "ms");
    {
        std::vector<double> redraw, paint;
        for (int step = 0; step < 20; ++step) {
            QElapsedTimer clock;
            clock.start();
            session.ViewChanged();
            redraw.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            plan.repaint();
            paint.push_back(clock.nsecsElapsed() / 1e6);
        }
        Print("  of which the plan's redraw", Summarise(redraw), "ms");
        Print("  of which the widget's paint", Summarise(paint), "ms");
        std::vector<double> layer, multiply;
        for (int step = 0; step < 20; ++step) {
            QElapsedTimer clock;
            clock.start();
            QImage target = window.Drawings().Layer().Afresh();
            layer.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            QPainter painter(&target);
            painter.setCompositionMode(QPainter::CompositionMode_Multiply);
            painter.drawImage(QPointF(0, 0), plan.Surface().Image());
            painter.end();
            multiply.push_back(clock.nsecsElapsed() / 1e6);
        }
        Print("  the drawing's tiles alone", Summarise(layer), "ms");
        Print("  the plan multiplied over them", Summarise(multiply), "ms");
    }
    Print("zoom step repaint, warm (80 steps)", Summarise(zooms), "ms");

    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        // The whole file name: a0-600.jpg and a0-600.tif are two screenshots, not one written twice.
        const QString stem = QFileInfo(file).fileName();
        ZoomAt(session, 1, mx, my);
        UntilComplete(window);
        window.grab().save(QDir(screens).filePath(stem + QStringLiteral("-fit.png")));
        const FitPoint corner = sheet.PaperToCounts.Apply({40, 40});
        const QPointF at = plan.ToWidget(corner.X, corner.Y);
        ZoomAt(session, 12, at.x(), at.y());
        UntilComplete(window);
        window.grab().save(QDir(screens).filePath(stem + QStringLiteral("-zoom12.png")));
    }

    // Going to another sheet and back: a copy of the file opened as a second sheet, then each shown in
    // turn at fit, timed to its first full view.
    {
        ZoomAt(session, 1, mx, my);
        const QString copy = QDir::temp().filePath(QStringLiteral("kestrava-bench-sheet-") +
                                                   QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                                                   QFileInfo(file).fileName());
        QFile::remove(copy);
        if (QFile::copy(file, copy) && window.Drawings().Open(copy)) {
            UntilComplete(window);
            std::vector<double> switches;
            for (int step = 0; step < 2 * runs; ++step) {
                QElapsedTimer clock;
                clock.start();
                session.ShowSheet(step % 2 == 0 ? 0 : 1);
                UntilComplete(window);
                switches.push_back(clock.nsecsElapsed() / 1e6);
            }
            Print("another sheet to its first full view at fit", Summarise(switches), "ms");
            session.ShowSheet(0);
            UntilComplete(window);
        }
        QFile::remove(copy);
    }

    bench::EveryLevelAndAcross(window);
    const auto [rss, peak] = Memory();
    std::printf("memory after opening: %.0f MB (peak %.0f MB)\n", openRss, openPeak);
    std::printf("memory after every zoom and a pan across: %.0f MB (peak %.0f MB); %d tiles, %.0f MB cached\n", rss,
                peak, window.Drawings().Layer().CachedTiles(), window.Drawings().Layer().CachedBytes() / 1048576.0);
    session.Exit();
    return 0;
}
