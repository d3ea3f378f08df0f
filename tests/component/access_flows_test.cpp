// The Create, Modify and Update flows at their edges: picked points, user axes and the selected staircase.
#include "model_harness.h"

#include "component/model/ClConstrTube.h"
#include "component/ui/Forms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace helko::test {
namespace {

const char* kRejected = "Selected points do not meet criteria of spiral staircase construction!";

// Points that do not climb by the tolerance end the Create before any dialog.
TEST(CreateFlow, PointsCheckedAgainstTheTolerance) {
    struct Row {
        wb::UnitSystem units;
        double rise;
        bool accepted;
    };
    const Row rows[] = {{wb::UnitSystem::Metric, 0.005, false}, {wb::UnitSystem::Metric, 0.01, true},
                        {wb::UnitSystem::Metric, -100, false},  {wb::UnitSystem::Imperial, 0.2, false},
                        {wb::UnitSystem::Imperial, 0.25, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rise);
        TestHost host(r.units);
        ManualCommand cmd(host);
        EXPECT_EQ(AccessPeer::CheckPoints(cmd.access(), host::Point{0, 0, 0}, host::Point{5, 5, r.rise}),
                  r.accepted);
        EXPECT_EQ(host.SawMessage(kRejected), !r.accepted);
    }
}

TEST(CreateFlow, CancelledPointEndsTheCommandWithTheMessage) {
    TestHost host;
    host.points = {host::Point{0, 0, 0}};  // the second prompt is cancelled
    host.runner->RunPlain("StrHelko4.StrHelkoCreate");
    EXPECT_TRUE(host.SawMessage(kRejected));
    EXPECT_FALSE(State().objHelko);
    EXPECT_FALSE(State().bFrmStringLoaded);
    EXPECT_FALSE(State().bFrmErrorsLoaded);
    EXPECT_FALSE(State().bFrmHelkoLoaded);
    EXPECT_TRUE(host.Dump()["elements"].empty());
}

// The stair's y axis is the user x axis laid flat, or the user y axis when the x axis stands upright.
TEST(CreateFlow, LocalSystemFromTheUserAxes) {
    struct Row {
        wb::UnitSystem units;
        host::Vector x, y, expectedY;
    };
    const double c = std::cos(0.3), s = std::sin(0.3);
    const Row rows[] = {
        {wb::UnitSystem::Metric, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}},
        {wb::UnitSystem::Metric, {c, s, 0}, {-s, c, 0}, {c, s, 0}},
        {wb::UnitSystem::Metric, {0, 0, 1}, {c, s, 0}, {c, s, 0}},
        {wb::UnitSystem::Metric, {c * 0.6, s * 0.6, 0.8}, {-s, c, 0}, {c, s, 0}},
        {wb::UnitSystem::Imperial, {0.1, 0.1, 0.99}, {0, 1, 0}, {0, 1, 0}},  // within 0.25: upright
    };
    for (const auto& r : rows) {
        TestHost host(r.units);
        ManualCommand cmd(host);
        cmd.helko().p1 = host::Point{10, 20, 30};
        host.document->SetUcsAxes(r.x, r.y);
        AccessPeer::InitLocalCS(cmd.access());
        auto& cs = *cmd.helko().VCS;
        const auto y = cs.ToModel({0, 1, 0}, true);
        const auto x = cs.ToModel({1, 0, 0}, true);
        const auto o = cs.ToModel({0, 0, 0}, false);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(y[k], r.expectedY[k], 1e-9);
            EXPECT_NEAR(x[k], k == 2 ? 1 : 0, 1e-9);
            EXPECT_NEAR(o[k], (*cmd.helko().p1)[k], 1e-9);
        }
    }
}

// Only the first selected object counts, and it must be a staircase the model knows.
TEST(ModifyFlow, SelectedStaircase) {
    TestHost host;
    std::int32_t stair = 0, tube = 0;
    {
        ManualCommand cmd(host);
        stair = cmd.Generate(StairSpec{});
        tube = State().objTube->lId;
    }
    struct Row {
        const char* label;
        std::vector<wb::SelectionEntry> selection;
        std::int32_t expected;
    };
    const Row rows[] = {
        {"empty", {}, 0},
        {"element first", {{host.document->KindName(tube), tube}, {"DeLMMdlConnection", stair}}, 0},
        {"staircase first", {{"DeLMMdlConnection", stair}, {host.document->KindName(tube), tube}}, stair},
        {"unknown id", {{"DeLMMdlConnection", 424242}}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        host.document->SetPreSelection(r.selection);
        ManualCommand cmd(host);
        EXPECT_EQ(AccessPeer::GetSelectedStaircase(cmd.access()), r.expected);
        if (r.expected) {
            EXPECT_TRUE(host.document->PreSelection().empty());
        }
    }
    // A Modify that finds no staircase ends at once, without a message and without a dialog.
    host.document->SetPreSelection(std::vector<wb::SelectionEntry>{{host.document->KindName(tube), tube}});
    host.runner->RunPlain("StrHelko4.StrHelkoModify");
    EXPECT_FALSE(State().objHelko);
    EXPECT_FALSE(State().bFrmHelkoLoaded);
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace helko::test
