// What an element is, in words and colour: the name used for exported nodes, BOM rows and drawing layers.
#pragma once

#include "workbench/records/ModelRecords.h"

#include <array>
#include <string>

namespace wb::geometry {

// "tube", "baseplate", "step", "handrail", "lowerrail", "middlerail", "post", "plate", "weld", "bolts", ...
std::string KindName(const ElementRecord& e);
// Red, green, blue in 0..1.
std::array<double, 3> KindColour(const std::string& kind);

// Profile or plate size as the BOM shows it ("CHS 193.7x8", "350x350x10", step name, bolt size).
std::string SizeText(const ElementRecord& e);
std::string MaterialOf(const ElementRecord& e);

} // namespace wb::geometry
