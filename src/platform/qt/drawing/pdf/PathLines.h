#pragma once
#include "platform/DrawnLines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrava {

// An affine map of the plane as PDF writes one: x' = A x + C y + E, y' = B x + D y + F.
struct PdfMatrix {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
};
// `first` applied, then `second`.
PdfMatrix Then(const PdfMatrix& first, const PdfMatrix& second);
bool IsFinite(const PdfMatrix& m);

// Builds the paths a content stream draws and keeps those it paints as straight pieces on the sheet:
// the graphics state's matrix (with q and Q), the path being built, and what its painting keeps. Only
// painted paths count: a path ended by n (a clip's) draws nothing a user sees. Coordinates are
// user space; `userToSheet` maps the page's default user space to sheet millimetres, and what falls
// outside the sheet (the crop box) is cut off.
class PathLines {
public:
    PathLines(const PdfMatrix& userToSheet, double sheetWidthMm, double sheetHeightMm, DrawnLines& out);

    // The graphics state. Save gives the depth before it, so that a form can be left at the depth it
    // was entered at whatever it saves and restores itself.
    std::size_t Save();
    void Restore();
    void RestoreTo(std::size_t depth);
    // false (and nothing changed) when the matrix would not be finite.
    bool Concat(const PdfMatrix& m);

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // v: the first control point is the current point; y: the second is the end point.
    void CurveFromCurrent(double x2, double y2, double x3, double y3);
    void CurveToEnd(double x1, double y1, double x3, double y3);
    void ClosePath();
    void Rectangle(double x, double y, double width, double height);
    // Ends the path: kept when stroked or filled (a fill closes every open subpath).
    void Paint(bool stroke, bool fill);
    void Discard();

    // Whether MostDrawnSegments have been kept: the rest is not.
    bool Full() const { return full_; }
    // Pieces left out because an end is not finite or lies farther than FarthestMm from the sheet's
    // corner.
    std::size_t NotFinite() const { return notFinite_; }
    // Pieces left out because saves past the most kept were restored after the matrix changed: where
    // they lie is not known.
    std::size_t NotPlaced() const { return notPlaced_; }
    // Path operators without a current point (l, c, v, y, h before any m).
    std::size_t WithoutStart() const { return withoutStart_; }

    // Saved states at most; deeper saves are counted and their restores matched.
    static constexpr std::size_t MostSaves = 4096;
    // 1000 km: a double keeps a point there to 2e-7 mm, so the line is cut at the sheet's edge as exactly.
    static constexpr double FarthestMm = 1e9;
    // Largest gap between a flattened curve and its pieces, in sheet millimetres.
    static constexpr double CurveToleranceMm = 0.01;

private:
    struct Point {
        double X = 0, Y = 0;
    };
    Point Sheet(double x, double y) const;
    // Whether a piece can be kept: both ends placeable, of some length, where the matrix is known.
    bool Usable(Point from, Point to);
    void Add(Point from, Point to, std::uint8_t flags);
    // The piece that closes the open subpath, kept aside for a fill.
    void AddCloser();
    // A cubic curve from the current point, its points on the sheet, flattened.
    void Curve(Point p1, Point p2, Point p3);
    void Keep(const DrawnSegment& segment);

    PdfMatrix ctm_; // user space to sheet millimetres
    std::vector<PdfMatrix> saved_;
    std::size_t deepSaves_ = 0;   // saves past MostSaves
    PdfMatrix deepEntry_;          // the matrix when the first of them was made
    bool deepChanged_ = false, deepUnknown_ = false;
    std::size_t notPlaced_ = 0;
    double widthMm_, heightMm_;
    DrawnLines& out_;

    std::vector<DrawnSegment> path_;   // the path being built, on the sheet, not yet cut
    std::vector<DrawnSegment> closers_; // the closing piece of each open subpath, for a fill
    bool hasCurrent_ = false;
    Point start_, current_; // on the sheet
    bool full_ = false;
    std::size_t notFinite_ = 0;
    std::size_t withoutStart_ = 0;
};

} // namespace kestrava
