// The walking-line quantities an exchange format asks of a stair flight, from the same computation as the checks.
#pragma once

#include "workbench/checks/RuleSet.h"
#include "workbench/checks/StairMeasures.h"

#include <optional>

namespace wb::checks {

struct StairDesignValues {
    double walkingLineOffset = 0;            // walking line from the narrow edge of the clear width
    double treadLength = 0;                  // going on the walking line, as the code measures it
    std::optional<double> requiredHeadroom;  // the code's least headroom, when it sets one
};

// In document units; the walking line and the going's measure (arc or chord) are the rule set's.
StairDesignValues DesignValues(const StairMeasures& m, const RuleSet& set);

} // namespace wb::checks
