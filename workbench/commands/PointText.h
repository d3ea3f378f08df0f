// Points as a person types them: "X,Y,Z".
#pragma once

#include "component/host/Geometry.h"

#include <string>

namespace wb {

// "X,Y,Z" with finite decimal numbers, as --set takes them; throws std::invalid_argument naming the text otherwise.
host::Point ParsePoint(const std::string& text);

} // namespace wb
