// No two solids of a generated staircase share volume, except welds with their parts and bolts in their holes.
#include "ClashCheck.h"
#include "GeneratedStaircases.h"
#include "GeometryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

class ClashTest : public testing::TestWithParam<std::string> {};

TEST_P(ClashTest, NoTwoSolidsShareVolume) {
    const wb::Catalogs catalogs = geometry_fixture::Catalogs();
    std::ostringstream messages;
    const auto model = wb::geometry::BuildModelSolids(
        geometry_fixture::GeneratedDump(geometry_fixture::VariantNamed(GetParam())), catalogs, messages);
    EXPECT_EQ(messages.str(), "");
    // A cubic millimetre: boolean noise along touching faces stays far below it.
    const double tolerance = 1.0 / std::pow(model.records.MillimetresPerUnit(), 3);
    for (const auto& c : geometry_fixture::FindClashes(model, tolerance)) ADD_FAILURE() << c.names << ": " << c.volume;
}

INSTANTIATE_TEST_SUITE_P(Variants, ClashTest, testing::Values("default", "lefthand", "posts1", "endpost", "offsets"),
                         [](const auto& info) { return info.param; });

} // namespace
