// Sheets: a job of 20 sheets and 2,000 figures saved and opened, going from one sheet to another in
// the engine (the calibration, figures and labels put in force; the drawing itself is the shell's),
// and a PDF page's own scales read from a file of 200 pages with viewports on each.
#include "core/job/JobFile.h"
#include "core/session/Session.h"
#include "platform/qt/drawing/pdf/QpdfPageScales.h"
#include "platform/qt/files/QtJobFiles.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingSurface.h"
#include "support/SessionFakes.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kestrava;
using namespace kestrava::testing;

// The process id in the name keeps two runs at the same time from writing to one another's files.
// Nothing is created here, and each caller removes its own file.
std::string Temp(const char* name, const char* suffix) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + suffix))
        .string();
}

// The sheets differ only in their page number, counted from 0, so pages 0 to 19 of one drawing
// give 20 sheets.
DrawingState Page(int page) {
    DrawingState d;
    d.Path = "/drawings/set.pdf";
    d.Name = "set.pdf";
    d.Page = page;
    d.PageCount = 20;
    d.WidthMm = 1189;
    d.HeightMm = 841;
    return d;
}

// 20 sheets at 1:100, each with 100 square figures (500 points).
struct Rig : SessionFakes {
    explicit Rig(bool fill = true) {
        QuietRun("Format7");
        session = std::make_unique<Session>(Services(port, surface));
        session->Load();
        session->Command("Command1");
        // Without filling, the session is loaded and started but holds no sheets, ready for a job
        // to be restored into it.
        if (!fill) return;
        for (int s = 0; s < 20; ++s) {
            session->OpenSheet(Page(s));
            session->Command("MnuScale1_6");
            for (int f = 0; f < 100; ++f) {
                // Ten figures to a row, 300 counts apart with sides of 200, so they never touch:
                // figure 37 starts at x = 100 + 300 * 7 = 2200, y = 100 + 300 * 3 = 1000. The
                // fifth press returns to the first corner and closes the square.
                const double x = 100 + 300 * (f % 10), y = 100 + 300 * (f / 10);
                for (const auto& [cx, cy] : {std::pair{x, y}, {x + 200, y}, {x + 200, y + 200}, {x, y + 200}, {x, y}}) {
                    session->PointerPressed(1, cx, cy);
                    session->PointerReleased();
                }
            }
        }
    }
    // The session is built on the port and surface, so they are declared before it and outlive it
    // on destruction.
    FakeSerialPort port;
    RecordingSurface surface;
    std::unique_ptr<Session> session;
};

// Checked before timing, since a press or sheet that was refused would leave a smaller job and a
// flattering time.
bool Full(const Rig& rig) {
    return rig.session->Sheets().Sheets().size() == 20 && rig.session->Figures().Figures().size() == 2000;
}

