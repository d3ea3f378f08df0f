// Where a straight line crosses a round cylinder: the quadratic that saddles, fillets and copes of round tubes share.
#pragma once

#include <gp_Ax1.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <optional>
#include <utility>

namespace wb::geometry {

// The parameters along `along` (in its lengths, from `from`) where the line lies `radius` from the cylinder's
// axis, the lesser first; none when the line misses the cylinder or runs along its axis.
inline std::optional<std::pair<double, double>> LineMeetsCylinder(const gp_Pnt& from, const gp_Vec& along,
                                                                  const gp_Ax1& axis, double radius) {
    const gp_Vec w(axis.Direction()), a(axis.Location(), from);
    const gp_Vec ap = a - w * a.Dot(w), dp = along - w * along.Dot(w);
    const double A = dp.SquareMagnitude(), B = 2 * ap.Dot(dp), C = ap.SquareMagnitude() - radius * radius;
    const double disc = B * B - 4 * A * C;
    if (A < 1e-12 || disc < 0) return std::nullopt;
    const double root = std::sqrt(disc);
    return std::pair{(-B - root) / (2 * A), (-B + root) / (2 * A)};
}

} // namespace wb::geometry
