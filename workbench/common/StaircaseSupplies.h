// Whether the document and the catalogues can supply what every staircase is built from.
#pragma once

#include "workbench/modelserver/Session.h"

#include <optional>
#include <string>

namespace wb {

// What is missing, named with the catalogue that should supply it; none when a staircase can be built.
std::optional<std::string> MissingStaircaseSupplies(Session& session);

} // namespace wb
