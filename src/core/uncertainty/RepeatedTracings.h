#pragma once
#include "core/figures/PlusMinus.h"
#include "core/measuring/Results.h"

#include <vector>

namespace kestrava {

// The tracings of one figure traced more than once (Edit > Repeat Last Figure): the figure reports
// their mean, and the spread of the tracings gives its uncertainty, s / sqrt(k) for k tracings, the
// standard deviation of the mean.
class RepeatedTracings {
public:
    // The figure `letter` as first traced. A series of another figure starts afresh.
    void Begin(int letter, bool outline, const Measurement& first);
    bool Of(int letter) const { return letter_ == letter && !tracings_.empty(); }
    bool Outline() const { return outline_; }
    void Add(const Measurement& tracing) { tracings_.push_back(tracing); }
    int Count() const { return static_cast<int>(tracings_.size()); }
    Measurement Mean() const;
    // One standard deviation of the mean of each value, with Tracings set to the count: the spread's
    // share, at least `resolution` (one tracing's points' share at the instrument's resolution), and
    // the fit's share `fit` added as variances.
    FigureUncertainty Uncertainty(const FigureUncertainty& fit, const FigureUncertainty& resolution) const;
    void Clear() { tracings_.clear(), letter_ = 0; }

private:
    int letter_ = 0;
    bool outline_ = false;
    std::vector<Measurement> tracings_;
};

} // namespace kestrava
