#pragma once
#include <string>
#include <vector>

// Least-squares fits of a plane transform to pairs of points: a similarity (position, rotation, one
// scale) from two or more pairs, an affine transform (two scales and a skew as well) from three or
// more. Used wherever one coordinate frame is tied to another by points known in both: a drawing on
// screen registered to the paper on the tablet, tablet counts tied to real-world coordinates.
//
//     std::vector<ControlPair> pairs = {{{x, y}, {X, Y}}, ...};   // source -> target
//     FitResult fit = FitPairs(pairs, FitKind::Affine);
//     if (!fit.Ok) show(fit.Reason);
//     FitPoint p = fit.Transform.Apply({x, y});            // source -> target
//     FitPoint q = fit.Transform.ApplyInverse({X, Y});     // target -> source
//
// The determinant is negative when the fit mirrors (one frame's Y runs down, the other's up); the
// fit handles that like any other transform and the caller decides whether a mirror is welcome.
namespace kestrava {

struct FitPoint {
    double X = 0;
    double Y = 0;
};

// One point known in both frames. A pair with Used false takes no part in the fit but still gets
// its residual, so the user sees how far a point left out lies from the fit of the others.
struct ControlPair {
    FitPoint Source;
    FitPoint Target;
    bool Used = true;
};

// target = M * source + T, with M = [A B; C D] and T = (Tx, Ty).
struct PlaneTransform {
    double A = 1, B = 0, C = 0, D = 1;
    double Tx = 0, Ty = 0;

    FitPoint Apply(FitPoint source) const;
    // The linear part only: a difference of two source points to a difference of targets.
    FitPoint ApplyLinear(FitPoint sourceVector) const;
    double Determinant() const { return A * D - B * C; }
    // False when the determinant is 0 (or not a finite number): then ApplyInverse and Inverse are
    // not defined. Every transform a successful fit returns is invertible.
    bool Invertible() const;
    PlaneTransform Inverse() const;
    FitPoint ApplyInverse(FitPoint target) const;
};

// The linear part read as a user thinks of it. The image of the source X axis has length ScaleX
// and direction Rotation; the image of the source Y axis has length ScaleY and is turned from the
// perpendicular of the first by Skew (positive counter-clockwise):
//     M * (1, 0) = ScaleX * ( cos R,      sin R)
//     M * (0, 1) = ScaleY * (-sin(R + K), cos(R + K))
// so Determinant = ScaleX * ScaleY * cos K, and a mirror shows as |K| > 90 degrees.
struct TransformShape {
    double ScaleX = 1;          // target units per source unit along the source X axis
    double ScaleY = 1;          // the same along the source Y axis
    double Ratio = 1;           // ScaleX / ScaleY
    double RotationRadians = 0; // in (-pi, pi]
    double SkewRadians = 0;     // in (-pi, pi]; 0 for a similarity
};
TransformShape DecomposeTransform(const PlaneTransform& t);

enum class FitKind {
    Similarity, // 4 parameters, 2 or more points
    Affine,     // 6 parameters, 3 or more points
};
int FitParameterCount(FitKind kind);
int FitMinimumPoints(FitKind kind);

enum class FitRefusal {
    None,
    TooFewPoints,
    SourcesCoincide, // FirstPoint and SecondPoint are at one place in the source frame
    TargetsCoincide, // ... in the target frame
    SourcesOnOneLine,
    TargetsOnOneLine,
    NoSize, // the best fit shrinks everything to a point, e.g. targets that mirror the sources
    OutOfRange, // coordinates so large (or not numbers) that the fit's arithmetic would overflow
};

// Residual of one pair: the target given minus the source carried through the fit. In target
// units, and carried back into source units through the inverse of the linear part.
struct FitResidual {
    double Dx = 0, Dy = 0, Length = 0;
    double SourceDx = 0, SourceDy = 0, SourceLength = 0;
};

struct FitResult {
    bool Ok = false;
    FitRefusal Refusal = FitRefusal::TooFewPoints;
    // For a refusal: a sentence for the user, naming the points (numbered from 1 in the order given).
    std::string Reason;
    int FirstPoint = -1; // the points a coincidence refusal names, 0-based indices into the input
    int SecondPoint = -1;

    FitKind Kind = FitKind::Similarity;
    PlaneTransform Transform;
    int UsedPoints = 0;
    int Parameters = 0;
    // Observed coordinates (two per used point) less the parameters. 0 means the points fix the
    // transform exactly and nothing checks it: Rms is then 0 and says nothing.
    int DegreesOfFreedom = 0;
    std::vector<FitResidual> Residuals; // one per input pair, in input order, used or not
    // sqrt(sum over used points of (Dx^2 + Dy^2) / DegreesOfFreedom): the standard error of one
    // coordinate, in target units; SourceRms the same from the source-frame residuals.
    double Rms = 0;
    double SourceRms = 0;
    int WorstPoint = -1; // the used point with the longest residual (-1 when refused)
    // Standard uncertainty of the determinant from the fit's own scatter, relative to it (0 with no
    // degrees of freedom). Half of it is the relative uncertainty of the mean scale.
    double RelativeDeterminantUncertainty = 0;

    bool HasCheck() const { return Ok && DegreesOfFreedom > 0; }
};

// Fits on coordinates centred on the used points' mean, so large map coordinates lose no digits.
// Refused (Ok false, Reason set) with fewer used points than FitMinimumPoints, with two used points
// at one place in either frame, or, for an affine fit, with the used points on one line in either
// frame (spread across the line less than OneLineRatio of their spread along it), and when the
// best fit has no size (a similarity fitted to mirrored targets); and when a used coordinate, less
// the mean of its frame, is not a number or beyond LargestFitCoordinate, or the fit comes out with a
// number that is not finite (what a damaged settings or job file may hold).
FitResult FitPairs(const std::vector<ControlPair>& pairs, FitKind kind);

// Points whose spread across their best line is below this share of their spread along it count as
// lying on one line: closer to a line than that, a tablet's noise rather than the drawing sets the
// skew.
inline constexpr double OneLineRatio = 1e-3;

// Far beyond any tablet count or map coordinate, and small enough that the fit's squares and products
// stay finite.
inline constexpr double LargestFitCoordinate = 1e100;

} // namespace kestrava
