// The text forms of ISO 10303-21 values: escaped strings, reals that read back to the same double, enumerations.
#pragma once

#include <string>
#include <string_view>

namespace wb::geometry::ifc {

// A quoted string: ' and \ doubled, printable ASCII kept, everything else as \X2\...\X0\ (or \X4\ beyond the
// basic plane). Input is UTF-8; a malformed byte becomes U+FFFD rather than breaking the file.
std::string StepString(std::string_view utf8);

// The shortest decimal that reads back as the same double, always with a decimal point ("1.", "-0.25", "1.5E-07").
// Throws std::invalid_argument for NaN and infinities, which the format cannot hold.
std::string StepReal(double value);

// ".NAME."
std::string StepEnum(std::string_view name);

} // namespace wb::geometry::ifc
