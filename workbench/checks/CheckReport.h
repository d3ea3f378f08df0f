// The check's result as people read it (a table per staircase and code) and as programs read it (JSON).
#pragma once

#include "workbench/checks/Check.h"

#include <nlohmann/json.hpp>

#include <string>

namespace wb::checks {

std::string FormatTable(const CheckResult& result);
// {"staircases":[{"id","code","pass","rules":[{"rule","clause","value","min","max","unit","pass","note"}]}]}
nlohmann::ordered_json ToJson(const CheckResult& result);

std::string FormatSuggestions(const CheckResult& result);
// {"suggestions":[{"database","tread","steps","step_angle","rise","going","step_rule","unit"}]}
nlohmann::ordered_json SuggestionsJson(const CheckResult& result);

} // namespace wb::checks
