// Feeds arbitrary bytes to the report decoder (every format, with and without buttonOnly) and to the
// setup string expansion, and checks what must hold for any input.
#include "digitiser/Formats.h"
#include "digitiser/ReportDecoder.h"
#include "digitiser/SetupString.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

namespace {

using namespace kestrava;

void Check(bool ok) {
    if (!ok) std::abort();
}

bool WholeInRange(double v, double limit) { return v >= 0 && v < limit && std::floor(v) == v; }

// Largest button code per format: the masked field of its table.
constexpr int MaxButton[] = {0, 7, 63, 15, 60, 124, 7};

void FuzzFormat(int format, std::string_view burst) {
    const FormatInfo& info = Formats[static_cast<std::size_t>(format - 1)];
    bool anySync = false;
    for (unsigned char c : burst) anySync = anySync || (c & info.SyncMask) == info.SyncMask;

    const DecodedReport full = DecodeBurst(format, burst, false);
    const DecodedReport button = DecodeBurst(format, burst, true);
    for (const DecodedReport& r : {full, button}) {
        Check((r.Outcome == DecodeOutcome::NoSync) == !anySync);
        Check(r.B >= 0 && r.B <= MaxButton[format]);
        if (r.Outcome != DecodeOutcome::Ok) Check(r.B == 0 && r.X == 0 && r.Y == 0);
    }
    Check(button.X == 0 && button.Y == 0);
    Check(WholeInRange(full.X, 131072) && WholeInRange(full.Y, 131072));
    // A whole report always holds its button.
    if (full.Outcome == DecodeOutcome::Ok) Check(button.Outcome == DecodeOutcome::Ok && button.B == full.B);
}

void FuzzSetupString(std::string_view text) {
    const ExpandedSetup e = ExpandSetupString(text);
    if (!e.Ok) {
        Check(e.Text.empty() && !e.Error.empty());
        Check(text.find('\\') != std::string_view::npos);
        return;
    }
    Check(e.Error.empty());
    const std::size_t half = e.Text.size() / 2;
    Check(e.Text.size() % 2 == 0 && half <= text.size());
    Check(std::string_view(e.Text).substr(0, half) == std::string_view(e.Text).substr(half));
    if (text.find('\\') == std::string_view::npos) Check(e.Text.substr(0, half) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (int format = 1; format <= 6; ++format) FuzzFormat(format, bytes);
    FuzzSetupString(bytes);
    return 0;
}
