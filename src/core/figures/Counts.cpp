/*
 * Goes by a figure's Kind alone, so a line's points never count and a count without markers is
 * still a count.
 */
#include "core/figures/Figure.h"

#include <algorithm>

namespace kestrava {

int Markers(const Figure& figure) {
    return figure.Kind == FigureKind::Count ? static_cast<int>(figure.Points.size()) : 0;
}

bool AnyCounts(const std::vector<Figure>& figures) {
    return std::any_of(figures.begin(), figures.end(), [](const Figure& f) { return f.Kind == FigureKind::Count; });
}

} // namespace kestrava
