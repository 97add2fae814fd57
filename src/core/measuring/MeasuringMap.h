#pragma once
#include "calibration/Calibration.h"
#include "core/geometry/Geometry.h"

namespace kestrava {

// What one count is in metres along each axis: the control-point fit in force, else the scale.
inline LinearMap MeasuringMap(const Calibration& calibration) {
    if (const FitResult* fit = calibration.ActiveFit()) {
        const PlaneTransform& t = fit->Transform;
        return {t.A, t.B, t.C, t.D};
    }
    return LinearMap::Uniform(calibration.MetresPerCount());
}

} // namespace kestrava
