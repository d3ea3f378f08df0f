// The bolt-parameter text the model server writes for a bolt group ("diameter=16;grade=4.6;hole=18;count=2;units=mm").
#pragma once

#include "workbench/catalogs/Catalogs.h"

#include <optional>
#include <string>

namespace wb {

struct BoltParams {
    std::optional<double> diameter;
    std::optional<std::string> grade;
    std::optional<double> hole;
    std::optional<double> length;
    std::optional<int> count;
    std::optional<UnitSystem> units;
    std::optional<std::string> holeType;
};

// Unknown keys and malformed values are skipped: the text comes from stored data and must never stop a dialog.
BoltParams ParseBoltParams(const std::string& text);
std::string FormatBoltParams(const BoltParams& params);

} // namespace wb
