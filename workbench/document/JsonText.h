// Compact JSON text of element records, written straight from the values (the document's hot path).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace wb {

// The same JSON as nlohmann's compact dump; numbers in their shortest exact form. Texts that are not plain
// ASCII go through nlohmann's own writer, which checks their UTF-8.
std::string JsonText(const nlohmann::json& value);

} // namespace wb