void SaveTwentySheets(benchmark::State& state) {
    Rig rig;
    if (!Full(rig)) return state.SkipWithError("the job is not 20 sheets of 100 figures");
    QtJobFiles files;
    const std::string path = Temp("sheets-save", ".kestrava");
    // Capturing the job, turning it into JSON and writing it are all inside the timed pass.
    for (auto _ : state) files.Write(path, JobToJson(rig.session->CaptureJob(), "now"));
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(SaveTwentySheets)->Unit(benchmark::kMillisecond);

void OpenTwentySheets(benchmark::State& state) {
    Rig rig;
    if (!Full(rig)) return state.SkipWithError("the job is not 20 sheets of 100 figures");
    QtJobFiles files;
    const std::string path = Temp("sheets-open", ".kestrava");
    files.Write(path, JobToJson(rig.session->CaptureJob(), "now"));
    Rig target(false);
    for (auto _ : state) {
        target.session->RestoreJob(JobFromJson(files.Read(path)));
        // Page 19 is already among the restored sheets, so opening it must not add one; the count
        // after the loop is still expected to be 20.
        target.session->OpenSheet(Page(19));
    }
    if (target.session->Sheets().Sheets().size() != 20) state.SkipWithError("the job was not restored");
    std::filesystem::remove(path);
}
BENCHMARK(OpenTwentySheets)->Unit(benchmark::kMillisecond);

void GoToAnotherSheet(benchmark::State& state) {
    Rig rig;
    int next = 0;
    for (auto _ : state) {
        rig.session->ShowSheet(next);
        // 7 and 20 share no factor, so the order 0, 7, 14, 1, 8 and so on visits all 20 sheets
        // before repeating, and each step really changes the sheet.
        next = (next + 7) % 20;
    }
}
BENCHMARK(GoToAnotherSheet)->Unit(benchmark::kMillisecond);

// 200 A1 pages, each with a plan viewport at 1:100 and a detail at 1:20.
std::string ManyPagePdf() {
    const std::string path = Temp("sheets-vp", ".pdf");
    std::string body = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    const int pages = 200;
    auto object = [&](const std::string& text) {
        // The offset is taken before the text is added, as the cross-reference table needs the
        // byte where the object begins. The list's new size is the object's number, so the order
        // of calls fixes the numbering.
        offsets.push_back(body.size());
        body += std::to_string(offsets.size()) + " 0 obj\n" + text + "\nendobj\n";
    };
    std::string kids;
    // Objects 1 and 2 are the catalog and page tree; page p is object 3 + 2p and its content 4 +
    // 2p, so the last page (p = 199) is 401 with content 402.
    for (int p = 0; p < pages; ++p) kids += std::to_string(3 + 2 * p) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    // The factor is metres per point: 25.4 / 72 mm times 100 is 0.0352778 m. std::to_string keeps
    // six decimals, so the file holds 0.035278, and 0.007056 for the detail.
    const std::string measure = [](const char* ratio, double factor) {
        return std::string("<< /Type /Measure /Subtype /RL /R (") + ratio + ") /X [<< /U (m) /C " +
               std::to_string(factor) + " >>] >>";
    }("1:100", 0.0352777777777778);
    const std::string detail = std::string("<< /Type /Measure /Subtype /RL /R (1:20) /X [<< /U (m) /C ") +
                               std::to_string(0.00705555555555556) + " >>] >>";
    for (int p = 0; p < pages; ++p) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2384 1684] /Contents " + std::to_string(4 + 2 * p) +
               " 0 R /VP [<< /Type /Viewport /BBox [50 50 1800 1634] /Measure " + measure +
               " >> << /Type /Viewport /BBox [1850 50 2334 600] /Measure " + detail + " >>] >>");
        // Length must equal the stream's bytes, 17 for this path; change both together.
        object("<< /Length 17 >>\nstream\n0 0 m 100 100 l S\nendstream");
    }
    const std::size_t xref = body.size();
    body += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::size_t o : offsets) {
        // Each entry must be exactly 20 bytes, including the space before the newline, because
        // readers find entries by position.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        body += line;
    }
    body += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    // Binary mode keeps the recorded offsets true, and the temporary stream is closed at the end
    // of this statement, so the file is complete on return.
    std::ofstream(path, std::ios::binary) << body;
    return path;
}

void ReadViewportsOfOnePageOf200(benchmark::State& state) {
    const std::string path = ManyPagePdf();
    std::size_t regions = 0;
    // Page 199 is the last, counting from 0, and 841 x 594 mm matches the 2384 x 1684 point
    // MediaBox.
    for (auto _ : state) regions = ReadPageScales(path, "", 199, 841, 594).Regions.size();
    if (regions != 2) state.SkipWithError("the page's two viewports were not read");
    std::filesystem::remove(path);
}
BENCHMARK(ReadViewportsOfOnePageOf200)->Unit(benchmark::kMillisecond);

void ReadViewportsOfAll200Pages(benchmark::State& state) {
    const std::string path = ManyPagePdf();
    std::size_t regions = 0;
    for (auto _ : state) {
        // Reset on each pass, so the final check sees one pass's total: 200 pages with 2 viewports
        // each make 400.
        regions = 0;
        for (const PageScales& page : ReadAllPageScales(path, "", [](int) { return std::pair{841.0, 594.0}; }))
            regions += page.Regions.size();
    }
    if (regions != 400) state.SkipWithError("not every page's viewports were read");
    std::filesystem::remove(path);
}
BENCHMARK(ReadViewportsOfAll200Pages)->Unit(benchmark::kMillisecond);

} // namespace
