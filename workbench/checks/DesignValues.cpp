// Walking-line offset, tread length and required headroom of a staircase under one rule set.
#include "workbench/checks/DesignValues.h"

#include "workbench/checks/Evaluate.h"

namespace wb::checks {

StairDesignValues DesignValues(const StairMeasures& m, const RuleSet& set) {
    StairDesignValues out;
    const double rw = WalklineRadius(m, set);
    out.walkingLineOffset = rw - m.innerRadius;
    out.treadLength = GoingAt(m, rw, set.going == GoingMeasure::Chord);
    if (const Rule* headroom = set.Find(RuleId::Headroom); headroom && headroom->min)
        out.requiredHeadroom = *headroom->min * MillimetresPer(set.unit) / (m.units == UnitSystem::Imperial ? 25.4 : 1.0);
    return out;
}

} // namespace wb::checks
