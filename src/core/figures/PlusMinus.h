#pragma once
#include <optional>

namespace kestrava {

// The standard uncertainty (one standard deviation) of one finished figure, in the units its values
// were shown in. A value that does not apply (the area of a line) is empty.
struct FigureUncertainty {
    double Length = 0;
    std::optional<double> Area;
    std::optional<double> Volume;
    std::optional<double> Derived;
    // From repeated tracings (the spread of k tracings / sqrt(k)) rather than from the tablet.
    int Tracings = 1;
};

} // namespace kestrava
