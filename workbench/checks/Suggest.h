// Designs that satisfy a code for a staircase's level difference and diameter: step counts, step angles and
// shipped treads, best comfort first.
#pragma once

#include "workbench/checks/Check.h"
#include "workbench/checks/RuleSet.h"
#include "workbench/checks/StairMeasures.h"
#include "workbench/records/CatalogLookup.h"

#include <vector>

namespace wb::checks {

// The staircase's tube, railing and level difference stay; tread, step count and step angle change.
std::vector<Suggestion> SuggestDesigns(const StairMeasures& m, const RuleSet& set, const Catalogs& catalogs);

// The measures a staircase of this design would have, its treads' solids taken as the catalogue describes them.
StairMeasures Redesign(const StairMeasures& m, const geometry::StepGeometry& tread, int risers, double stepAngle);

} // namespace wb::checks
