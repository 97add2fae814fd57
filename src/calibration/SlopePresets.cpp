#include "calibration/SlopePresets.h"

namespace kestrava {

// The angles are the program's own (1 in 15 passes 3.841), not recomputed from the gradients.
const std::array<SlopePreset, 15> SlopePresets{{
    {"&Calculate...", 0, ""},
    {"&User Defined...", 0, ""},
    {"&None (0\u00b0)", 0.0, "0\u00b0"},
    {"1 in 20 (2.9\u00b0)", 2.862, "1/20"},
    {"1 in 15 (3.8\u00b0)", 3.841, "1/15"},
    {"1 in 12 (4.8\u00b0)", 4.746, "1/12"},
    {"1 in 10 (5.7\u00b0)", 5.711, "1/10"},
    {"1 in 8 (7.1\u00b0)", 7.125, "1/8"},
    {"1 in 7 (8.1\u00b0)", 8.13, "1/7"},
    {"1 in 6 (9.5\u00b0)", 9.462, "1/6"},
    {"1 in 5 (11.3\u00b0)", 11.31, "1/5"},
    {"1 in 4 (14.0\u00b0)", 14.036, "1/4"},
    {"1 in 3 (18.4\u00b0)", 18.435, "1/3"},
    {"1 in 2 (26.6\u00b0)", 26.56, "1/2"},
    {"1 in 1 (45\u00b0)", 45.0, "1/1"},
}};

} // namespace kestrava
