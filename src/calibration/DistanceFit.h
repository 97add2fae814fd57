#pragma once
#include "calibration/PointFit.h"

#include <string>
#include <vector>

// A calibration from pairs of points with the real distance between them, when no coordinates are
// known: a measuring tape rather than a grid. Distances fix how the paper is stretched but not where
// it lies or how it is turned, so the fit is a linear map with no rotation:
//   one scale for all directions, from one pair or pairs that cannot tell directions apart;
//   two scales and a skew (M = [A B; 0 D]) from three or more pairs in different directions, by least
//   squares of D^2 = v' (M'M) v over the pairs' count differences v.
namespace kestrava {

struct DistancePair {
    FitPoint First;  // tablet counts
    FitPoint Second;
    double Distance = 0; // the real distance, in the target unit
    bool Used = true;
};

struct DistanceFitResult {
    bool Ok = false;
    std::string Reason;
    PlaneTransform Transform; // linear: Tx = Ty = 0
    int Parameters = 0;       // 1 (one scale) or 3 (two scales and a skew)
    int UsedPairs = 0;
    int DegreesOfFreedom = 0;
    std::vector<double> Residuals; // per input pair: the distance given less the fitted one
    double Rms = 0;                // sqrt(sum of squared residuals / degrees of freedom), target unit
    int WorstPair = -1;
    double RelativeDeterminantUncertainty = 0;
    bool HasCheck() const { return Ok && DegreesOfFreedom > 0; }
};

DistanceFitResult FitDistances(const std::vector<DistancePair>& pairs);

} // namespace kestrava
