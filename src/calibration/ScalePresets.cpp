/*
 * Defines the fixed list of scale choices; the first two entries carry 0, which UsableScale would
 * refuse as a scale.
 */
#include "calibration/ScalePresets.h"

namespace kestrava {

const std::array<ScalePreset, 13> ScalePresets{{
    {"&Calculate...", 0},
    {"&User Defined...", 0},
    {"1:1", 1},
    {"1:10", 10},
    {"1:20", 20},
    {"1:50", 50},
    {"1:100", 100},
    {"1:200", 200},
    {"1:500", 500},
    {"1:1250", 1250},
    {"1:2500", 2500},
    {"1:10000", 10000},
    {"1:50000", 50000},
}};

} // namespace kestrava
