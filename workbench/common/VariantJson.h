// Values in settings files: a Variant written to JSON and read back with its kind (empty, number, text, list).
#pragma once

#include "component/host/Variant.h"

#include <nlohmann/json.hpp>

namespace wb::settings {

nlohmann::json ToJson(const host::Variant& value);
// Throws host::HostError for JSON that holds no value (objects).
host::Variant FromJson(const nlohmann::json& json);

} // namespace wb::settings
