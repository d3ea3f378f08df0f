// The drawing's user axes a command may set: two directions, neither zero nor parallel, named when refused.
#pragma once

#include "component/host/Geometry.h"

namespace wb::commands {

// Throws std::invalid_argument naming the axis and its value ("the user x axis 0,0,0 is no direction").
void RequireUserAxes(const host::Vector& x, const host::Vector& y);

} // namespace wb::commands
