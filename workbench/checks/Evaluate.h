// Judging one staircase's measures by one rule set.
#pragma once

#include "workbench/checks/Check.h"
#include "workbench/checks/RuleSet.h"
#include "workbench/checks/StairMeasures.h"

namespace wb::checks {

// Where the rule set puts the walking line and how it measures the going, in the document's unit.
geometry::WalkingLine WalkingLineOf(const RuleSet& set, UnitSystem units);

// The walking line's radius under this rule set, in document units.
double WalklineRadius(const StairMeasures& m, const RuleSet& set);

StaircaseResult Evaluate(const StairMeasures& m, const RuleSet& set);

} // namespace wb::checks
