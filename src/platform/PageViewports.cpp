/*
 * Turns the scales that a PDF page states for parts of its drawing into rectangles on the shown
 * sheet, each with a 1:n denominator. PageScalesOf first has PageSheetTransformOf work out how
 * user space lands on the sheet; if that fails, no viewport is examined. Each viewport with a
 * measure then has its factor, unit, scale and box checked in turn, its corners mapped by Apply,
 * and the first failed check leaves it out with one note.
 */
#include "platform/PageViewports.h"


#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace kestrava {

namespace {

struct Unit {
    std::string_view Label;
    double Metres;
};
// Labels must be in lower case here, because MetresPerUnitLabel lowers the text before it
// compares: " FT " is looked up as "ft".
constexpr Unit Units[] = {
    {"m", 1},           {"mm", 0.001},      {"cm", 0.01},     {"dm", 0.1},       {"km", 1000},
    {"ft", 0.3048},     {"'", 0.3048},      {"in", 0.0254},   {"\"", 0.0254},    {"yd", 0.9144},
    {"mi", 1609.344},   {"metre", 1},       {"meter", 1},     {"metres", 1},     {"meters", 1},
    {"feet", 0.3048},   {"foot", 0.3048},   {"inch", 0.0254}, {"inches", 0.0254}, {"yards", 0.9144},
    {"miles", 1609.344}};

std::string Trimmed(const std::string& text) {
    std::size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
    std::string out = text.substr(from, to - from);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Finite(const PdfBox& box) {
    return std::isfinite(box.X0) && std::isfinite(box.Y0) && std::isfinite(box.X1) && std::isfinite(box.Y1);
}

// std::min and std::max return their first argument when the second is NaN, so a NaN in X1 or Y1
// vanishes here and leaves a box without extent. Test Finite first where that difference matters.
PdfBox Normalised(const PdfBox& box) {
    return {std::min(box.X0, box.X1), std::min(box.Y0, box.Y1), std::max(box.X0, box.X1), std::max(box.Y0, box.Y1)};
}

struct SheetPoint {
    double X, Y;
};

} // namespace

double MetresPerUnitLabel(const std::string& label) {
    const std::string key = Trimmed(label);
    for (const Unit& unit : Units)
        if (key == unit.Label) return unit.Metres;
    return 0;
}

PageSheetTransform PageSheetTransformOf(const PdfPageFrame& frame) {
    PageSheetTransform t;
    // What PDF shows is the crop box, within the media box.
    const PdfBox media = Normalised(frame.MediaBox);
    PdfBox crop = Normalised(frame.CropBox);
    // If the two boxes do not overlap, an upper edge ends up below its lower edge, and the size
    // check refuses the result.
    crop = {std::max(crop.X0, media.X0), std::max(crop.Y0, media.Y0), std::min(crop.X1, media.X1),
            std::min(crop.Y1, media.Y1)};
    // The remainder keeps the sign of Rotate, so 360 is added: -90 becomes 270.
    const int turn = ((frame.Rotate % 360) + 360) % 360;
    const double cropWidth = crop.X1 - crop.X0, cropHeight = crop.Y1 - crop.Y0;
    const bool sideways = turn == 90 || turn == 270;
    // The form !(x > 0) also refuses NaN, which x <= 0 would let through.
    if (!Finite(media) || !Finite(crop) || !(cropWidth > 0) || !(cropHeight > 0) || turn % 90 != 0 ||
        !(frame.SheetWidthMm > 0) || !(frame.SheetHeightMm > 0))
        return t;
    // Millimetres of the sheet for one unit of user space, taken from the size the sheet is shown at, so
    // that a user unit the PDF engine applies, or does not, is the same here.
    const double k = (sideways ? frame.SheetHeightMm : frame.SheetWidthMm) / cropWidth;
    // One k serves both axes. A crop box of 600 by 800 units turned by 90 onto a sheet 400 mm wide
    // and 300 mm high gives k = 300 / 600 = 0.5 and an unturned size of 300 by 400 mm.
    const double width = cropWidth * k, height = cropHeight * k;
    t.Usable = true;
    t.MmPerUnit = k;
    t.Turn = turn;
    t.CropX0 = crop.X0;
    t.CropY1 = crop.Y1;
    t.UnturnedWidthMm = width;
    t.UnturnedHeightMm = height;
    t.WidthMm = sideways ? height : width;
    t.HeightMm = sideways ? width : height;
    const double x0 = crop.X0 * k, y1 = crop.Y1 * k;
    struct Affine {
        double A, B, C, D, E, F;
    };
    Affine m;
    // Each case is Apply's formula for that turn multiplied out, so the two must change together.
    // For 90, height - (CropY1 - y) * k becomes k * y + (height - y1), which gives C and E.
    switch (turn) {
    case 90: m = {0, k, k, 0, height - y1, -x0}; break;
    case 180: m = {-k, 0, 0, k, width + x0, height - y1}; break;
    case 270: m = {0, -k, -k, 0, y1, width + x0}; break;
    default: m = {k, 0, 0, -k, -x0, y1}; break;
    }
    t.A = m.A, t.B = m.B, t.C = m.C, t.D = m.D, t.E = m.E, t.F = m.F;
    return t;
}

void PageSheetTransform::Apply(double x, double y, double& sheetX, double& sheetY) const {
    const double u = (x - CropX0) * MmPerUnit, v = (CropY1 - y) * MmPerUnit; // unturned, y down
    // At 90 the crop box's bottom-left corner has u = 0 and v = UnturnedHeightMm, so it lands at
    // (0, 0), the sheet's top-left, as a clockwise turn requires.
    switch (Turn) {
    case 90: sheetX = UnturnedHeightMm - v, sheetY = u; break;
    case 180: sheetX = UnturnedWidthMm - u, sheetY = UnturnedHeightMm - v; break;
    case 270: sheetX = v, sheetY = UnturnedWidthMm - u; break;
    default: sheetX = u, sheetY = v; break;
    }
}

PageScales PageScalesOf(const PdfPageFrame& frame, const std::vector<PdfViewport>& viewports) {
    PageScales scales;
    const PageSheetTransform sheet = PageSheetTransformOf(frame);
    if (!sheet.Usable) {
        if (!viewports.empty()) scales.Notes.push_back("The page's boxes cannot be used: its scales are left out.");
        return scales;
    }
    const double mmPerUnit = sheet.MmPerUnit;
    const auto toSheet = [&](double x, double y) -> SheetPoint {
        SheetPoint p{};
        sheet.Apply(x, y, p.X, p.Y);
        return p;
    };
    const double sheetWidth = sheet.WidthMm, sheetHeight = sheet.HeightMm;

    int number = 0;
    for (const PdfViewport& viewport : viewports) {
        // Counted before the skip below, so that notes give the viewport's place on the page.
        ++number;
        if (!viewport.HasMeasure) continue;
        const std::string name = "Viewport " + std::to_string(number) +
                                 (viewport.Name.empty() ? std::string() : " (" + viewport.Name + ")");
        const double metres = MetresPerUnitLabel(viewport.Unit);
        if (!viewport.HasFactor || !std::isfinite(viewport.Factor) || !(viewport.Factor > 0)) {
            scales.Notes.push_back(name + " has no usable conversion factor: its scale is left out.");
            continue;
        }
        if (!(metres > 0)) {
            scales.Notes.push_back(name + " measures in \"" + viewport.Unit + "\", a unit not known: its scale is left out.");
            continue;
        }
        // Real millimetres per sheet millimetre.
        const double denominator = viewport.Factor * metres * 1000 / mmPerUnit;
        // At 0.5 mm per unit, a factor of 0.05 in "m" gives 0.05 * 1 * 1000 / 0.5 = 100, so 1:100.
        // Testing the result also catches a finite factor that overflows in the arithmetic.
        if (!std::isfinite(denominator) || !(denominator >= 1e-3) || denominator > 1e9) {
            scales.Notes.push_back(name + " states a scale that cannot be used: it is left out.");
            continue;
        }
        if (!Finite(viewport.BBox)) {
            scales.Notes.push_back(name + " has no box that can be read: it is left out.");
            continue;
        }
        const PdfBox box = Normalised(viewport.BBox);
        // Turns are multiples of 90 degrees, so two opposite corners still span the whole box.
        // Which one is left or top depends on the turn, hence the minima and maxima below.
        const SheetPoint a = toSheet(box.X0, box.Y0), b = toSheet(box.X1, box.Y1);
        PageScaleRegion region;
        region.LeftMm = std::max(0.0, std::min(a.X, b.X));
        region.RightMm = std::min(sheetWidth, std::max(a.X, b.X));
        region.TopMm = std::max(0.0, std::min(a.Y, b.Y));
        region.BottomMm = std::min(sheetHeight, std::max(a.Y, b.Y));
        // A box partly off the sheet keeps the part inside; one wholly beyond an edge has a
        // negative extent by now. Less than 1 mm either way counts as no area.
        if (!(region.RightMm - region.LeftMm >= 1) || !(region.BottomMm - region.TopMm >= 1)) {
            scales.Notes.push_back(name + "'s box lies outside the page or has no area: it is left out.");
            continue;
        }
        region.Denominator = denominator;
        region.Ratio = viewport.Ratio;
        region.Name = viewport.Name;
        scales.Regions.push_back(std::move(region));
    }
    return scales;
}

} // namespace kestrava
