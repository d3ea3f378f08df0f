// An element's own axes, derived from the operation and arguments that created it.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/document/DocumentTypes.h"

namespace wb {

struct ElementFrame {
    host::Point origin{};
    host::Vector x{}, y{}, z{};  // orthonormal, right-handed

    host::Point ToModel(const host::Point& value, bool isVector) const;
};

// Member: origin at its start, x along it, z its orientation vector made square to x, y = z × x.
// Plate and user object: origin, x direction made square to the normal, z the normal, y = z × x; a plate's
// offset moves its body, not its axes. Helix member: origin at its start, z its axis, x the tangent at the
// start in the turning sense, y = z × x. Bolt group: origin the first bolt, x the row direction, z the bolt axis.
// Throws host::HostError for elements without axes of their own and for degenerate directions.
ElementFrame ElementAxes(const ElementRecord& element);

} // namespace wb
