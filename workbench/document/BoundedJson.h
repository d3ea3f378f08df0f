// JSON read from documents and settings files with its nesting bounded, so damage cannot exhaust the stack.
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace wb {

// Far deeper than any record, stored value or settings file nests; the code that copies and converts JSON
// values recurses once per level.
constexpr int kMaxJsonDepth = 64;

// nlohmann::json::parse; a text nested deeper than kMaxJsonDepth throws nlohmann::json::parse_error as well.
nlohmann::json ParseBoundedJson(std::string_view text);

} // namespace wb
