// How far from the origin a model reaches: coordinates and lengths beyond it are refused before anything is built.
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <optional>
#include <string>

namespace wb {

// A kilometre: far beyond any staircase and its building, well inside what the geometry kernel computes exactly.
inline double ModelRange(UnitSystem units) { return units == UnitSystem::Metric ? 1e6 : 39370.0; }

// The range for a parameter with this unit label; none for a value that is no length.
inline std::optional<double> ModelRangeOf(const std::string& unitLabel) {
    if (unitLabel == "mm") return ModelRange(UnitSystem::Metric);
    if (unitLabel == "in") return ModelRange(UnitSystem::Imperial);
    return std::nullopt;
}

} // namespace wb
