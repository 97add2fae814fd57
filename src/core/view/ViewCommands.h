#pragma once
#include "core/view/ViewTransform.h"

#include <string>

namespace kestrava {

// The View menu's commands on the plan view: zoom in and out about the middle, fit, and panning by an
// eighth of the view. False for any other name.
bool RunViewCommand(const std::string& name, ViewTransform& view);

} // namespace kestrava
