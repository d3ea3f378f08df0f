// Shared numeric and list helpers of the module Start.
#pragma once

#include "component/host/Geometry.h"
#include "component/host/Variant.h"

#include <cstdint>

namespace helko {

// Upper bound of a list (index from 0); -1 when the value holds no list or the bound does not fit 16 bits.
std::int16_t GetUBound(const host::Variant& value) noexcept;
// degrees · (2 · dPI) / 360.
double DegToRad(double degrees);
// A length rounded for the drawing's unit system; convert turns millimetres into inches in an imperial drawing.
double ConvertLength(double value, std::int16_t convert);
// value receives a new list of three zeros.
void NewPoint(host::Variant& value);

// Rounding to a number of decimals, halves to the even neighbour.
double RoundHalfEven(double value, int decimals);
// The unit system of vMeasurement: 0, empty or not comparable with 0 is imperial.
bool IsImperial(const host::Variant& measurement) noexcept;

// A point that is not set is a failure of the statement that reads it, like an empty array.
const host::Point& UsePoint(const host::OptPoint& point);
// Division that fails on a zero divisor instead of giving infinity, so the result keeps its old value.
double Div(double numerator, double denominator);

} // namespace helko
