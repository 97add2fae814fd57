#pragma once
#include "digitiser/Formats.h"

#include <string_view>

namespace kestrava {

enum class DecodeOutcome {
    Ok,      // a report was decoded
    NoSync,  // no byte of the burst passed the sync test
    PastEnd, // the report beginning at the first sync byte runs past the end of the burst
};

struct DecodedReport {
    DecodeOutcome Outcome = DecodeOutcome::NoSync;
    int B = 0;
    double X = 0;
    double Y = 0;
};

// Decodes the first report of a burst in one of Formats 1 to 6 (a pure function). With buttonOnly the
// decode stops after the button code (X and Y stay 0) and only needs the bytes holding it.
// `format` must be 1 to 6.
DecodedReport DecodeBurst(int format, std::string_view burst, bool buttonOnly = false);

} // namespace kestrava
