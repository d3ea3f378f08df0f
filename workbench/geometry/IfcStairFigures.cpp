// Walking line and goings of a spiral stair: arcs at the middle of the clear tread width.
#include "workbench/geometry/IfcStairFigures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wb::geometry::ifc {

namespace {

// Stored parameter ids: number of steps, rise, angle between steps.
constexpr int kStepNumber = 18, kRise = 20, kAngleBetweenSteps = 21;

double Number(const MacroRecord& m, int id) {
    const auto it = m.numbers.find(id);
    return it == m.numbers.end() ? 0.0 : it->second;
}

} // namespace

StairFigures ComputeStairFigures(const MacroRecord& macro, int treadCount, double innerRadius, double stepRadius,
                                 UnitSystem units) {
    StairFigures f;
    f.risers = static_cast<int>(std::lround(Number(macro, kStepNumber)));
    f.treads = treadCount;
    f.riserHeight = Number(macro, kRise);
    const double inner = std::clamp(innerRadius, 0.0, std::max(stepRadius, 0.0));
    const double walking = (inner + std::max(stepRadius, inner)) / 2;
    const double angle = Number(macro, kAngleBetweenSteps) * std::numbers::pi / 180;
    f.walkingLineOffset = walking - inner;
    f.treadLength = walking * angle;
    f.treadLengthAtInnerSide = inner * angle;
    // Clear height building codes ask over a stair: 2 m, or 80 inches.
    f.requiredHeadroom = units == UnitSystem::Imperial ? 80.0 : 2000.0;
    return f;
}

} // namespace wb::geometry::ifc
