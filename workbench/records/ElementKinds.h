// What an element is, in words and colour: the name used for exported nodes, BOM rows and drawing layers.
#pragma once

#include "component/host/ElementFields.h"
#include "workbench/records/ModelRecords.h"

#include <array>
#include <string>

namespace wb::geometry {

// The staircase's kind of an element (its row of the kinds table); null for an element the staircase does not make.
const host::records::KindInfo* KindOf(const ElementRecord& e);
// The kind's word: "tube", "baseplate", "step", "handrail", ..., "weld", "bolts"; for an element of no kind of the
// staircase's, what its operation made: "member", "helixmember", "plate", "userobject", "bolts" or "weld".
std::string KindName(const ElementRecord& e);
// Red, green, blue in 0..1.
std::array<double, 3> KindColour(const std::string& kind);

// Profile or plate size as the BOM shows it ("CHS 193.7x8", "350x350x10", step name, bolt size).
std::string SizeText(const ElementRecord& e);
std::string MaterialOf(const ElementRecord& e);

} // namespace wb::geometry
