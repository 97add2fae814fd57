#include "calibration/PointFit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kestrava {

FitPoint PlaneTransform::Apply(FitPoint s) const { return {A * s.X + B * s.Y + Tx, C * s.X + D * s.Y + Ty}; }

FitPoint PlaneTransform::ApplyLinear(FitPoint v) const { return {A * v.X + B * v.Y, C * v.X + D * v.Y}; }

bool PlaneTransform::Invertible() const {
    const double det = Determinant();
    // NaN compares unequal to 0, so the finite test is needed as well.
    return std::isfinite(det) && det != 0;
}

PlaneTransform PlaneTransform::Inverse() const {
    // The determinant is not tested here; callers must know that the transform is invertible.
    const double det = Determinant();
    PlaneTransform inv;
    inv.A = D / det;
    inv.B = -B / det;
    inv.C = -C / det;
    inv.D = A / det;
    // Solving target = M * s + T for s leaves -M^-1 * T as the translation. With A = 2 and Tx = 10
    // the inverse has A = 0.5 and Tx = -5, so 10 goes back to 0.
    inv.Tx = -(inv.A * Tx + inv.B * Ty);
    inv.Ty = -(inv.C * Tx + inv.D * Ty);
    return inv;
}

// Works out the inverse on each call; for many points, take Inverse once and apply that.
FitPoint PlaneTransform::ApplyInverse(FitPoint target) const { return Inverse().Apply(target); }

namespace {

// An angle brought into (-pi, pi].
double Wrapped(double radians) {
    constexpr double pi = std::numbers::pi;
    while (radians > pi) radians -= 2 * pi;
    while (radians <= -pi) radians += 2 * pi;
    return radians;
}

std::string PointsText(int first, int second) {
    return "Points " + std::to_string(first + 1) + " and " + std::to_string(second + 1);
}

const char* const OutOfRangeReason = "The points or their coordinates are too large to be fitted.";

FitResult Refused(FitRefusal refusal, std::string reason, int first = -1, int second = -1) {
    FitResult r;
    r.Refusal = refusal;
    r.Reason = std::move(reason);
    r.FirstPoint = first;
    r.SecondPoint = second;
    return r;
}

using Points = Eigen::Matrix<double, Eigen::Dynamic, 2>;

// The used points of one frame, one row each, less their mean.
Points Centred(const std::vector<ControlPair>& pairs, const std::vector<int>& used, bool target,
               Eigen::RowVector2d& mean) {
    Points m(static_cast<Eigen::Index>(used.size()), 2);
    for (Eigen::Index i = 0; i < m.rows(); ++i) {
        const FitPoint& p = target ? pairs[used[i]].Target : pairs[used[i]].Source;
        m.row(i) << p.X, p.Y;
    }
    mean = m.colwise().mean();
    m.rowwise() -= mean;
    return m;
}

// Two used points closer together than rounding can explain, as input indices; {-1, -1} if none.
std::pair<int, int> CoincidentPair(const Points& centred, const std::vector<int>& used) {
    // The tolerance scales with the farthest point from the mean, so one rule serves both counts
    // and metres. If all points are equal it is 0, and <= still catches them.
    const double extent = centred.rowwise().norm().maxCoeff();
    const double tolerance = 1e-9 * extent;
    for (Eigen::Index i = 0; i < centred.rows(); ++i)
        for (Eigen::Index j = i + 1; j < centred.rows(); ++j)
            if ((centred.row(i) - centred.row(j)).norm() <= tolerance) return {used[i], used[j]};
    return {-1, -1};
}

bool OnOneLine(const Points& centred) {
    // Singular values come largest first: sv(0) measures spread along the best line, sv(1) across
    // it. This holds only for centred points.
    const Eigen::Vector2d sv = Eigen::JacobiSVD<Points>(centred).singularValues();
    return sv(1) < OneLineRatio * sv(0);
}

void FillResiduals(const std::vector<ControlPair>& pairs, FitResult& r) {
    const PlaneTransform inverse = r.Transform.Inverse();
    double sum = 0, sourceSum = 0, worst = -1;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const FitPoint fitted = r.Transform.Apply(pairs[i].Source);
        FitResidual& res = r.Residuals[i];
        res.Dx = pairs[i].Target.X - fitted.X;
        res.Dy = pairs[i].Target.Y - fitted.Y;
        res.Length = std::hypot(res.Dx, res.Dy);
        const FitPoint back = inverse.ApplyLinear({res.Dx, res.Dy});
        res.SourceDx = back.X;
        res.SourceDy = back.Y;
        res.SourceLength = std::hypot(back.X, back.Y);
        // A point left out far off the fit overflows on the way back (infinity less infinity): it lies
        // farther than any number says, not at no distance at all.
        if (std::isnan(res.Length)) res.Length = std::numeric_limits<double>::infinity();
        if (std::isnan(res.SourceLength)) res.SourceLength = std::numeric_limits<double>::infinity();
        if (!pairs[i].Used) continue;
        sum += res.Length * res.Length;
        sourceSum += res.SourceLength * res.SourceLength;
        if (res.Length > worst) {
            worst = res.Length;
            r.WorstPoint = static_cast<int>(i);
        }
    }
    if (r.DegreesOfFreedom > 0) {
        r.Rms = std::sqrt(sum / r.DegreesOfFreedom);
        r.SourceRms = std::sqrt(sourceSum / r.DegreesOfFreedom);
    }
}

