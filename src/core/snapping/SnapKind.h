#pragma once

namespace kestrava {

// What a snapped point stands on, best first: a press goes to the best kind within reach, the
// nearest of that kind.
enum class SnapKind { End, Crossing, Mid, OnLine, Vertex };

// End points and crossings rank together; the others each on their own.
inline int SnapRank(SnapKind kind) {
    switch (kind) {
    case SnapKind::End:
    case SnapKind::Crossing: return 0;
    case SnapKind::Mid: return 1;
    case SnapKind::OnLine: return 2;
    case SnapKind::Vertex: return 3;
    }
    return 3;
}

struct SnapHit {
    SnapKind Kind = SnapKind::End;
    double X = 0, Y = 0;
    double Distance = 0;
};

} // namespace kestrava
