/*
 * Builds the text of a scale 1:N, widening the rounding when N has more than six whole digits.
 */
#include "calibration/ScaleText.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr int ShownDigits = 6;

} // namespace

std::string ScaleBoxText(double scale) {
    // The logarithm of 0 is minus infinity, which has no int value.
    if (!std::isfinite(scale) || scale == 0) return "1:" + numbers::General(scale);
    const int wholeDigits = static_cast<int>(std::floor(std::log10(std::fabs(scale)))) + 1;
    return "1:" + numbers::General(numbers::RoundedToDigits(scale, std::max(ShownDigits, wholeDigits)));
}

} // namespace kestrava
