// Stable IFC GlobalIds: 128 bits hashed from what an object is, written in the 22-character IFC alphabet.
#pragma once

#include <string>
#include <string_view>

namespace wb::geometry::ifc {

// The same identity always gives the same id, so a receiver updates a re-exported element instead of adding a
// copy. Identities are texts such as "<document>/staircase 3/element 17"; 22 characters, the first 0 to 3.
std::string GlobalIdFor(std::string_view identity);

// Whether `id` is 22 characters of the IFC alphabet with a first character 0 to 3.
bool IsValidGlobalId(std::string_view id);

} // namespace wb::geometry::ifc
