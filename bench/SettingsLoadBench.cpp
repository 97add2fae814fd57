// Loading and saving a settings file of 100 MB in three shapes that a damaged or hostile file can take:
// millions of short lines with the program's section repeated, one line with no line end, and NUL bytes.
// Start-up reads the file and exit rewrites it, so both must stay in the order of seconds, not minutes,
// and the save must not grow with the number of keys it has to add.
#include "platform/IniProfile.h"
#include "platform/SettingsFile.h"
#include "platform/SettingsRecord.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace {

using namespace kestrava;

constexpr std::size_t FileBytes = 100u * 1000 * 1000;

std::string Block(int shape) {
    std::string block;
    switch (shape) {
    case 0:
        for (int i = 0; i < 1000; ++i) block += "[MAIN]\nScale=5\r\n";
        break;
    case 1: block.assign(100000, 'x'); break;
    default: block.assign(100000, '\0'); break;
    }
    return block;
}

const char* ShapeName(int shape) { return shape == 0 ? "short-lines" : shape == 1 ? "no-line-end" : "nul-bytes"; }

// The files live in a folder of their own, removed when the program ends (its destructor runs at exit,
// after the benchmarks and while the path is still there).
struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrava-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::filesystem::path Path;
};

std::string MakeFile(int shape) {
    static const TempFolder folder;
    const std::filesystem::path& dir = folder.Path;
    const std::string path = (dir / (std::string(ShapeName(shape)) + ".ini")).string();
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        const std::string block = Block(shape);
        for (std::size_t written = 0; written < FileBytes; written += block.size()) out << block;
    }
    return path;
}

void BM_LoadAndSave(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    const std::string path = MakeFile(shape);
    state.SetLabel(ShapeName(shape));
    for (auto _ : state) {
        IniProfile profile(path);
        SettingsRecord record;
        WindowPositions positions;
        LoadSettings(profile, record, positions);
        SaveSettings(profile, record, positions);
        benchmark::DoNotOptimize(profile.Text().size());
    }
}
BENCHMARK(BM_LoadAndSave)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

// The save at exit alone, into a file where 34 of the program's 35 keys are missing (the first [MAIN]
// block holds only Scale), so that each of them has to be put in.
void BM_SaveWithKeysMissing(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    const std::string original = MakeFile(shape);
    const std::string path = original + ".saved";
    state.SetLabel(ShapeName(shape));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, path, std::filesystem::copy_options::overwrite_existing);
        IniProfile profile(path);
        SettingsRecord record;
        WindowPositions positions;
        LoadSettings(profile, record, positions);
        state.ResumeTiming();
        SaveSettings(profile, record, positions);
    }
}
// One save a run: run with --benchmark_repetitions=10 for the spread.
BENCHMARK(BM_SaveWithKeysMissing)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
