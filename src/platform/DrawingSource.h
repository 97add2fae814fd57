#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestrava {

// A rendered piece of a drawing: grey (one byte a pixel) or colour (four bytes a pixel, blue, green,
// red, alpha premultiplied, as the machine's 32-bit words hold them), rows `Stride` bytes apart.
struct Raster {
    enum class Kind { Grey, Colour };
    Kind Format = Kind::Grey;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
    std::vector<std::uint8_t> Bits;
    // Rendered from a drawing still being read (a scan whose rows are still coming): to be rendered
    // again once more of it is there.
    bool Partial = false;
};

// A drawing to trace over: one page of a PDF file or one scanned image, with its paper size. Render
// may be called from a worker thread, one call at a time. Its size never changes; its pixels may
// still come in after it is shown (see Raster::Partial).
class DrawingSource {
public:
    virtual ~DrawingSource() = default;
    virtual double WidthMm() const = 0;
    virtual double HeightMm() const = 0;
    // The finest scale worth rendering, in pixels per paper millimetre (a scan's own resolution; for a
    // page, as fine as the user may zoom).
    virtual double FinestPixelsPerMm() const = 0;
    // The rectangle (x, y, width, height) of the whole sheet rendered at `pixelsPerMm`, x right and y
    // down from the sheet's top-left corner. False when it could not be rendered.
    virtual bool Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const = 0;
    // Whether every Render call reads the whole drawing again, whatever its rectangle (a page's content
    // is parsed and drawn under a clip): then neighbouring tiles are best rendered in one call.
    virtual bool RendersBestInBlocks() const { return false; }
};

} // namespace kestrava
