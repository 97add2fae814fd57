#pragma once
#include "core/figures/Figure.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrava {

// Why an outline traced as a cut-out of `figure` cannot be one: it must lie inside the figure's outer
// outline and neither cross it nor cross, hold or lie inside another of its cut-outs. Nothing when it
// may be taken. Points are tablet counts, the outline closed on its first point or not.
std::optional<std::string> CutoutRefusal(const Figure& figure, const std::vector<TabletPoint>& cutout);

} // namespace kestrava
