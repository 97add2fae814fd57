#include "digitiser/ReportDecoder.h"

#include <cstddef>

namespace kestrava {

namespace {

// Bytes from the sync byte on that the button code needs: Format 2 keeps it in the byte after the sync.
std::size_t ButtonBytes(int format) { return format == 2 ? 2 : 1; }

int Button(int format, const unsigned char* p) {
    switch (format) {
    case 1:
    case 6: return p[0] & 7;
    case 2: return p[1] & 63;
    case 3: return p[0] & 15;
    case 4: return p[0] & 60;
    case 5: return p[0] & 124;
    default: return 0;
    }
}

double Bit(unsigned char byte, int n) { return (byte >> n) & 1; }

// Position in double precision so that no intermediate value can overflow.
void Position(int format, const unsigned char* p, double& x, double& y) {
    switch (format) {
    case 1:
    case 3:
        x = (p[2] & 127) * 128.0 + (p[1] & 127);
        y = (p[4] & 127) * 128.0 + (p[3] & 127);
        break;
    case 2:
        x = (p[4] & 15) * 4096.0 + (p[3] & 63) * 64.0 + (p[2] & 63);
        y = (p[7] & 15) * 4096.0 + (p[6] & 63) * 64.0 + (p[5] & 63);
        break;
    case 4:
        x = (p[2] & 63) * 64.0 + (p[1] & 63);
        y = (p[4] & 63) * 64.0 + (p[3] & 63);
        break;
    case 5: // high group first; x bits 14 to 16 sit in the sync byte and p3
        x = Bit(p[3], 3) * 65536.0 + (p[0] & 3) * 16384.0 + (p[1] & 127) * 128.0 + (p[2] & 127);
        y = (p[3] & 7) * 16384.0 + (p[4] & 127) * 128.0 + (p[5] & 127);
        break;
    case 6: // bit 14 of x and y in the sync byte
        x = Bit(p[0], 6) * 16384.0 + (p[2] & 127) * 128.0 + (p[1] & 127);
        y = Bit(p[0], 5) * 16384.0 + (p[4] & 127) * 128.0 + (p[3] & 127);
        break;
    default: break;
    }
}

} // namespace

DecodedReport DecodeBurst(int format, std::string_view burst, bool buttonOnly) {
    DecodedReport out;
    if (format < 1 || format > 6) return out;
    const FormatInfo& info = Formats[static_cast<std::size_t>(format - 1)];

    std::size_t sync = 0;
    while (sync < burst.size() && (static_cast<unsigned char>(burst[sync]) & info.SyncMask) != info.SyncMask)
        ++sync;
    if (sync == burst.size()) return out; // NoSync

    const std::size_t needed = buttonOnly ? ButtonBytes(format) : static_cast<std::size_t>(info.ReportLength);
    if (burst.size() - sync < needed) {
        out.Outcome = DecodeOutcome::PastEnd;
        return out;
    }

    const auto* p = reinterpret_cast<const unsigned char*>(burst.data() + sync);
    out.Outcome = DecodeOutcome::Ok;
    out.B = Button(format, p);
    if (!buttonOnly) Position(format, p, out.X, out.Y);
    return out;
}

} // namespace kestrava
