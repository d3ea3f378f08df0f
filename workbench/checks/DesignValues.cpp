// Walking-line offset, tread length and required headroom of a staircase under one rule set.
#include "workbench/checks/DesignValues.h"

#include "workbench/checks/Evaluate.h"

namespace wb::checks {

StairDesignValues DesignValues(const StairMeasures& m, const RuleSet& set) {
    StairDesignValues out;
    const geometry::WalkingLineFigures line = geometry::WalkingLineFiguresOf(m, WalkingLineOf(set, m.units));
    out.walkingLineOffset = line.offset;
    out.treadLength = line.going;
    if (const Rule* headroom = set.Find(RuleId::Headroom); headroom && headroom->min)
        out.requiredHeadroom = *headroom->min * MillimetresPer(set.unit) / (m.units == UnitSystem::Imperial ? 25.4 : 1.0);
    return out;
}

} // namespace wb::checks
