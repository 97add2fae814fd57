#include "platform/SettingsFile.h"

#include "platform/Numbers.h"

#include <array>
#include <cstddef>

namespace kestrava {
namespace {

constexpr const char* ReadSection = "Main";
constexpr const char* WriteSection = "MAIN";

enum class Kind { Text, Number, Position };

// One key of the file. The table below lists them in read order; WriteOrder is the place in the
// write order (1 = written first).
struct Key {
    const char* Name;
    Kind KeyKind;
    const char* Default;
    std::size_t Buffer;
    int WriteOrder;
    std::string SettingsRecord::*Text = nullptr;
    double SettingsRecord::*Number = nullptr;
    WindowPosition WindowPositions::*Window = nullptr;
    double WindowPosition::*Coordinate = nullptr;
};

constexpr Key TextKey(const char* name, const char* def, std::size_t buffer, int writeOrder,
                      std::string SettingsRecord::*field) {
    return Key{name, Kind::Text, def, buffer, writeOrder, field, nullptr, nullptr, nullptr};
}
constexpr Key NumberKey(const char* name, const char* def, int writeOrder, double SettingsRecord::*field) {
    return Key{name, Kind::Number, def, 20, writeOrder, nullptr, field, nullptr, nullptr};
}
// The default is written with a blank where a sign would stand, as the format has always had it.
constexpr Key PositionKey(const char* name, const char* def, int writeOrder, WindowPosition WindowPositions::*window,
                          double WindowPosition::*coordinate) {
    return Key{name, Kind::Position, def, 20, writeOrder, nullptr, nullptr, window, coordinate};
}

using R = SettingsRecord;
using W = WindowPositions;
using P = WindowPosition;

constexpr std::array<Key, 35> Keys{{
    TextKey("Emulation", "Format7", 15, 8, &R::Emulation),
    TextKey("Com Port", "1", 5, 1, &R::ComPort),
    TextKey("Baud Rate", "9600", 10, 2, &R::BaudRate),
    TextKey("Data Bits", "8", 5, 3, &R::DataBits),
    TextKey("Stop Bits", "1", 5, 4, &R::StopBits),
    TextKey("Parity", "O", 5, 5, &R::Parity),
    TextKey("Handshaking", "0", 5, 6, &R::Handshaking),
    TextKey("Setup String", "", 30, 7, &R::SetupString),
    TextKey("Units", "Metres", 20, 11, &R::Units),
    NumberKey("Scale", "200", 12, &R::Scale),
    NumberKey("Tablet Height", "304", 13, &R::TabletHeight),
    NumberKey("Tablet Width", "457", 14, &R::TabletWidth),
    TextKey("Resolution", "100", 20, 9, &R::Resolution),
    TextKey("LPI_or_LPMM", "LPI", 5, 10, &R::LpiOrLpmm),
    NumberKey("Depth", "0.0", 15, &R::Depth),
    NumberKey("Rate", "0", 16, &R::Rate),
    TextKey("RatePer", "Area", 20, 17, &R::RatePer),
    TextKey("RateDesc", "Cost", 20, 18, &R::RateDesc),
    TextKey("ShowInitHelp", "YES", 10, 19, &R::ShowInitHelp),
    TextKey("ShowLength", "YES", 10, 20, &R::ShowLength),
    PositionKey("LTop", " 100", 25, &W::Length, &P::Top),
    PositionKey("LLeft", " 100", 26, &W::Length, &P::Left),
    TextKey("ShowArea", "YES", 10, 21, &R::ShowArea),
    PositionKey("ATop", " 200", 27, &W::Area, &P::Top),
    PositionKey("ALeft", " 200", 28, &W::Area, &P::Left),
    TextKey("ShowVolume", "YES", 10, 22, &R::ShowVolume),
    PositionKey("VTop", " 300", 29, &W::Volume, &P::Top),
    PositionKey("VLeft", " 300", 30, &W::Volume, &P::Left),
    TextKey("ShowCutFill", "YES", 10, 23, &R::ShowCutFill),
    PositionKey("CFTop", " 400", 31, &W::CutFill, &P::Top),
    PositionKey("CFLeft", " 400", 32, &W::CutFill, &P::Left),
    TextKey("ShowCost", "YES", 10, 24, &R::ShowCost),
    PositionKey("CostTop", " 500", 33, &W::Cost, &P::Top),
    PositionKey("CostLeft", " 500", 34, &W::Cost, &P::Left),
    TextKey("Beeps", "ON", 5, 35, &R::Beeps),
}};

// Every key is written exactly once.
constexpr bool WriteOrderIsComplete() {
    for (int place = 1; place <= static_cast<int>(Keys.size()); ++place) {
        int count = 0;
        for (const Key& key : Keys) count += key.WriteOrder == place ? 1 : 0;
        if (count != 1) return false;
    }
    return true;
}
static_assert(WriteOrderIsComplete());

// The bytes of the first `characters` characters of UTF-8 text. A byte that starts no well-formed
// character counts as one, so text in another encoding is still cut near its limit.
std::size_t Utf8Prefix(const std::string& text, std::size_t characters) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < characters && at < text.size(); ++n) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        int following = 0;
        if (lead >= 0xC0 && lead < 0xE0) following = 1;
        else if (lead >= 0xE0 && lead < 0xF0) following = 2;
        else if (lead >= 0xF0 && lead < 0xF8) following = 3;
        for (int i = 0; i < following && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; ++i)
            ++at;
    }
    return at;
}

