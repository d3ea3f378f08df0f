// Which solids of a model share volume: bounding envelopes first, then the boolean common of the candidates.
#pragma once

#include "workbench/solids/ModelSolids.h"

#include <string>
#include <vector>

namespace geometry_fixture {

struct Clash {
    int a = 0, b = 0;
    std::string names;
    double volume = 0;
};

// Pairs sharing more than `tolerance` of volume (document units cubed), except a weld with the parts it joins and a
// bolt group with the parts it clamps.
std::vector<Clash> FindClashes(const wb::geometry::ModelSolids& model, double tolerance);

} // namespace geometry_fixture
