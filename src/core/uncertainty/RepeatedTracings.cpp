#include "core/uncertainty/RepeatedTracings.h"

#include <cmath>

namespace kestrava {

void RepeatedTracings::Begin(int letter, bool outline, const Measurement& first) {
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
    const double k = tracings_.empty() ? 1 : static_cast<double>(tracings_.size());
    return {m.Length / k, m.Area / k, m.Volume / k, m.Derived / k};
}

FigureUncertainty RepeatedTracings::Uncertainty() const {
    const Measurement mean = Mean();
    const double k = static_cast<double>(tracings_.size());
    auto ofMean = [&](double Measurement::*value) {
        if (k < 2) return 0.0;
        double sum = 0;
        for (const Measurement& t : tracings_) sum += (t.*value - mean.*value) * (t.*value - mean.*value);
        return std::sqrt(sum / (k - 1)) / std::sqrt(k);
    };
    FigureUncertainty u;
    u.Tracings = Count();
    u.Length = ofMean(&Measurement::Length);
    if (outline_) {
        u.Area = ofMean(&Measurement::Area);
        u.Volume = ofMean(&Measurement::Volume);
    }
    u.Derived = ofMean(&Measurement::Derived);
    return u;
}

} // namespace kestrava
