/*
 * Splits the text at its commas, trims the fields and checks them from left to right, giving
 * nothing at the first that fails. Settings are returned only once all four have passed, so a
 * caller never sees them half filled.
 */
#include "platform/SerialLineSettings.h"

#include <cctype>
#include <string>
#include <vector>

namespace kestrava {

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.erase(s.begin());
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    return s;
}

bool WholeNumber(const std::string& text, long low, long high, long& out) {
    // At most nine digits keep the value within 999999999, which fits even a 32-bit long, so the
    // sum below cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    long value = 0;
    for (char c : text) {
        // A sign or an inner blank is refused here as well.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

} // namespace

std::optional<SerialLineSettings> ParseSerialLineSettings(std::string_view text) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : text) {
        if (c == ',') {
            fields.push_back(Trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it. "9600,O,8," still gives four fields, the last one
    // empty and refused as stop bits.
    fields.push_back(Trim(field));
    if (fields.size() != 4) return std::nullopt;

    SerialLineSettings line;
    long bits = 0;
    if (!WholeNumber(fields[0], 50, 4000000, line.Baud)) return std::nullopt;
    if (fields[1].size() != 1) return std::nullopt;
    // The cast matters because toupper is undefined for most negative char values.
    line.Parity = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[1][0])));
    if (std::string_view("NOEMS").find(line.Parity) == std::string_view::npos) return std::nullopt;
    if (!WholeNumber(fields[2], 5, 8, bits)) return std::nullopt;
    line.DataBits = static_cast<int>(bits);
    // One and a half stop bits cannot be set on a POSIX terminal, so that text is refused here.
    if (fields[3] == "1")
        line.StopBits = 1;
    else if (fields[3] == "2")
        line.StopBits = 2;
    else
        return std::nullopt;
    return line;
}

} // namespace kestrava
