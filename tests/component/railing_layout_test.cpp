// Railing layout rules: which steps carry posts, the rail-distance sums and which middle rails exist.
#include "component/railing/RailLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace helko::railing {
namespace {

TEST(RailingLayout, PostFlags) {
    struct Case {
        std::string label;
        int n, first, every;
        bool last;
        std::vector<int> posts;
    };
    const std::vector<Case> cases{
        {"12 steps, first 2, every 3", 12, 2, 3, false, {2, 5, 8}},
        {"12 steps, first 2, every 3, last post", 12, 2, 3, true, {2, 5, 8, 10}},
        {"9 steps, defaults", 9, 0, 4, false, {0, 4}},
        {"9 steps, defaults, last post", 9, 0, 4, true, {0, 4, 7}},
        {"every 1 from step 3", 8, 3, 1, false, {3, 4, 5, 6}},
        {"every 0: every step from first on", 6, 2, 0, false, {2, 3, 4}},
        {"last post already regular", 9, 0, 1, true, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"first beyond the last post position", 5, 4, 2, false, {}},
        {"first beyond, last post on", 5, 4, 2, true, {3}},
        {"one step", 1, 0, 4, true, {}},
        {"no steps", 0, 0, 4, true, {}},
    };
    for (const auto& c : cases) {
        const auto flags = PostFlags(c.n, c.first, c.every, c.last);
        EXPECT_EQ(flags.size(), static_cast<std::size_t>(c.n > 1 ? c.n - 1 : 0)) << c.label;
        EXPECT_EQ(PostSteps(flags), c.posts) << c.label;
    }
}

TEST(RailingLayout, RailDistanceSums) {
    const std::vector<double> d{200, 500, 500};
    EXPECT_EQ(SumFromTop(d, -1), 1200);
    EXPECT_EQ(SumFromTop(d, 0), 200);
    EXPECT_EQ(SumFromTop(d, 7), 1200) << "indices beyond the list add nothing";
    EXPECT_EQ(SumFromBottom(d, -1), 1200);
    EXPECT_EQ(SumFromBottom(d, 1), 1000);
    EXPECT_EQ(SumFromBottom(d, 3), 0);
    EXPECT_EQ(SumFromTop({}, -1), 0);
    EXPECT_EQ(SumFromBottom({}, -1), 0);
}

TEST(RailingLayout, MiddleRailsStayBelowTheHandrail) {
    // m is the last index of the distance list; a middle rail never takes the handrail's level.
    struct Case {
        bool on;
        int m, last;
    };
    for (const auto& c : std::vector<Case>{{true, 1, 0}, {true, 3, 2}, {true, 0, -1}, {true, -1, -1}, {false, 3, -1}})
        EXPECT_EQ(LastMiddleRail(c.on, c.m), c.last) << c.on << " m=" << c.m;
}

TEST(RailingLayout, StepsAfterTheLastPost) {
    EXPECT_EQ(StepsAfterLastPost(9, 4), 3);   // defaults, 9 steps: post on step 4, rail to the start of step 8
    EXPECT_EQ(StepsAfterLastPost(12, 10), 0); // a post on the last possible step
    EXPECT_EQ(StepsAfterLastPost(6, 4), 0);   // every 0 from step 2: the last post stands on step 4
}

} // namespace
} // namespace helko::railing
