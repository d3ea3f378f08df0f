// Variant values as JSON, the form the document stores them in (kind preserved: number, text, empty, list).
#pragma once

#include "component/host/Variant.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace wb {

nlohmann::json ToJson(const host::Variant& value);
host::Variant FromJson(const nlohmann::json& value);
// From stored text; plain numbers and texts without escapes are read directly, the rest by the JSON parser.
host::Variant FromJsonText(std::string_view text);

} // namespace wb
