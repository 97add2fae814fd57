#pragma once
#include <string>
#include <vector>

namespace kestrava {

// A rectangle of a PDF page in its default user space (y up), corners in any order.
struct PdfBox {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// The boxes and turn of a page that decide where its user space lies on the sheet the program shows.
struct PdfPageFrame {
    PdfBox MediaBox;
    PdfBox CropBox;    // the media box when the page has none
    int Rotate = 0;    // as the page says; shown turned clockwise by it
    double SheetWidthMm = 0;  // the sheet as shown: the crop box turned, at the size the PDF engine gives it
    double SheetHeightMm = 0;
};

// How a page's user space (y up) lands on the sheet: millimetres, x right and y down from the sheet's
// top-left corner, the crop box (within the media box) filling the sheet, turned clockwise by /Rotate.
struct PageSheetTransform {
    bool Usable = false;      // false when the boxes, the turn or the sheet's size cannot be used
    double MmPerUnit = 0;     // sheet millimetres in one unit of user space
    double WidthMm = 0, HeightMm = 0; // the sheet as shown
    // The same as an affine map: sheet x = A x + C y + E, sheet y = B x + D y + F.
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    void Apply(double x, double y, double& sheetX, double& sheetY) const;

    int Turn = 0;                    // 0, 90, 180 or 270
    double CropX0 = 0, CropY1 = 0;   // the crop box's left and top in user space
    double UnturnedWidthMm = 0, UnturnedHeightMm = 0;
};
PageSheetTransform PageSheetTransformOf(const PdfPageFrame& frame);

// One viewport of a page's /VP array as the file has it.
struct PdfViewport {
    PdfBox BBox;
    bool HasMeasure = false;     // a /Measure of subtype /RL
    std::string Ratio;           // its /R text, "1:100", "1 in = 10 ft"
    double Factor = 0;           // the /C of its first /X number format: units per user-space unit
    bool HasFactor = false;
    std::string Unit;            // that format's /U, "m", "ft"
    std::string Name;            // the viewport's /Name, if any
};

// A viewport turned into what the program measures with: a rectangle of the sheet (millimetres, x right
// and y down from its top-left corner) and the scale 1:Denominator that the drawing states there.
struct PageScaleRegion {
    double LeftMm = 0, TopMm = 0, RightMm = 0, BottomMm = 0;
    double Denominator = 0;
    std::string Ratio;
    std::string Name;
};

struct PageScales {
    std::vector<PageScaleRegion> Regions;
    std::vector<std::string> Notes; // one line for each viewport left out, saying why
};

// Viewports read of a page at most; the rest are left out with a note: a page that lists more holds
// no scale a user means.
inline constexpr int MostPageViewports = 256;

// Metres in one of the unit labels drawings use ("m", "mm", "ft", "in", ...); 0 when it is not known.
double MetresPerUnitLabel(const std::string& label);

// The scale regions a page states, in sheet millimetres. Viewports without a measure are not scales and
// are skipped without a note; one whose factor, unit or box cannot be used is left out with a note
// naming it (its number on the page, from 1, and its name).
PageScales PageScalesOf(const PdfPageFrame& frame, const std::vector<PdfViewport>& viewports);

} // namespace kestrava
