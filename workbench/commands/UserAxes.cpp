// User axes are checked before they are stored: a zero or parallel pair would leave the staircase without a plan
// direction, and the component would place it by whatever it made of them.
#include "workbench/commands/UserAxes.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace wb::commands {

namespace {

std::string Text(const host::Vector& v) {
    char text[128];
    std::snprintf(text, sizeof text, "%.10g,%.10g,%.10g", v[0], v[1], v[2]);
    return text;
}

double Length(const host::Vector& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

} // namespace

void RequireUserAxes(const host::Vector& x, const host::Vector& y) {
    for (const auto* axis : {&x, &y}) {
        const char* name = axis == &x ? "x" : "y";
        if (!std::isfinite(Length(*axis)))
            throw std::invalid_argument(std::string("the user ") + name + " axis " + Text(*axis) + " is not finite");
        if (!(Length(*axis) > 0))
            throw std::invalid_argument(std::string("the user ") + name + " axis " + Text(*axis) + " is no direction");
    }
    const host::Vector cross{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
    if (!(Length(cross) > 1e-9 * Length(x) * Length(y)))
        throw std::invalid_argument("the user axes " + Text(x) + " and " + Text(y) + " are parallel");
}

} // namespace wb::commands
