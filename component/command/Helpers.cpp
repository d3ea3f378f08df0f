// Shared numeric and list helpers: list bounds, degrees, length rounding, new points.
#include "component/command/Helpers.h"

#include "component/command/Start.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace helko {

std::int16_t GetUBound(const host::Variant& value) noexcept {
    if (!value.IsList()) return -1;
    const auto size = value.List().size();
    if (size == 0) return -1;
    // A bound beyond the 16-bit range gives -1, as an empty list does: 32768 items give 32767,
    // while 32769 items give -1.
    if (size - 1 > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max())) return -1;
    return static_cast<std::int16_t>(size - 1);
}

double DegToRad(double degrees) {
    // Reads the dPI that the ClHelko_Access constructor sets; 180 gives π.
    return degrees * (2.0 * State().dPI) / 360.0;
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // The scaled value may sit a hair off the half (0.125 * 100 = 12.5 exactly, 2.675 * 100 = 267.49999...);
    // compare against the decimal text of the value so halves written by the user are halves.
    double r = std::nearbyint(scaled);
    const double frac = scaled - std::floor(scaled);
    // The halfway test uses a relative tolerance. For 0.125 at 2 decimals, 12.5 lies on the half
    // and floor 12 is even, so the result is 0.12; 0.135 gives 13.5, which rounds to 14, so 0.14.
    if (std::fabs(frac - 0.5) < 1e-9 * std::max(1.0, std::fabs(scaled))) {
        const double lower = std::floor(scaled);
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    }
    return r / scale;
}

bool IsImperial(const host::Variant& measurement) noexcept {
    try {
        // An empty value, a non-number or a failed read all count as imperial.
        if (measurement.IsEmpty()) return true;
        if (!measurement.IsNumeric()) return true;
        return measurement.ToNumber() == 0.0;
    } catch (...) {
        return true;
    }
}

double ConvertLength(double value, std::int16_t convert) {
    if (IsImperial(State().vMeasurement)) {
        // Converts millimetres to inches at 0.03937: 100 gives 3.937, rounded to 3.94. Metric
        // lengths round to whole numbers.
        if (convert) return RoundHalfEven(value * 0.03937, 2);
        return RoundHalfEven(value, 2);
    }
    return RoundHalfEven(value, 0);
}

void NewPoint(host::Variant& value) {
    value = host::Variant(std::vector<host::Variant>{0.0, 0.0, 0.0});
}

const host::Point& UsePoint(const host::OptPoint& point) {
    // Throwing the host type-mismatch error makes the Try around the caller treat an unset point
    // as a failed statement.
    if (!point) throw host::HostError(host::errTypeMismatch, "Type mismatch");
    return *point;
}

double Div(double numerator, double denominator) {
    if (denominator == 0.0) throw host::HostError(host::errDivisionByZero, "Division by zero");
    return numerator / denominator;
}

} // namespace helko
