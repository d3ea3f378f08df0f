// Walking-line figures of a spiral stair for its property sets, from the stored parameters and the built parts.
#pragma once

#include "workbench/geometry/ModelRecords.h"

namespace wb::geometry::ifc {

// Lengths in document units.
struct StairFigures {
    int risers = 0, treads = 0;
    double riserHeight = 0;
    double walkingLineOffset = 0;       // from the inner side of the flight
    double treadLength = 0;             // going at the walking line
    double treadLengthAtInnerSide = 0;  // going at the central tube
    double requiredHeadroom = 0;
};

// The walking line runs in the middle of the tread's clear width, from the tube's surface (`innerRadius`) to the
// step's edge (`stepRadius`); goings are arcs between consecutive nosings. A stand-in until the design checks
// provide these figures: callers need only this signature.
StairFigures ComputeStairFigures(const MacroRecord& macro, int treadCount, double innerRadius, double stepRadius,
                                 UnitSystem units);

} // namespace wb::geometry::ifc
