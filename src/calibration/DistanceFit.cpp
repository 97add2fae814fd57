#include "calibration/DistanceFit.h"

#include <Eigen/Dense>

#include <cmath>

namespace kestrava {

namespace {

DistanceFitResult Refused(std::string reason) {
    DistanceFitResult r;
    r.Reason = std::move(reason);
    return r;
}

const char* const NoSize = "The distances given do not match the points: the fit has no size.";
const char* const TooLarge = "The distances or points given are too large to be fitted.";

FitPoint Difference(const DistancePair& p) { return {p.Second.X - p.First.X, p.Second.Y - p.First.Y}; }

// One scale: D = s |v| by least squares, s = sum D|v| / sum |v|^2, var(s) = sigma^2 / sum |v|^2.
void OneScale(const std::vector<DistancePair>& pairs, DistanceFitResult& r) {
    double dv = 0, vv = 0;
    for (const auto& p : pairs) {
        if (!p.Used) continue;
        const FitPoint v = Difference(p);
        const double length = std::hypot(v.X, v.Y);
        dv += p.Distance * length;
        vv += length * length;
    }
    const double s = dv / vv;
    r.Transform = {s, 0, 0, s, 0, 0};
    r.Parameters = 1;
    r.RelativeDeterminantUncertainty = 2 / (s * std::sqrt(vv)); // per unit of scatter
}

// M'M = G = [g11 g12; g12 g22] from D^2 = g11 vx^2 + 2 g12 vx vy + g22 vy^2. False when the pairs'
// directions cannot tell the three apart.
bool TwoScalesAndSkew(const std::vector<DistancePair>& pairs, DistanceFitResult& r) {
    std::vector<const DistancePair*> used;
    for (const auto& p : pairs)
        if (p.Used) used.push_back(&p);
    if (used.size() < 3) return false;
    Eigen::MatrixXd a(static_cast<Eigen::Index>(used.size()), 3);
    Eigen::VectorXd b(static_cast<Eigen::Index>(used.size()));
    for (Eigen::Index i = 0; i < a.rows(); ++i) {
        const FitPoint v = Difference(*used[static_cast<std::size_t>(i)]);
        // Scaled by the pair's length squared so that every pair weighs alike whatever its length.
        const double w = 1 / (v.X * v.X + v.Y * v.Y);
        a.row(i) << v.X * v.X * w, 2 * v.X * v.Y * w, v.Y * v.Y * w;
        b(i) = used[static_cast<std::size_t>(i)]->Distance * used[static_cast<std::size_t>(i)]->Distance * w;
    }
    Eigen::JacobiSVD<Eigen::MatrixXd> svd(a, Eigen::ComputeThinU | Eigen::ComputeThinV);
    const Eigen::Vector3d sv = svd.singularValues();
    if (sv(2) < 1e-3 * sv(0)) return false;
    const Eigen::Vector3d g = svd.solve(b);
    const double detG = g(0) * g(2) - g(1) * g(1);
    if (!(g(0) > 0) || !(detG > 0)) return false;
    const double ax = std::sqrt(g(0));
    const double bxy = g(1) / ax;
    const double dy = std::sqrt(g(2) - bxy * bxy);
    r.Transform = {ax, bxy, 0, dy, 0, 0};
    r.Parameters = 3;
    // det M = sqrt(det G): half the relative uncertainty of det G, here per unit of scatter in the
    // weighted squared distances, which the caller scales by their own scatter.
    const Eigen::Matrix3d cov = (a.transpose() * a).inverse();
    const Eigen::Vector3d gradient(g(2), -2 * g(1), g(0));
    r.RelativeDeterminantUncertainty = std::sqrt(gradient.dot(cov * gradient)) / detG / 2;
    return true;
}

} // namespace

DistanceFitResult FitDistances(const std::vector<DistancePair>& pairs) {
    // A pair left out is still kept with the fit (and saved with it): it too must be numbers.
    for (const DistancePair& p : pairs)
        if (!std::isfinite(p.First.X) || !std::isfinite(p.First.Y) || !std::isfinite(p.Second.X) ||
            !std::isfinite(p.Second.Y) || !std::isfinite(p.Distance))
            return Refused(TooLarge);
    int used = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].Used) continue;
        ++used;
        const FitPoint v = Difference(pairs[i]);
        if (v.X == 0 && v.Y == 0)
            return Refused("The two points of pair " + std::to_string(i + 1) + " are at one place.");
        if (!(pairs[i].Distance > 0))
            return Refused("The distance of pair " + std::to_string(i + 1) + " must be greater than 0.");
    }
    if (used < 1) return Refused("At least 1 pair of points with its distance is needed.");

    DistanceFitResult r;
    const bool full = TwoScalesAndSkew(pairs, r);
    if (!full) OneScale(pairs, r);
    // Distances or presses so far apart that their products overflow give a scale of 0 or infinity.
    if (!r.Transform.Invertible()) return Refused(NoSize);
    r.Ok = true;
    r.UsedPairs = used;
    r.DegreesOfFreedom = used - r.Parameters;
    r.Residuals.resize(pairs.size());
    double sum = 0, squaredSum = 0, worst = -1;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const FitPoint v = r.Transform.ApplyLinear(Difference(pairs[i]));
        r.Residuals[i] = pairs[i].Distance - std::hypot(v.X, v.Y);
        if (!pairs[i].Used) continue;
        sum += r.Residuals[i] * r.Residuals[i];
        // The residual the three-parameter fit minimised: in squared distance, per squared count.
        const FitPoint c = Difference(pairs[i]);
        const double weighted =
            (pairs[i].Distance * pairs[i].Distance - (v.X * v.X + v.Y * v.Y)) / (c.X * c.X + c.Y * c.Y);
        squaredSum += weighted * weighted;
        if (std::fabs(r.Residuals[i]) > worst) {
            worst = std::fabs(r.Residuals[i]);
            r.WorstPair = static_cast<int>(i);
        }
    }
    if (r.DegreesOfFreedom > 0) {
        r.Rms = std::sqrt(sum / r.DegreesOfFreedom);
        const double scatter = full ? std::sqrt(squaredSum / r.DegreesOfFreedom) : r.Rms;
        r.RelativeDeterminantUncertainty *= scatter;
    } else {
        r.RelativeDeterminantUncertainty = 0;
    }
    // Residuals whose squares overflow: the fit could say nothing of how far it can be trusted.
    if (!std::isfinite(r.Rms) || !std::isfinite(r.RelativeDeterminantUncertainty)) return Refused(TooLarge);
    return r;
}

} // namespace kestrava
