// The independent readers the export tests check files with: scripts under node, beside their pinned packages.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace helko::e2e {

// Runs tests/<folder>/<script> under node on `file` and parses the JSON it prints. Throws when the reader's
// `package` is not installed (scripts/install-readers.sh installs it) or the reader fails.
nlohmann::json ReadWithNode(const std::string& folder, const std::string& script, const std::string& package,
                            const std::string& file);

} // namespace helko::e2e
