#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kestrava {

// Reads the receive stream of a terminal whose line discipline marks line errors in band (PARMRK with
// INPCK, IGNPAR off): 0xFF 0xFF is one data byte 0xFF, 0xFF 0x00 0x00 a break, 0xFF 0x00 c a byte c
// received with a parity or framing error. A mark may be split across reads.
class LineErrorMarks {
public:
    struct Piece {
        enum Kind { Data, Break, BadByte } K = Data;
        std::string Bytes; // the data of a Data piece
    };

    // The pieces of one read, in arrival order; a bad byte is dropped, its mark kept.
    std::vector<Piece> Feed(std::string_view chunk);
    // Forgets a mark begun in an earlier read (the buffers were emptied).
    void Reset() { state_ = State::Plain; }

private:
    enum class State { Plain, AfterFF, AfterFF00 };
    State state_ = State::Plain;
};

} // namespace kestrava
