#pragma once
#include <optional>
#include <string_view>

namespace kestrava {

// A line-settings text such as "9600,O,8,1" read into its four fields.
struct SerialLineSettings {
    long Baud = 9600;
    char Parity = 'O'; // N, O, E, M or S
    int DataBits = 8;
    int StopBits = 1;
    bool operator==(const SerialLineSettings&) const = default;
};

// Four comma-separated fields, blanks around each allowed: a baud rate of 50 to 4000000, one parity
// letter (either case), 5 to 8 data bits, 1 or 2 stop bits. Anything else is refused.
std::optional<SerialLineSettings> ParseSerialLineSettings(std::string_view text);

} // namespace kestrava
