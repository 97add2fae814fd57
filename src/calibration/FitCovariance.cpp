#include "calibration/FitCovariance.h"

#include <Eigen/Dense>

#include <cmath>

namespace kestrava {

namespace {

using Matrix4 = Eigen::Matrix4d;

MapCovariance From(const Matrix4& m) {
    MapCovariance c;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) c.V[static_cast<std::size_t>(4 * i + j)] = m(i, j);
    return c;
}

FitPoint Difference(const DistancePair& p) { return {p.Second.X - p.First.X, p.Second.Y - p.First.Y}; }

// Affine: the rows (A, B) and (C, D) are least-squares problems on the same centred sources P, so
// cov(row j, row k) = S(j, k) (P'P)^-1, S the covariance of one point's residual: a source error
// carried through M plus a target error.
MapCovariance Affine(const FitResult& fit, const std::vector<ControlPair>& pairs, double sourceSigma,
                     double targetSigma) {
    std::vector<FitPoint> sources;
    std::vector<FitResidual> residuals;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].Used) sources.push_back(pairs[i].Source), residuals.push_back(fit.Residuals[i]);
    Eigen::Vector2d mean = Eigen::Vector2d::Zero();
    for (const FitPoint& s : sources) mean += Eigen::Vector2d(s.X, s.Y);
    mean /= static_cast<double>(sources.size());
    Eigen::Matrix2d normal = Eigen::Matrix2d::Zero();
    for (const FitPoint& s : sources) {
        const Eigen::Vector2d d = Eigen::Vector2d(s.X, s.Y) - mean;
        normal += d * d.transpose();
    }
    const PlaneTransform& t = fit.Transform;
    Eigen::Matrix2d m;
    m << t.A, t.B, t.C, t.D;
    Eigen::Matrix2d residual = sourceSigma * sourceSigma * m * m.transpose() +
                               targetSigma * targetSigma * Eigen::Matrix2d::Identity();
    double factor = 1;
    if (residual.determinant() > 0) {
        const Eigen::Matrix2d inverse = residual.inverse();
        double squares = 0;
        for (const FitResidual& r : residuals) {
            const Eigen::Vector2d v(r.Dx, r.Dy);
            squares += v.dot(inverse * v);
        }
        factor = ScatterFactor(squares, fit.DegreesOfFreedom);
    } else {
        // Nothing known of the points' errors: the scatter alone.
        residual = fit.Rms * fit.Rms * Eigen::Matrix2d::Identity();
    }
    const Eigen::Matrix2d cofactor = normal.inverse();
    Matrix4 v;
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) v.block<2, 2>(2 * j, 2 * k) = factor * residual(j, k) * cofactor;
    return From(v);
}

// Similarity: target = [a -b; b a] source, a and b each with variance s^2 / sum |p|^2 for a
// residual of variance s^2 along each axis; M M' = (a^2 + b^2) I, so s^2 is the same along both.
MapCovariance Similarity(const FitResult& fit, const std::vector<ControlPair>& pairs, double sourceSigma,
                         double targetSigma) {
    std::vector<FitPoint> sources;
    double squares = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].Used) continue;
        sources.push_back(pairs[i].Source);
        squares += fit.Residuals[i].Length * fit.Residuals[i].Length;
    }
    double mx = 0, my = 0;
    for (const FitPoint& s : sources) mx += s.X, my += s.Y;
    mx /= static_cast<double>(sources.size()), my /= static_cast<double>(sources.size());
    double sum = 0;
    for (const FitPoint& s : sources) sum += (s.X - mx) * (s.X - mx) + (s.Y - my) * (s.Y - my);
    const double scale2 = std::fabs(fit.Transform.Determinant());
    double variance = sourceSigma * sourceSigma * scale2 + targetSigma * targetSigma;
    if (variance > 0) variance *= ScatterFactor(squares / variance, fit.DegreesOfFreedom);
    else variance = fit.Rms * fit.Rms;
    Eigen::Matrix<double, 4, 2> j;
    j << 1, 0, 0, -1, 0, 1, 1, 0;
    return From(variance / sum * j * j.transpose());
}

// One scale s: D = s |v| with D - s|v| off by a typed error and the two presses' errors along v.
MapCovariance OneScale(double s, const std::vector<DistancePair>& pairs, double sourceSigma, double targetSigma) {
    const double variance = targetSigma * targetSigma + 2 * s * s * sourceSigma * sourceSigma;
    double lengths = 0, squares = 0;
    int used = 0;
    for (const DistancePair& p : pairs) {
        if (!p.Used) continue;
        const FitPoint v = Difference(p);
        const double length = std::hypot(v.X, v.Y);
        lengths += length * length;
        squares += std::pow(p.Distance - s * length, 2);
        ++used;
    }
    const int freedom = used - 1;
    double sVariance;
    if (variance > 0) sVariance = variance * ScatterFactor(squares / variance, freedom) / lengths;
    else sVariance = freedom > 0 ? squares / freedom / lengths : 0;
    Matrix4 v = Matrix4::Zero();
    v(0, 0) = v(0, 3) = v(3, 0) = v(3, 3) = sVariance;
    return From(v);
}

