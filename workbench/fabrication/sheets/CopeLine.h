// A coped round-tube end's cut line, unrolled round the tube's outside: taken from the solid's own edges.
#pragma once

#include "workbench/fabrication/sheets/TubeSurface.h"

#include <TopoDS_Shape.hxx>

#include <optional>
#include <vector>

namespace wb::sheets {

enum class TubeEnd { Start, End };

struct UnrolledPoint {
    double around = 0;  // along the outside from the top (angle 0), right-hand about the direction out of the end
    double along = 0;   // along the wall from the base line towards the end
};

struct UnrolledCut {
    double outerDiameter = 0;
    double circumference = 0;
    double baseBack = 0;     // the base line, square round the tube, this far back from the cut's tip (centre line)
    double depth = 0;        // from the cut's shortest to its longest point along the wall
    std::vector<UnrolledPoint> line;  // round the whole tube, by `around` from 0 to the circumference
};

// The cut of the member's solid at one end, unrolled with the base line `margin` behind the cut's shortest point;
// none when the section is not a round tube or the end is cut square (within 0.01 units).
std::optional<UnrolledCut> UnrollCope(const TopoDS_Shape& solid, const TubeSurface& tube, TubeEnd end, double margin);

// The cut at one angle, by straight interpolation between its neighbours (around taken round the tube).
double AlongAt(const UnrolledCut& cut, double around);

} // namespace wb::sheets
