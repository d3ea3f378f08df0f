// Variant values as JSON, the form the document stores them in (kind preserved: number, text, empty, list).
#pragma once

#include "component/host/Variant.h"

#include <nlohmann/json.hpp>

namespace wb {

nlohmann::json ToJson(const host::Variant& value);
host::Variant FromJson(const nlohmann::json& value);

} // namespace wb
