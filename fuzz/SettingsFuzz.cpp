// Any bytes as a settings file: loading never fails, and whatever was loaded survives a save and a
// reload, both into a fresh file and over the file it came from. Reading and writing never depend on
// the locale: the file is read in the C locale and again in a decimal-comma one, and each save is
// reloaded in the other locale.
#include "DecimalComma.h"

#include "platform/IniProfile.h"
#include "platform/Numbers.h"
#include "platform/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace {

using namespace kestrava;

const std::filesystem::path& WorkDir() {
    // Never destroyed, so that the clean-up at a normal exit can still name it (a crash leaves it).
    static const std::filesystem::path* const dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrava-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const auto* path = new std::filesystem::path(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(WorkDir(), ec);
        });
        return path;
    }();
    return *dir;
}

[[noreturn]] void Mismatch(const char* what, const std::string& before, const std::string& after) {
    std::fprintf(stderr, "%s: [%s] became [%s]\n", what, before.c_str(), after.c_str());
    std::abort();
}

void SameText(const char* what, const std::string& before, const std::string& after) {
    if (before != after) Mismatch(what, before, after);
}

// A number survives as long as its written form fits the 20-character read buffer.
void SameNumber(const char* what, double before, double after) {
    std::string written = numbers::General(before);
    if (written.size() <= 19 && written != numbers::General(after)) Mismatch(what, written, numbers::General(after));
}

// Compared in the C locale, so that only what was read can differ.
void ExpectSame(const SettingsRecord& a, const WindowPositions& pa, const SettingsRecord& b,
                const WindowPositions& pb) {
    fuzz::UseDecimalComma(false);
    SameText("Emulation", a.Emulation, b.Emulation);
    SameText("Com Port", a.ComPort, b.ComPort);
    SameText("Baud Rate", a.BaudRate, b.BaudRate);
    SameText("Data Bits", a.DataBits, b.DataBits);
    SameText("Stop Bits", a.StopBits, b.StopBits);
    SameText("Parity", a.Parity, b.Parity);
    SameText("Handshaking", a.Handshaking, b.Handshaking);
    SameText("Setup String", a.SetupString, b.SetupString);
    SameText("Units", a.Units, b.Units);
    SameNumber("Scale", a.Scale, b.Scale);
    SameNumber("Tablet Height", a.TabletHeight, b.TabletHeight);
    SameNumber("Tablet Width", a.TabletWidth, b.TabletWidth);
    SameText("Resolution", a.Resolution, b.Resolution);
    SameText("LPI_or_LPMM", a.LpiOrLpmm, b.LpiOrLpmm);
    SameNumber("Depth", a.Depth, b.Depth);
    SameNumber("Rate", a.Rate, b.Rate);
    SameText("RatePer", a.RatePer, b.RatePer);
    SameText("RateDesc", a.RateDesc, b.RateDesc);
    SameText("ShowInitHelp", a.ShowInitHelp, b.ShowInitHelp);
    SameText("ShowLength", a.ShowLength, b.ShowLength);
    SameText("ShowArea", a.ShowArea, b.ShowArea);
    SameText("ShowVolume", a.ShowVolume, b.ShowVolume);
    SameText("ShowCutFill", a.ShowCutFill, b.ShowCutFill);
    SameText("ShowCost", a.ShowCost, b.ShowCost);
    SameText("Beeps", a.Beeps, b.Beeps);
    const WindowPosition* wa[] = {&pa.Length, &pa.Area, &pa.Volume, &pa.CutFill, &pa.Cost};
    const WindowPosition* wb[] = {&pb.Length, &pb.Area, &pb.Volume, &pb.CutFill, &pb.Cost};
    for (int i = 0; i < 5; ++i) {
        SameNumber("window top", wa[i]->Top, wb[i]->Top);
        SameNumber("window left", wa[i]->Left, wb[i]->Left);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = (WorkDir() / "input.ini").string();
    const std::string fresh = (WorkDir() / "fresh.ini").string();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::filesystem::remove(fresh);

    fuzz::UseDecimalComma(false);
    SettingsRecord loaded;
    WindowPositions loadedPositions;
    IniProfile original(input);
    LoadSettings(original, loaded, loadedPositions);
    // Loads `file` in the locale asked for and expects what was loaded first, with the device keys given.
    auto expectReload = [&](const std::string& file, bool comma, const std::string& com1, const std::string& com2) {
        fuzz::UseDecimalComma(comma);
        SettingsRecord again;
        WindowPositions againPositions;
        LoadSettings(IniProfile(file), again, againPositions);
        ExpectSame(loaded, loadedPositions, again, againPositions);
        SameText("Com1 Device", com1, again.Com1Device);
        SameText("Com2 Device", com2, again.Com2Device);
    };
    expectReload(input, true, loaded.Com1Device, loaded.Com2Device);

    // Into a fresh file, saved with a decimal comma: only the 35 keys, so the device keys fall back to
    // their defaults.
    {
        fuzz::UseDecimalComma(true);
        IniProfile target(fresh);
        SaveSettings(target, loaded, loadedPositions);
        expectReload(fresh, false, "/dev/ttyS0", "/dev/ttyS1");
    }

    // Over the file it came from, reloaded with a decimal comma: everything else in it stays, the device
    // keys among it.
    SaveSettings(original, loaded, loadedPositions);
    expectReload(input, true, loaded.Com1Device, loaded.Com2Device);
    return 0;
}