// What a fixed read buffer of `size` characters holds after the profile read, up to its NUL: at most
// size - 1 characters of the stored value (or of the default), each one whole, and the NUL.
std::string ReadBuffer(const Profile& profile, const Key& key) {
    std::string value = profile.Read(ReadSection, key.Name).value_or(key.Default);
    value.resize(Utf8Prefix(value, key.Buffer - 1));
    value += '\0';
    return value;
}

// The serial device keys are read whole: a device path has no buffer limit.
std::string ReadDevice(const Profile& profile, const char* key, const char* def) {
    std::string value = profile.Read(ReadSection, key).value_or("");
    value = value.substr(0, value.find('\0'));
    return value.empty() ? def : value;
}

} // namespace

std::string TrimAtNul(const std::string& buffer) {
    std::size_t nul = buffer.find('\0');
    if (nul != std::string::npos) return buffer.substr(0, nul);
    return buffer.substr(0, buffer.find(' '));
}

void LoadSettings(const Profile& profile, SettingsRecord& record, WindowPositions& positions) {
    for (const Key& key : Keys) {
        std::string buffer = ReadBuffer(profile, key);
        switch (key.KeyKind) {
        case Kind::Text: record.*key.Text = TrimAtNul(buffer); break;
        case Kind::Number: record.*key.Number = numbers::Read(buffer); break;
        case Kind::Position: positions.*key.Window.*key.Coordinate = numbers::Read(buffer); break;
        }
    }
    record.Com1Device = ReadDevice(profile, "Com1 Device", "/dev/ttyS0");
    record.Com2Device = ReadDevice(profile, "Com2 Device", "/dev/ttyS1");
}

void SaveSettings(Profile& profile, const SettingsRecord& record, const WindowPositions& positions) {
    for (int place = 1; place <= static_cast<int>(Keys.size()); ++place) {
        for (const Key& key : Keys) {
            if (key.WriteOrder != place) continue;
            switch (key.KeyKind) {
            case Kind::Text: profile.Write(WriteSection, key.Name, record.*key.Text); break;
            case Kind::Number: profile.Write(WriteSection, key.Name, numbers::General(record.*key.Number)); break;
            case Kind::Position:
                profile.Write(WriteSection, key.Name, numbers::General(positions.*key.Window.*key.Coordinate));
                break;
            }
        }
    }
    profile.Commit();
}

} // namespace kestrava
