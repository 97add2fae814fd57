// The plan's frame time while the pointer moves over an A0 page of a million drawn pieces, with
// snapping on and off, in the real main window on the offscreen platform (a plain program, built into
// bench/long/):
//
//   SnapFrameBench [--moves N]
//
// Makes the A0 test page, opens it, hands the session the busy page's lines (bench/SyntheticLines.h),
// then moves the pointer N times along a path across the plan while a figure is traced (the rubber band
// follows it), painting after each move; prints the median, 99th percentile and largest time of one
// move and its paint, for each of snapping off and on, and how often the marker showed.
#include "DrawingMaker.h"
#include "DrawingWindowProbe.h"
#include "SyntheticLines.h"
#include "core/session/Session.h"
#include "shell/main/WindowSystemSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kestrava;

namespace {

struct Figures {
    double Median = 0, P99 = 0, Max = 0;
};

Figures Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 99 / 100], v.back()};
}

void Move(PlanWidget& plan, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, plan.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&plan, &move);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWindowSystem();
    QApplication app(argc, argv);
    int moves = 2000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--moves")) moves = args[i + 1].toInt();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("a0.pdf"));
    drawing_maker::Sheet sheet;
    sheet.PaperMm = {bench::A0Width, bench::A0Height};
    if (!drawing_maker::WritePdf(pdf, sheet)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(pdf));
        return 1;
    }
    bench::DrawingWindow bench;
    MainWindow& window = bench.Window();
    Session& session = window.GetSession();
    if (!window.Drawings().Open(pdf)) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(pdf));
        return 1;
    }
    session.Command("MnuScale1_6");
    QElapsedTimer build;
    build.start();
    session.SetDrawnLines(bench::BusyA0Page());
    std::printf("plan view %d x %d; index of %zu pieces built in %lld ms\n", window.Plan().width(),
                window.Plan().height(), session.SnapLines()->SegmentCount(), static_cast<long long>(build.elapsed()));
    bench::UntilComplete(window);
    PlanWidget& plan = window.Plan();
    // A figure open, so that every move draws the rubber band as it does while tracing.
    const QPointF start(plan.width() * 0.3, plan.height() * 0.3);
    session.PointerPressed(1, plan.ToTablet(start).x(), plan.ToTablet(start).y(), false, true);
    session.PointerReleased();

    for (const bool on : {false, true}) {
        if (session.Snapping().On() != on) session.Command("MnuSnap");
        std::vector<double> ms;
        int marked = 0;
        double x = plan.width() * 0.1, y = plan.height() * 0.1, dx = 1.7, dy = 0.9;
        for (int i = 0; i < moves; ++i) {
            QElapsedTimer clock;
            clock.start();
            Move(plan, {x, y});
            plan.repaint();
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            marked += plan.Marker().Kind().has_value();
            x += dx;
            y += dy;
            if (x < 5 || x > plan.width() - 5) dx = -dx;
            if (y < 5 || y > plan.height() - 5) dy = -dy;
        }
        const Figures f = Summarise(ms);
        std::printf("snapping %-3s: move and paint median %.3f ms, p99 %.3f ms, max %.3f ms; marker shown on %d of %d moves\n",
                    on ? "on" : "off", f.Median, f.P99, f.Max, marked, moves);
    }
    const auto [rss, peak] = bench::Memory();
    std::printf("resident memory %.0f MB (peak %.0f MB)\n", rss, peak);
    return 0;
}
