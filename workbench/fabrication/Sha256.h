// SHA-256 of a file's bytes, as the manifest lists it.
#pragma once

#include <string>
#include <string_view>

namespace wb::fabrication {

// Lower-case hexadecimal digest.
std::string Sha256Hex(std::string_view bytes);

} // namespace wb::fabrication
