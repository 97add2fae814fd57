/*
 * Takes error marks out of a byte stream with a state machine that outlives each call, so a mark
 * cut off by the end of one chunk is finished by the next.
 */
#include "platform/LineErrorMarks.h"

namespace kestrava {

std::vector<LineErrorMarks::Piece> LineErrorMarks::Feed(std::string_view chunk) {
    std::vector<Piece> out;
    auto data = [&out](char c) {
        // Neighbouring data bytes share a piece; a mark between them starts a new one.
        if (out.empty() || out.back().K != Piece::Data) out.push_back({Piece::Data, {}});
        out.back().Bytes += c;
    };
    for (char c : chunk) {
        const auto byte = static_cast<unsigned char>(c);
        switch (state_) {
        case State::Plain:
            if (byte == 0xFF) state_ = State::AfterFF;
            else data(c);
            break;
        case State::AfterFF:
            if (byte == 0xFF) {
                data(c);
                state_ = State::Plain;
            } else if (byte == 0x00) {
                state_ = State::AfterFF00;
            } else {
                // Not a mark the line discipline makes; keep both bytes rather than lose data.
                data('\xFF');
                data(c);
                state_ = State::Plain;
            }
            break;
        case State::AfterFF00:
            // The bytes 41 FF 00 00 42 give Data "A", Break, Data "B".
            out.push_back({byte == 0x00 ? Piece::Break : Piece::BadByte, {}});
            state_ = State::Plain;
            break;
        }
    }
    return out;
}

} // namespace kestrava
