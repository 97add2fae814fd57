#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrava {

// One tablet report format (emulation). Format 7 is the pointing device over the main window.
struct FormatInfo {
    int Number;                  // 1 to 7
    const char* Emulation;       // "Format1" ... "Format7"
    const char* Caption;         // the configuration dialog's caption
    int ReportLength;            // bytes per report; 0 for Format 7
    std::uint8_t SyncMask;       // a byte passes the sync test when (byte & SyncMask) == SyncMask
    const char* NoSyncMessage;   // start-bit message when no byte of a burst passes the sync test
};

extern const std::array<FormatInfo, 7> Formats;

// The format named by an `Emulation` text (exact match), or nothing for an unknown text.
const FormatInfo* FindFormat(std::string_view emulation);

} // namespace kestrava
