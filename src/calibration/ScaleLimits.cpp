/*
 * Decides whether the N of a scale 1:N can be used, and words the message for one that cannot.
 */
#include "calibration/ScaleLimits.h"

#include "platform/Numbers.h"

#include <cmath>

namespace kestrava {

bool UsableScale(double scale) {
    // MaxScale itself passes; NaN and infinity do not.
    return std::isfinite(scale) && scale > 0 && scale <= MaxScale;
}

std::string ScaleRefusal(double scale, const std::string& opening) {
    return opening + " 1:" + numbers::General(scale) +
           " cannot be used. The number N of a scale 1:N must be greater than 0 and at most " +
           numbers::General(MaxScale) + ". The scale stays as it was.";
}

} // namespace kestrava
