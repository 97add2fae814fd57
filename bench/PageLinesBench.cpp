// The lines of an A0 page of one million segments (half of them single lines, half the sides of
// rectangles, as a plan's walls and rooms are drawn, in a deflated stream as a CAD program writes it)
// read from its file on the calling thread, as the worker does; then the same content split into its
// parts: qpdf's tokenizer alone, its content parser alone, and the whole reading of the content already decoded. "peak_MB" is the
// process's peak resident memory above what it held before the reading (Linux resets the mark on
// request), "segments" what was read. Last, the reading with the snapping index built from it.
#include "core/snapping/SnapIndex.h"
#include "platform/qt/drawing/pdf/ContentLines.h"
#include "platform/qt/drawing/pdf/QpdfPageLines.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <qpdf/QPDFWriter.hh>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kestrava;

constexpr double A0WidthMm = 841, A0HeightMm = 1189;
constexpr double WidthPt = A0WidthMm * 72 / 25.4, HeightPt = A0HeightMm * 72 / 25.4;

void Put(std::string& out, double v) {
    char text[32];
    // Two decimals of a point, as CAD exports write them.
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
    out.append(text, r.ptr);
    out.push_back(' ');
}

// 500,000 lines and 125,000 rectangles over the page, stroked a hundred paths at a time.
std::string MillionSegments() {
    std::mt19937 random(25);
    std::uniform_real_distribution<double> x(0, WidthPt), y(0, HeightPt), side(5, 300);
    std::string content = "0.24 w\n";
    content.reserve(40u << 20);
    for (int i = 0; i < 500000; ++i) {
        const double x0 = x(random), y0 = y(random);
        Put(content, x0), Put(content, y0), content += "m ";
        Put(content, std::clamp(x0 + side(random) - 150, 0.0, WidthPt)), Put(content, y0), content += "l\n";
        if (i % 100 == 99) content += "S\n";
    }
    for (int i = 0; i < 125000; ++i) {
        Put(content, x(random) * 0.5), Put(content, y(random) * 0.5), Put(content, side(random)), Put(content, side(random));
        content += "re\n";
        if (i % 100 == 99) content += "S\n";
    }
    return content;
}

struct Page {
    std::string Path;
    std::string Content;
    Page() {
        Path = (std::filesystem::temp_directory_path() / ("page-lines-" + std::to_string(::getpid()) + ".pdf")).string();
        Content = MillionSegments();
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        std::string box = "[0 0 ";
        Put(box, WidthPt), Put(box, HeightPt);
        page.replaceKey("/MediaBox", QPDFObjectHandle::parse(box + "]"));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, Content));
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
        QPDFWriter writer(pdf, Path.c_str());
        writer.setCompressStreams(true);
        writer.write();
    }
    ~Page() { std::filesystem::remove(Path); }
};

const Page& ThePage() {
    static const Page page;
    return page;
}

// Peak resident memory in kB since the last reset.
long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}
long ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return PeakKb();
}

void ReportMemory(benchmark::State& state, long before, std::size_t segments) {
    state.counters["peak_MB"] = static_cast<double>(PeakKb() - before) / 1024;
    state.counters["segments"] = static_cast<double>(segments);
}

void BM_ReadPageFromFile(benchmark::State& state) {
    const Page& page = ThePage();
    std::size_t segments = 0;
    long before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = ResetPeak();
        state.ResumeTiming();
        const DrawnLines lines = ReadPageLines(page.Path, "", 0, A0WidthMm, A0HeightMm);
        segments = lines.Segments.size();
        benchmark::DoNotOptimize(lines.Segments.data());
    }
    ReportMemory(state, before, segments);
}
BENCHMARK(BM_ReadPageFromFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(false);

void BM_TokenizeOnly(benchmark::State& state) {
    std::string content = ThePage().Content;
    std::size_t tokens = 0;
    for (auto _ : state) {
        Buffer buffer(reinterpret_cast<unsigned char*>(content.data()), content.size());
        auto input = std::make_shared<BufferInputSource>("content", &buffer, false);
        QPDFTokenizer tokenizer;
        tokenizer.allowEOF();
        tokens = 0;
        while (tokenizer.readToken(input, "content", true).getType() != QPDFTokenizer::tt_eof) ++tokens;
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_TokenizeOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// qpdf's own content parser, which makes an object of every operand, for comparison with its tokenizer.
void BM_ParseContentStreamOnly(benchmark::State& state) {
    const std::string& content = ThePage().Content;
    struct Count : QPDFObjectHandle::ParserCallbacks {
        std::size_t Operators = 0;
        void handleObject(QPDFObjectHandle object) override {
            if (object.isOperator()) ++Operators;
        }
        void handleEOF() override {}
    };
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content);
    std::size_t operators = 0;
    for (auto _ : state) {
        Count count;
        QPDFObjectHandle::parseContentStream(stream, &count);
        operators = count.Operators;
    }
    state.counters["operators"] = static_cast<double>(operators);
}
BENCHMARK(BM_ParseContentStreamOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ReadDecodedContent(benchmark::State& state) {
    const std::string& content = ThePage().Content;
    PdfPageFrame frame;
    frame.MediaBox = frame.CropBox = {0, 0, WidthPt, HeightPt};
    frame.SheetWidthMm = A0WidthMm;
    frame.SheetHeightMm = A0HeightMm;
    std::size_t segments = 0;
    for (auto _ : state) {
        const DrawnLines lines = ReadContentLines(content, QPDFObjectHandle(), frame);
        segments = lines.Segments.size();
    }
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_ReadDecodedContent)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The whole way to snapping: the page read from its file and its snapping index built (end and mid
// points, crossings, lines), as the program does beside the window when a page is shown.
void BM_ReadAndIndexThePage(benchmark::State& state) {
    const Page& page = ThePage();
    std::size_t crossings = 0;
    long before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before = ResetPeak();
        state.ResumeTiming();
        const SnapIndex index(ReadPageLines(page.Path, "", 0, A0WidthMm, A0HeightMm));
        crossings = index.CrossingCount();
        benchmark::DoNotOptimize(&index);
    }
    state.counters["peak_MB"] = static_cast<double>(PeakKb() - before) / 1024;
    state.counters["crossings"] = static_cast<double>(crossings);
}
BENCHMARK(BM_ReadAndIndexThePage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

} // namespace
