// Guard openings in the plane of the railing, unrolled: rails are lines parallel to the stair line, treads a
// stepped profile below it.
#include "workbench/checks/GuardOpening.h"

#include <algorithm>
#include <cmath>

namespace wb::checks {

namespace {

double SegmentDistance(double px, double pz, double ax, double az, double bx, double bz) {
    const double vx = bx - ax, vz = bz - az;
    const double len2 = vx * vx + vz * vz;
    const double t = len2 > 0 ? std::clamp(((px - ax) * vx + (pz - az) * vz) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (ax + t * vx), pz - (az + t * vz));
}

} // namespace

double LargestSphereAboveTreads(double rise, double going, double lift) {
    if (!(rise > 0) || !(going > 0) || !(lift > 0)) return 0;
    // Front edges at (k going, k rise); tread k's top runs to the next front edge, the riser goes up there.
    const double slope = rise / going;
    const double norm = std::sqrt(1 + slope * slope);
    const auto radiusAt = [&](double x, double z) {
        const double toRail = (slope * x + lift - z) / norm;
        double toTreads = toRail;
        for (int k = -3; k <= 3; ++k) {
            const double x0 = k * going, z0 = k * rise;
            toTreads = std::min(toTreads, SegmentDistance(x, z, x0, z0, x0 + going, z0));
            toTreads = std::min(toTreads, SegmentDistance(x, z, x0 + going, z0, x0 + going, z0 + rise));
        }
        return std::min(toRail, toTreads);
    };
    // The band repeats every tread: search one period above tread 0, then refine around the best centre.
    double bestX = going / 2, bestZ = 0, best = 0;
    double x0 = 0, x1 = going, z0 = 0, z1 = slope * going + lift;
    for (int pass = 0; pass < 5; ++pass) {
        const int n = 60;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const double x = x0 + (x1 - x0) * i / n, z = z0 + (z1 - z0) * j / n;
                if (x < 0 || x > going || z < 0 || z > slope * x + lift) continue;
                const double r = radiusAt(x, z);
                if (r > best) best = r, bestX = x, bestZ = z;
            }
        const double wx = (x1 - x0) / 10, wz = (z1 - z0) / 10;
        x0 = bestX - wx, x1 = bestX + wx, z0 = bestZ - wz, z1 = bestZ + wz;
    }
    return 2 * best;
}

double RailLevel::MeanTop() const {
    double sum = 0;
    for (double t : top) sum += t;
    return top.empty() ? 0 : sum / static_cast<double>(top.size());
}

GuardOpenings MeasureGuardOpenings(std::vector<RailLevel> rails, double rise, double going, double postClear) {
    GuardOpenings out;
    std::erase_if(rails, [](const RailLevel& r) { return r.top.empty() || r.bottom.empty(); });
    if (rails.empty()) return out;
    std::sort(rails.begin(), rails.end(), [](const RailLevel& a, const RailLevel& b) { return a.MeanTop() > b.MeanTop(); });
    std::size_t posts = 1;
    for (const auto& r : rails) posts = std::max({posts, r.top.size(), r.bottom.size()});
    // A sphere between two sloping rails is held by their distance square to them; it passes where they are
    // farthest apart.
    const double slopeCos = going > 0 ? 1 / std::sqrt(1 + (rise / going) * (rise / going)) : 1;
    for (std::size_t i = 0; i + 1 < rails.size(); ++i)
        for (std::size_t p = 0; p < posts; ++p) {
            const double gap = std::max(0.0, rails[i].Bottom(p) - rails[i + 1].Top(p)) * slopeCos;
            const double opening = std::min(gap, postClear);
            if (opening > out.panel) {
                out.panel = opening;
                out.panelWhere = "between " + rails[i].what + " and " + rails[i + 1].what;
            }
        }
    for (std::size_t p = 0; p < posts; ++p)
        out.triangle = std::max(out.triangle, LargestSphereAboveTreads(rise, going, rails.back().Bottom(p)));
    out.triangle = std::min(out.triangle, postClear);
    return out;
}

} // namespace wb::checks