// The linear part and the relative uncertainty of its determinant. The rows (A, B) and (C, D) are
// two independent least-squares problems on the same centred sources P, each with covariance
// sigma^2 (P'P)^-1; the determinant's variance follows from its gradient.
void SolveAffine(const Points& p, const Points& q, FitResult& r) {
    // Eigen offers a thin U only for a matrix whose number of columns is not fixed at compile time
    // (it asserts so in a build with assertions); the full one would be as many rows square.
    const Eigen::MatrixXd sources = p;
    const Eigen::Matrix2d mt = sources.jacobiSvd(Eigen::ComputeThinU | Eigen::ComputeThinV).solve(q);
    r.Transform.A = mt(0, 0);
    r.Transform.B = mt(1, 0);
    r.Transform.C = mt(0, 1);
    r.Transform.D = mt(1, 1);
    const Eigen::Matrix2d normalInverse = (p.transpose() * p).inverse();
    const PlaneTransform& t = r.Transform;
    const Eigen::Vector2d gradientRow1(t.D, -t.C), gradientRow2(-t.B, t.A);
    r.RelativeDeterminantUncertainty = std::sqrt(gradientRow1.dot(normalInverse * gradientRow1) +
                                                 gradientRow2.dot(normalInverse * gradientRow2)) /
                                       std::abs(t.Determinant());
}

// target = [a -b; b a] source: a and b are independent, each with variance sigma^2 / sum |p|^2.
void SolveSimilarity(const Points& p, const Points& q, FitResult& r) {
    // Greater than 0, because FitPairs has already refused coinciding sources.
    const double sumSquares = p.squaredNorm();
    const double a = (p.col(0).dot(q.col(0)) + p.col(1).dot(q.col(1))) / sumSquares;
    // Sources (1, 0) and (-1, 0) with targets (0, 2) and (0, -2) give a = 0 and b = 4 / 2 = 2, a
    // quarter turn at scale 2.
    const double b = (p.col(0).dot(q.col(1)) - p.col(1).dot(q.col(0))) / sumSquares;
    r.Transform.A = a;
    r.Transform.B = -b;
    r.Transform.C = b;
    r.Transform.D = a;
    r.RelativeDeterminantUncertainty = 2 / (std::hypot(a, b) * std::sqrt(sumSquares));
}

} // namespace

int FitParameterCount(FitKind kind) { return kind == FitKind::Affine ? 6 : 4; }

// Each point supplies two equations, so six parameters need three points and four need two.
int FitMinimumPoints(FitKind kind) { return kind == FitKind::Affine ? 3 : 2; }

