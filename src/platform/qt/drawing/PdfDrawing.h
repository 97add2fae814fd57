#pragma once
#include "platform/DrawingSource.h"

#include <QImage>
#include <QSize>

#include <memory>

namespace kestrava {

class PdfPages;

// One page of a loaded PDF file, at its size in points (1/72 inch).
class PdfDrawing : public DrawingSource {
public:
    PdfDrawing(std::shared_ptr<const PdfPages> document, int page);

    double WidthMm() const override { return widthMm_; }
    double HeightMm() const override { return heightMm_; }
    // About 1600 dots per inch: finer than any plan's line needs.
    double FinestPixelsPerMm() const override { return 64; }
    bool Render(double pixelsPerMm, int x, int y, int width, int height, Raster& out) const override;
    bool RendersBestInBlocks() const override { return true; }

    // The whole page at `pixelsPerMm`, for comparison and small previews.
    QImage RenderWhole(double pixelsPerMm) const;
    // The sheet's size in pixels at a scale: the same for every tile of that scale.
    QSize SheetPixels(double pixelsPerMm) const;

    // The file's pages, and which of them this is (its lines are read from them).
    const std::shared_ptr<const PdfPages>& Document() const { return document_; }
    int Page() const { return page_; }

private:
    std::shared_ptr<const PdfPages> document_;
    int page_;
    double widthMm_;
    double heightMm_;
};

} // namespace kestrava
