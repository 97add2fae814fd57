/*
 * Stateless range checks for tablet measurements; values exactly on a limit pass.
 */
#include "digitiser/TabletLimits.h"

#include <cmath>

namespace kestrava {

// Infinity would pass the minimum comparison alone, so the finite test must stay.
bool UsableResolution(double linesPerMm) {
    return std::isfinite(linesPerMm) && linesPerMm >= MinResolutionPerMm;
}

bool UsableTabletSize(double millimetres) {
    return std::isfinite(millimetres) && millimetres >= 0 && millimetres <= MaxTabletMillimetres;
}

} // namespace kestrava
