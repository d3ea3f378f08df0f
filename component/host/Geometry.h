// Points, vectors and small shared value types of the host contract.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace host {

// Three doubles (x, y, z) in model length units, index 0 to 2.
using Point = std::array<double, 3>;
using Vector = std::array<double, 3>;
// A point the user may decline to give (Escape at a prompt).
using OptPoint = std::optional<Point>;
using PointList = std::vector<Point>;

// Element and macro object ids: 0 names nothing.
using ElementId = std::int32_t;

// Native window handle of a dialog, as the host frame takes it.
using WindowHandle = std::uintptr_t;

} // namespace host

// Dialog controls cross the contract as Qt widgets; only their names are needed here.
class QWidget;
class QComboBox;
