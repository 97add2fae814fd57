#pragma once
#include "platform/Surface.h"

#include <string>
#include <vector>

namespace kestrava::testing {

// Records every drawing call, and keeps the set of lines currently shown under exclusive-or rules
// (a line drawn twice in Xor mode disappears).
class RecordingSurface : public Surface {
public:
    struct Op {
        enum Kind { Frame, Pen, Fill, Line, Text, Refresh, Polygon } K;
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        Rgb Colour{};
        PenMode Mode = PenMode::Copy;
        std::string Str;
        std::vector<SurfacePoint> Outline; // a polygon's
        double Opacity = 1;
    };
    struct ShownLine {
        double X1, Y1, X2, Y2;
        Rgb Colour;
        PenMode Mode;
    };
    void SetFrame(double left, double top, double right, double bottom) override;
    void SetPenMode(PenMode mode) override;
    PenMode GetPenMode() const override { return mode_; }
    void FillRect(double x1, double y1, double x2, double y2, Rgb colour) override;
    void Line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void FillPolygon(const std::vector<SurfacePoint>& outline, Rgb colour, double opacity) override;
    void Text(double x, double y, const std::string& text, Rgb colour) override;
    void Refresh() override;

    std::vector<Op> Ops;
    std::vector<ShownLine> Shown; // lines on screen now (a fill covers everything)
    std::vector<Op> ShownTexts;   // texts drawn since the last fill
    void ClearRecord() { Ops.clear(); }
    std::size_t Count(Op::Kind kind) const;

private:
    PenMode mode_ = PenMode::Copy;
};

} // namespace kestrava::testing
