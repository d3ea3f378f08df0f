// The largest sphere that passes the railing: between rails and posts, and between the treads and the lowest rail.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace wb::checks {

// A rail's extent above the stair line, measured vertically at each post (one value: the same everywhere).
struct RailLevel {
    std::string what;
    std::vector<double> bottom, top;

    double Bottom(std::size_t post) const { return bottom[std::min(post, bottom.size() - 1)]; }
    double Top(std::size_t post) const { return top[std::min(post, top.size() - 1)]; }
    double MeanTop() const;
};

struct GuardOpenings {
    double panel = 0;     // between two rails (and two posts)
    std::string panelWhere;
    double triangle = 0;  // between the treads and the lowest rail
};

// rails: any order; slope: rise per unit of horizontal length along the railing; going: the treads' spacing
// along the railing; postClear: the widest clear gap between posts (a large number without posts).
GuardOpenings MeasureGuardOpenings(std::vector<RailLevel> rails, double rise, double going, double postClear);

// The diameter of the largest circle between a stepped profile (treads of `going` by `rise`) and a line parallel to
// the line of the front edges, `lift` above it.
double LargestSphereAboveTreads(double rise, double going, double lift);

} // namespace wb::checks