// Two scales and a skew, fitted as G = M'M = [g0 g1; g1 g2] from the weighted equations
// D^2 / |v|^2 = (g0 vx^2 + 2 g1 vx vy + g2 vy^2) / |v|^2. Each equation is off by
// (2 D dD - 2 (Gv).dv) / |v|^2; the fit's sandwich carries that into g, and M = [sqrt g0, g1 / sqrt g0;
// 0, sqrt(g2 - g1^2 / g0)] carries g into (A, B, C, D).
MapCovariance TwoScalesAndSkew(const PlaneTransform& t, const std::vector<DistancePair>& pairs, double sourceSigma,
                               double targetSigma) {
    const double g0 = t.A * t.A, g1 = t.A * t.B, g2 = t.B * t.B + t.D * t.D;
    std::vector<const DistancePair*> used;
    for (const DistancePair& p : pairs)
        if (p.Used) used.push_back(&p);
    const auto n = static_cast<Eigen::Index>(used.size());
    Eigen::MatrixXd a(n, 3);
    Eigen::VectorXd noise(n);
    double squares = 0;
    bool known = true;
    for (Eigen::Index i = 0; i < n; ++i) {
        const DistancePair& p = *used[static_cast<std::size_t>(i)];
        const FitPoint v = Difference(p);
        const double w = 1 / (v.X * v.X + v.Y * v.Y);
        a.row(i) << v.X * v.X * w, 2 * v.X * v.Y * w, v.Y * v.Y * w;
        const double fitted2 = g0 * v.X * v.X + 2 * g1 * v.X * v.Y + g2 * v.Y * v.Y;
        const double gx = g0 * v.X + g1 * v.Y, gy = g1 * v.X + g2 * v.Y;
        noise(i) = (4 * fitted2 * targetSigma * targetSigma + 8 * sourceSigma * sourceSigma * (gx * gx + gy * gy)) *
                   w * w;
        const double f = (p.Distance * p.Distance - fitted2) * w;
        if (noise(i) > 0) squares += f * f / noise(i);
        else known = false;
    }
    const int freedom = static_cast<int>(n) - 3;
    if (!known) {
        // Nothing known of the errors: the equations' own scatter, alike for all.
        double sum = 0;
        for (Eigen::Index i = 0; i < n; ++i) {
            const DistancePair& p = *used[static_cast<std::size_t>(i)];
            const FitPoint v = Difference(p);
            const double fitted2 = g0 * v.X * v.X + 2 * g1 * v.X * v.Y + g2 * v.Y * v.Y;
            sum += std::pow((p.Distance * p.Distance - fitted2) / (v.X * v.X + v.Y * v.Y), 2);
        }
        noise.setConstant(freedom > 0 ? sum / freedom : 0);
    } else {
        noise *= ScatterFactor(squares, freedom);
    }
    const Eigen::Matrix3d inverse = (a.transpose() * a).inverse();
    const Eigen::Matrix3d g = inverse * (a.transpose() * noise.asDiagonal() * a) * inverse;
    const double ax = t.A, dy = t.D;
    Eigen::Matrix<double, 4, 3> j = Eigen::Matrix<double, 4, 3>::Zero();
    j.row(0) << 1 / (2 * ax), 0, 0;
    j.row(1) << -g1 / (2 * g0 * ax), 1 / ax, 0;
    j.row(3) << g1 * g1 / (g0 * g0) / (2 * dy), -g1 / (g0 * dy), 1 / (2 * dy);
    return From(j * g * j.transpose());
}

} // namespace

double MapCovariance::Of(const std::array<double, 4>& g) const {
    double sum = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) sum += g[static_cast<std::size_t>(i)] * At(i, j) * g[static_cast<std::size_t>(j)];
    return sum;
}

double ScatterFactor(double normalisedSquares, int degreesOfFreedom) {
    if (degreesOfFreedom <= 0) return 1;
    // The 95 % point of chi-square over its degrees of freedom (Wilson and Hilferty's cube): the usual
    // test of a fit's scatter against the errors its points were assumed to have.
    const double nu = degreesOfFreedom, z = 1.644854;
    const double threshold = std::pow(1 - 2 / (9 * nu) + z * std::sqrt(2 / (9 * nu)), 3);
    const double factor = normalisedSquares / nu;
    return factor > threshold ? factor : 1;
}

MapCovariance PointFitCovariance(const FitResult& fit, const std::vector<ControlPair>& pairs, double sourceSigma,
                                 double targetSigma) {
    if (!fit.Ok || fit.Residuals.size() != pairs.size()) return {};
    return fit.Kind == FitKind::Affine ? Affine(fit, pairs, sourceSigma, targetSigma)
                                       : Similarity(fit, pairs, sourceSigma, targetSigma);
}

MapCovariance DistanceFitCovariance(const PlaneTransform& transform, int parameters,
                                    const std::vector<DistancePair>& pairs, double sourceSigma, double targetSigma) {
    return parameters == 3 ? TwoScalesAndSkew(transform, pairs, sourceSigma, targetSigma)
                           : OneScale(transform.A, pairs, sourceSigma, targetSigma);
}

} // namespace kestrava
