/*
 * Averages the tracings of one figure and turns their scatter into the uncertainty of that
 * average. Begin opens the series, and Uncertainty measures its deviations from Mean over the same
 * stored list.
 */
#include "core/uncertainty/RepeatedTracings.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

void RepeatedTracings::Begin(int letter, bool outline, const Measurement& first) {
    // A series already running for this letter is kept whole, and `first` is ignored.
    if (Of(letter)) return;
    letter_ = letter;
    outline_ = outline;
    tracings_ = {first};
}

Measurement RepeatedTracings::Mean() const {
    Measurement m;
    for (const Measurement& t : tracings_) {
        m.Length += t.Length;
        m.Area += t.Area;
        m.Volume += t.Volume;
        m.Derived += t.Derived;
    }
    // With no tracings, dividing by 1 gives zeros instead of NaN.
    const double k = tracings_.empty() ? 1 : static_cast<double>(tracings_.size());
    return {m.Length / k, m.Area / k, m.Volume / k, m.Derived / k};
}

FigureUncertainty RepeatedTracings::Uncertainty(const FigureUncertainty& fit,
                                                 const FigureUncertainty& resolution) const {
    const Measurement mean = Mean();
    const double k = static_cast<double>(tracings_.size());
    auto ofMean = [&](double Measurement::*value, double fitShare, double least) {
        double spread = 0;
        // A single tracing has no spread and would make k - 1 zero, so `least` stands in.
        if (k >= 2) {
            double sum = 0;
            for (const Measurement& t : tracings_) sum += (t.*value - mean.*value) * (t.*value - mean.*value);
            // Lengths 10 and 12: sum 2, s = 1.41, over sqrt(2) gives 1.
            spread = std::sqrt(sum / (k - 1)) / std::sqrt(k);
        }
        // The fit's share joins after the division by sqrt(k), so repeating never shrinks it.
        return std::hypot(std::max(spread, least), fitShare);
    };
    FigureUncertainty u;
    u.Tracings = Count();
    u.Length = ofMean(&Measurement::Length, fit.Length, resolution.Length);
    if (outline_) {
        u.Area = ofMean(&Measurement::Area, fit.Area.value_or(0), resolution.Area.value_or(0));
        u.Volume = ofMean(&Measurement::Volume, fit.Volume.value_or(0), resolution.Volume.value_or(0));
    }
    u.Derived = ofMean(&Measurement::Derived, fit.Derived.value_or(0), resolution.Derived.value_or(0));
    return u;
}

} // namespace kestrava
