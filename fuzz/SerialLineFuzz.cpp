// What the serial port reads that is not tablet reports: any bytes as a line-settings text, and as a
// receive stream with line errors marked in band, fed whole and in chunks. The first byte sets the
// chunk length (value % 16 + 1); the text and the stream are the rest.
#include "platform/SerialLineSettings.h"
#include "platform/LineErrorMarks.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kestrava;
using Piece = LineErrorMarks::Piece;

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// An accepted text has its fields in range, and its plain form reads back the same.
void FuzzSettingsText(std::string_view text) {
    const auto line = ParseSerialLineSettings(text);
    if (!line) return;
    Check(line->Baud >= 50 && line->Baud <= 4000000);
    Check(std::string_view("NOEMS").find(line->Parity) != std::string_view::npos);
    Check(line->DataBits >= 5 && line->DataBits <= 8);
    Check(line->StopBits == 1 || line->StopBits == 2);
    std::size_t commas = 0;
    for (char c : text) commas += c == ',';
    Check(commas == 3);
    const std::string plain = std::to_string(line->Baud) + "," + line->Parity + "," +
                              std::to_string(line->DataBits) + "," + std::to_string(line->StopBits);
    const auto again = ParseSerialLineSettings(plain);
    Check(again && *again == *line);
}

// Pieces of several reads joined: neighbouring data pieces become one.
void Append(std::vector<Piece>& to, std::vector<Piece> pieces) {
    for (auto& p : pieces) {
        if (p.K == Piece::Data) {
            Check(!p.Bytes.empty());
            if (!to.empty() && to.back().K == Piece::Data) {
                to.back().Bytes += p.Bytes;
                continue;
            }
        } else {
            Check(p.Bytes.empty());
        }
        to.push_back(std::move(p));
    }
}

bool SamePieces(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].K != b[i].K || a[i].Bytes != b[i].Bytes) return false;
    return true;
}

// The stream the line discipline would make of these pieces (a bad byte is sent as 0x01).
std::string Marked(const std::vector<Piece>& pieces) {
    std::string out;
    for (const auto& p : pieces) {
        if (p.K == Piece::Break) out += std::string("\xFF\x00\x00", 3);
        else if (p.K == Piece::BadByte) out += std::string("\xFF\x00\x01", 3);
        else
            for (char c : p.Bytes) out += c == '\xFF' ? std::string("\xFF\xFF") : std::string(1, c);
    }
    return out;
}

void FuzzMarks(std::string_view stream, std::size_t chunk) {
    LineErrorMarks whole;
    std::vector<Piece> once;
    Append(once, whole.Feed(stream));
    // One read's pieces are already joined.
    std::size_t data = 0;
    for (std::size_t i = 0; i < once.size(); ++i) {
        if (once[i].K == Piece::Data) data += once[i].Bytes.size();
        if (i > 0) Check(once[i].K != Piece::Data || once[i - 1].K != Piece::Data);
    }
    Check(data <= stream.size());

    // However the reads split the stream, the same pieces come out.
    LineErrorMarks split;
    std::vector<Piece> chunked;
    for (std::size_t at = 0; at < stream.size(); at += chunk) Append(chunked, split.Feed(stream.substr(at, chunk)));
    Check(SamePieces(once, chunked));

    // Marking the pieces again and reading them gives them back.
    LineErrorMarks again;
    std::vector<Piece> reread;
    Append(reread, again.Feed(Marked(once)));
    Check(SamePieces(once, reread));

    // A reset forgets a mark begun in an earlier read: what follows reads as on a fresh line.
    split.Reset();
    LineErrorMarks fresh;
    std::vector<Piece> afterReset, onFresh;
    Append(afterReset, split.Feed(stream));
    Append(onFresh, fresh.Feed(stream));
    Check(SamePieces(afterReset, onFresh));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t chunk = data[0] % 16 + 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    FuzzSettingsText(rest);
    FuzzMarks(rest, chunk);
    return 0;
}
