// Parsing a data file's JSON, with its faults said in the program's own words rather than the parser's.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wb {

// The parsed text, or none with `fault` set: "not valid JSON (byte 12)", "a number too large to read".
std::optional<nlohmann::json> ParseDataJson(const std::string& text, std::string& fault);

} // namespace wb
