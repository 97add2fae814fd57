#pragma once
#include "calibration/DistanceFit.h"
#include "calibration/PointFit.h"

#include <array>
#include <vector>

// How well a fit knows its linear part [A B; C D]: the covariance of the four numbers, for carrying
// into every length and area measured through it.
//
// Each pressed point (the source, in counts) is taken to be off by an independent error of standard
// deviation sourceSigma along each axis, each typed coordinate or distance (the target) by
// targetSigma. That holds even where the points fix the fit exactly and nothing checks it. Where the
// fit has points to spare and their scatter is clearly more than these errors explain (beyond what
// chance gives 95 times in 100), the covariance grows with the scatter.
namespace kestrava {

struct MapCovariance {
    // Row-major 4 x 4 over (A, B, C, D).
    std::array<double, 16> V{};
    double At(int i, int j) const { return V[static_cast<std::size_t>(4 * i + j)]; }
    // g' V g for a gradient g over (A, B, C, D).
    double Of(const std::array<double, 4>& g) const;
};

MapCovariance PointFitCovariance(const FitResult& fit, const std::vector<ControlPair>& pairs, double sourceSigma,
                                 double targetSigma);

// For a distance fit (one scale, or two scales and a skew) with the transform it found.
MapCovariance DistanceFitCovariance(const PlaneTransform& transform, int parameters,
                                    const std::vector<DistancePair>& pairs, double sourceSigma, double targetSigma);

// The factor by which a fit's scatter makes its covariance grow: its squared residuals over their
// expected values, per degree of freedom, where that is beyond the 95 % point of chance; else 1.
double ScatterFactor(double normalisedSquares, int degreesOfFreedom);

} // namespace kestrava
