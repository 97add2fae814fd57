// Job files: saving and opening a full session (999 points, 99 labels), a larger job file of 10,000
// points read and written as a file, the memory a read job holds per point, and the closing check of
// an outline of 1,000 points.
#include "core/job/JobFile.h"
#include "core/figures/OutlineQuality.h"
#include "core/session/Session.h"
#include "platform/qt/files/QtJobFiles.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace kestrava;
using namespace kestrava::testing;

std::string TempJob(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".kestrava"))
        .string();
}

// A session holding 27 outlines of 37 points (999 in all) and 99 labels, on the pointer at 100 lines
// per inch.
struct Rig : SessionFakes {
    Rig() {
        QuietRun("Format7");
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
        for (int o = 0; o < 27; ++o) {
            const double cx = 110 + 195 * (o % 9), cy = 200 + 380 * (o / 9);
            for (int c = 0; c <= 36; ++c) {
                const double a = 2 * std::numbers::pi * (c % 36) / 36;
                Click(cx + 80 * std::cos(a), cy + 60 * std::sin(a));
            }
            session->Command("MnuAdd");
        }
        for (int l = 0; l < 99; ++l) {
            dialogs.InputAnswers.push_back("Plot " + std::to_string(l + 1));
            session->Command("MnuLabel");
            Click(60 + 195 * (l % 9), 150 + 95 * (l / 9 % 12));
        }
    }
    void Click(double x, double y) {
        session->PointerPressed(1, x, y);
        session->PointerReleased();
    }
    FakeSerialPort port;
    RecordingSurface surface;
    std::unique_ptr<Session> session;
};

void SaveFullJob(benchmark::State& state) {
    Rig rig;
    QtJobFiles files;
    const std::string path = TempJob("save");
    if (rig.session->Points().Count() != 999 || rig.session->Labels().Count() != 99) {
        state.SkipWithError("the session is not full");
        return;
    }
    for (auto _ : state) files.Write(path, JobToJson(rig.session->CaptureJob(), "now"));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(SaveFullJob)->Unit(benchmark::kMillisecond);

void OpenFullJob(benchmark::State& state) {
    Rig rig;
    QtJobFiles files;
    const std::string path = TempJob("open");
    files.Write(path, JobToJson(rig.session->CaptureJob(), "now"));
    Rig target;
    for (auto _ : state) target.session->RestoreJob(JobFromJson(files.Read(path)));
    if (target.session->Points().Count() != 999) state.SkipWithError("the job was not restored");
    std::filesystem::remove(path);
}
BENCHMARK(OpenFullJob)->Unit(benchmark::kMillisecond);

// A larger job file than a session keeps: 10,000 points in 100 figures.
Job LargeJob() {
    Rig rig;
    Job job = rig.session->CaptureJob();
    const Figure model = job.Figures.front();
    job.Plan.clear();
    job.Figures.clear();
    for (int f = 0; f < 100; ++f) {
        Figure figure = model;
        figure.Letter = 65 + f;
        for (int p = 0; p < 100; ++p) job.Plan.push_back({10.0 * f + p, 3.0 * p + f * 0.5, p == 99, p == 99 ? 65 + f : 0});
        job.Figures.push_back(figure);
    }
    return job;
}

void WriteLargeJob(benchmark::State& state) {
    const Job job = LargeJob();
    QtJobFiles files;
    const std::string path = TempJob("write-large");
    for (auto _ : state) files.Write(path, JobToJson(job, "now"));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(WriteLargeJob)->Unit(benchmark::kMillisecond);

void ReadLargeJob(benchmark::State& state) {
    QtJobFiles files;
    const std::string path = TempJob("read-large");
    files.Write(path, JobToJson(LargeJob(), "now"));
    double heldPerPoint = 0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        JsonValue document = files.Read(path);
        Job job = JobFromJson(document);
        // What reading holds at its end: the document and the job made of it.
        heldPerPoint = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(job.Plan.size());
        benchmark::DoNotOptimize(job.Plan.data());
    }
    state.counters["held_bytes_per_point"] = heldPerPoint;
    std::filesystem::remove(path);
}
BENCHMARK(ReadLargeJob)->Unit(benchmark::kMillisecond);

// The closing check of a 1,000-point outline that does not cross itself (the slowest case: every
// pair of sides is looked at).
void CheckOutline1000(benchmark::State& state) {
    std::vector<TabletPoint> ring;
    for (int i = 0; i < 1000; ++i) {
        const double a = 2 * std::numbers::pi * i / 1000;
        const double r = 5000 + 300 * std::sin(7 * a);
        ring.push_back({10000 + r * std::cos(a), 10000 + r * std::sin(a)});
    }
    ring.push_back(ring.front());
    std::size_t issues = 0;
    for (auto _ : state) issues = CheckOutline(ring, 0, 3.937).size();
    if (issues != 0) state.SkipWithError("the outline was flagged");
}
BENCHMARK(CheckOutline1000)->Unit(benchmark::kMillisecond);

} // namespace