TransformShape DecomposeTransform(const PlaneTransform& t) {
    TransformShape s;
    s.ScaleX = std::hypot(t.A, t.C);
    s.ScaleY = std::hypot(t.B, t.D);
    s.Ratio = s.ScaleX / s.ScaleY;
    s.RotationRadians = std::atan2(t.C, t.A);
    // Taking (-B, D) turns the Y axis image back by a right angle before comparing it with the X
    // axis image. A = 1, D = -1 with no B or C gives a skew of pi, a mirror.
    s.SkewRadians = Wrapped(std::atan2(-t.B, t.D) - s.RotationRadians);
    return s;
}

FitResult FitPairs(const std::vector<ControlPair>& pairs, FitKind kind) {
    // A pair left out is still kept with the fit (and saved with it): it too must be numbers.
    for (const ControlPair& p : pairs)
        if (!std::isfinite(p.Source.X) || !std::isfinite(p.Source.Y) || !std::isfinite(p.Target.X) ||
            !std::isfinite(p.Target.Y))
            return Refused(FitRefusal::OutOfRange, OutOfRangeReason);
    std::vector<int> used;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].Used) used.push_back(static_cast<int>(i));
    const int minimum = FitMinimumPoints(kind);
    if (static_cast<int>(used.size()) < minimum)
        return Refused(FitRefusal::TooFewPoints, "At least " + std::to_string(minimum) + " points are needed" +
                                                     (kind == FitKind::Affine ? " for an affine fit." : "."));

    Eigen::RowVector2d sourceMean, targetMean;
    const Points p = Centred(pairs, used, false, sourceMean);
    const Points q = Centred(pairs, used, true, targetMean);
    if (!(p.cwiseAbs().maxCoeff() <= LargestFitCoordinate) || !(q.cwiseAbs().maxCoeff() <= LargestFitCoordinate))
        return Refused(FitRefusal::OutOfRange, OutOfRangeReason);
    if (auto [i, j] = CoincidentPair(p, used); i >= 0)
        return Refused(FitRefusal::SourcesCoincide, PointsText(i, j) + " are at one place.", i, j);
    if (auto [i, j] = CoincidentPair(q, used); i >= 0)
        return Refused(FitRefusal::TargetsCoincide, PointsText(i, j) + " are given the same coordinates.", i, j);
    if (kind == FitKind::Affine && OnOneLine(p))
        return Refused(FitRefusal::SourcesOnOneLine,
                       "The points lie on one line: an affine fit needs points spread in both directions.");
    if (kind == FitKind::Affine && OnOneLine(q))
        return Refused(FitRefusal::TargetsOnOneLine,
                       "The coordinates given lie on one line: an affine fit needs them spread in both directions.");

    FitResult r;
    r.Ok = true;
    r.Refusal = FitRefusal::None;
    r.Kind = kind;
    r.UsedPoints = static_cast<int>(used.size());
    r.Parameters = FitParameterCount(kind);
    r.DegreesOfFreedom = 2 * r.UsedPoints - r.Parameters;
    r.Residuals.resize(pairs.size());
    if (kind == FitKind::Affine)
        SolveAffine(p, q, r);
    else
        SolveSimilarity(p, q, r);
    const double sizeRatio = q.squaredNorm() / p.squaredNorm();
    if (!(std::abs(r.Transform.Determinant()) > 1e-9 * sizeRatio))
        return Refused(FitRefusal::NoSize, "The coordinates given do not match the points: the fit has no size.");
    const FitPoint shift = r.Transform.ApplyLinear({sourceMean(0), sourceMean(1)});
    r.Transform.Tx = targetMean(0) - shift.X;
    r.Transform.Ty = targetMean(1) - shift.Y;
    FillResiduals(pairs, r);
    // Until now the uncertainty was per unit of scatter.
    r.RelativeDeterminantUncertainty *= r.Rms;
    if (!r.Transform.Invertible() || !std::isfinite(r.Transform.Tx) || !std::isfinite(r.Transform.Ty) ||
        !std::isfinite(r.Rms) || !std::isfinite(r.SourceRms) || !std::isfinite(r.RelativeDeterminantUncertainty))
        return Refused(FitRefusal::OutOfRange, OutOfRangeReason);
    return r;
}

} // namespace kestrava
