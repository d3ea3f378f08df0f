// The railing as generated into a real document: posts, handrail, rail segments, fits, welds and post connections.
#include "ElementArgs.h"
#include "TestHost.h"

#include "component/host/Host.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/interactive/DialogScript.h"
#include "workbench/modelserver/ModelFactories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace helko::test {
namespace {

using nlohmann::json;
constexpr double kPi = std::numbers::pi;
double Rad(double deg) { return deg * kPi / 180.0; }

// Reads the first three entries of a JSON point without bounds checks.
host::Point Pt(const json& j) { return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()}; }
// Distance from the vertical line through the origin, where these staircases have their axis.
double Horizontal(const host::Point& p) { return std::hypot(p[0], p[1]); }
// Signed turn from a to b seen from above (counter-clockwise positive), in degrees.
double TurnDeg(const host::Point& a, const host::Point& b) {
    // atan2 of the z cross product and the dot product gives the signed angle in (-180, 180].
    return std::atan2(a[0] * b[1] - a[1] * b[0], a[0] * b[0] + a[1] * b[1]) * 180.0 / kPi;
}
std::int32_t Kind(const json& e) { return Arg(e, "kind").get<std::int32_t>(); }

// Default 3 m staircase on 900 mm treads of 22.5 degrees: 15 steps of 200 mm, 22.5 degrees apart.
constexpr double kRadius = 900, kRise = 200, kStep = 22.5, kLevel = 3000;
// The depths of the profiles chosen in SetUp, and the plate thickness.
constexpr double kPostDepth = 48.3, kHandDepth = 42.4, kRailDepth = 33.7, kPlate = 10;
// Centre radius of the posts: 900 + 24.15 + 10 = 934.15.
const double kPostRad = kRadius + kPostDepth / 2 + kPlate;
// The helix slope at the post radius: the arc is 0.3927 * 934.15, about 366.8, per 200 of rise,
// giving a slope near 28.6 degrees and a cosine near 0.878. Dividing by it turns a half depth
// across the sloping member into a vertical offset.
const double kCosSlope = std::cos(std::atan(kRise / (Rad(kStep) * kPostRad)));

// One staircase with the railing, created through the dialog; later variants are stored values and an Update.
class Railing : public ::testing::Test {
protected:
    std::unique_ptr<TestHost> t = std::make_unique<TestHost>();
    host::ElementId id = 0;

    // Clears any fault left over, picks the two points 3000 apart, and answers the Create dialog
    // with the assignments and OK; dialog messages are collected on the host.
    void SetUp() override {
        wb::FaultPlan::Instance().Clear();
        t->points = {{0, 0, 0}, {0, 0, kLevel}};
        std::vector<wb::ControlAssignment> set;
        for (const char* text : {"cboStepDatabase=Checker plate treads (mm)", "cboStepName=CP 900 / 22.5",
                                 "chkGenRailing=1", "chkLowerRail=1", "chkMiddleRail=1",
                                 "cboPostsProfile=CHS 48.3x3.2", "cboHandrailProfile=CHS 42.4x3.2",
                                 "cboLowerRailProfile=CHS 33.7x3.2", "cboMiddleRailProfile=CHS 33.7x3.2"})
            set.push_back(wb::ParseAssignment(text));
        wb::DialogScript script(std::move(set), wb::FinalButton::OK,
                                [this](const std::string& m) { t->messages.push_back(m); });
        // The script is started before the Create runs, so it is waiting when the dialog opens.
        script.Start();
        t->runner->RunPlain("StrHelko4.StrHelkoCreate");
        // script.error() must be empty, and the document must hold exactly one macro object, whose
        // id every test uses.
        ASSERT_TRUE(script.error().empty()) << script.error();
        const auto macros = t->document->MacroObjects();
        ASSERT_EQ(macros.size(), 1u);
        id = macros.front().id;
    }
    void TearDown() override { wb::FaultPlan::Instance().Clear(); }

    // Regenerates from the stored values with these parameters replaced (id -> value).
    void Update(const std::map<std::int32_t, host::Variant>& values, bool welds = true) {
        for (const auto& [param, value] : values) t->document->StoreParam(id, param, value);
        t->session->updateRequest = wb::UpdateRequestData{id, welds ? 1 : 0};
        t->runner->RunPlain("StrHelko4.StrHelkoUpdate");
    }

    // Elements of this staircase with the given operation and kind argument, in creation order.
    std::vector<json> Made(const std::string& op, std::int32_t kind) const {
        std::vector<json> out;
        const json dump = t->Dump(id);  // named: a range over a member of a temporary would dangle
        for (const auto& e : dump["elements"])
            if (e["op"] == op && Kind(e) == kind) out.push_back(e);
        return out;
    }
    std::vector<std::int32_t> Ids(const std::vector<json>& es) const {
        std::vector<std::int32_t> ids;
        for (const auto& e : es) ids.push_back(e["id"].get<std::int32_t>());
        return ids;
    }
    // Every fit of the staircase as (member, to, end flag), in the order they were made.
    std::vector<std::array<std::int32_t, 3>> Fits() const;
    // Every railing weld of this code as (first, second).
    std::vector<std::pair<std::int32_t, std::int32_t>> Welds(std::int32_t code) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const auto& e : Made("CreateWeld", code))
            out.emplace_back(Arg(e, "first").get<std::int32_t>(), Arg(e, "second").get<std::int32_t>());
        return out;
    }
};

// Fits of this staircase's dump, kept in creation order so that the tests can compare the sequence
// exactly.
std::vector<std::array<std::int32_t, 3>> Railing::Fits() const {
    std::vector<std::array<std::int32_t, 3>> out;
    const json dump = t->Dump(id);
    for (const auto& e : dump["elements"]) {
        if (e["op"] != "FitMember") continue;
        out.push_back({Arg(e, "member").get<std::int32_t>(), Arg(e, "to").get<std::int32_t>(),
                       Arg(e, "endFlag").get<std::int32_t>()});
    }
    return out;
}

TEST_F(Railing, PostsHandrailAndRailsFollowTheStairBothWays) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        // Parameters 6 and 7 are given opposite values on each pass; the expected sign s follows
        // left.
        Update({{6, host::Variant(left ? 0.0 : -1.0)}, {7, host::Variant(left ? -1.0 : 0.0)}});
        const double s = left ? 1 : -1;

        const auto hand = Made("CreateHelixMember", 2);
        ASSERT_EQ(hand.size(), 1u);
        const auto& handrail = hand[0];
        const host::Point start = Pt(Arg(handrail, "start")), center = Pt(Arg(handrail, "center"));
        // The vertical half depth of the handrail: 21.2 / 0.878, about 24.1.
        const double handHalf = kHandDepth / 2 / kCosSlope;
        // 1200 + 200 - 24.1, about 1375.9.
        EXPECT_NEAR(center[2], 1200 + kRise - handHalf, 1e-6) << "handrail top 1200 above the first step's edge";
        EXPECT_NEAR(start[2], center[2], 1e-9);
        EXPECT_NEAR(Horizontal(start), kPostRad, 1e-6);
        // The handrail sweeps 360 - 2 * 22.5 = 315 degrees, signed by the direction of the stair.
        EXPECT_NEAR(Arg(handrail, "sweep").get<double>(), s * Rad(360 - 2 * kStep), 1e-9);
        EXPECT_EQ(Pt(Arg(handrail, "axis")), (host::Point{0, 0, 1}));
        // The handrail rises 3000 - 200 = 2800.
        EXPECT_NEAR(Arg(handrail, "rise").get<double>(), kLevel - kRise, 1e-9);

        // Posts on steps 0, 4, 8, 12 (defaults), each in the middle of its step, from drop 50 below its top.
        const auto posts = Made("CreateMember", -3);
        ASSERT_EQ(posts.size(), 4u);
        for (std::size_t k = 0; k < posts.size(); ++k) {
            const auto& post = posts[k];
            const host::Point p = Pt(Arg(post, "start")), v = Pt(Arg(post, "orientation"));
            // Post k stands on step 4k.
            const int step = 4 * static_cast<int>(k);
            EXPECT_NEAR(Horizontal(p), kPostRad, 1e-6) << k;
            // A turn seen from above is only known up to whole turns: posts past 180 degrees read negative.
            EXPECT_NEAR(std::remainder(TurnDeg(start, p) - s * (step + 0.5) * kStep, 360.0), 0, 1e-6) << k;
            // The post starts 50 below the top of its step, e.g. step 4: 5 * 200 - 50 = 950.
            EXPECT_NEAR(p[2], kRise * (step + 1) - 50, 1e-6) << k;
            // The orientation is the unit radial direction through the post, so scaling it by the
            // radius gives the post's position.
            EXPECT_NEAR(v[0] * kPostRad, p[0], 1e-6);
            EXPECT_NEAR(v[1] * kPostRad, p[1], 1e-6);
            EXPECT_EQ(Pt(Arg(post, "axis")), (host::Point{0, 0, 1}));
            // 50 + 100 + 1200 - 24.1, about 1325.9.
            EXPECT_NEAR(Arg(post, "length").get<double>(), 50 + kRise / 2 + 1200 - handHalf, 1e-6)
                << "up to the handrail's centre";
        }

        // Lower rail bottom 200 and the middle rail's centre 700 above the stair line; 5 segments each.
        const auto lower = Made("CreateHelixMember", -4);
        const auto middle = Made("CreateHelixMember", -5);
        ASSERT_EQ(lower.size(), 5u);
        ASSERT_EQ(middle.size(), 5u);
        // The lower rail's lift is 100 + 200 + 16.85 / 0.878, about 319.2; the middle rail's is
        // 100 + 700 = 800, both measured from the step top under the post.
        const double lift[2] = {kRise / 2 + 200 + kRailDepth / 2 / kCosSlope, kRise / 2 + 700};
        // The sweeps add up to 0.5 + 4 + 4 + 4 + 1.5 = 14 steps.
        const double sweeps[5] = {0.5, 4, 4, 4, 1.5};  // the last post stands on step 12: one step more to step 14
        for (int r = 0; r < 2; ++r) {
            const auto& segs = r == 0 ? lower : middle;
            for (std::size_t j = 0; j < segs.size(); ++j) {
                const auto& seg = segs[j];
                // Segment j starts at post j - 1, except segment 0, which starts at post 0 and
                // runs back down half a step.
                const host::Point post = Pt(Arg(posts[j == 0 ? 0 : j - 1], "start"));
                const host::Point from = Pt(Arg(seg, "start")), center = Pt(Arg(seg, "center"));
                EXPECT_NEAR(from[0], post[0], 1e-6) << r << j;
                EXPECT_NEAR(from[1], post[1], 1e-6) << r << j;
                // post[2] + 50 is the top of the post's step.
                EXPECT_NEAR(from[2] - (post[2] + 50), lift[r], 1e-6) << r << j;
                EXPECT_NEAR(Horizontal(center), 0, 1e-9);
                EXPECT_NEAR(center[2], from[2], 1e-9);
                EXPECT_EQ(Pt(Arg(seg, "axis"))[2], j == 0 ? -1.0 : 1.0) << "the first segment turns back down";
                EXPECT_NEAR(Arg(seg, "sweep").get<double>(), s * Rad(sweeps[j] * kStep), 1e-9) << r << j;
                EXPECT_NEAR(Arg(seg, "rise").get<double>(), sweeps[j] * kRise, 1e-6) << r << j;
            }
        }
    }
}

TEST_F(Railing, FitsAndWeldsJoinEveryRailToItsPosts) {
    struct Case {
        const char* label;
        double every;
        const char* dists;
        std::size_t posts, middleRails;
    };
    // Parameter 52 sets the post spacing and 56 the rail distances: every 20 steps leaves only one
    // post, and every 5 steps gives posts on steps 0, 5 and 10.
    for (const Case c : {Case{"one post", 20, "500 500", 1, 1}, Case{"three posts, two middle rails", 5, "300 300 400", 3, 2}}) {
        SCOPED_TRACE(c.label);
        Update({{52, host::Variant(c.every)}, {56, host::Variant(c.dists)}});
        const auto posts = Ids(Made("CreateMember", -3));
        const auto lower = Ids(Made("CreateHelixMember", -4));
        const auto middle = Ids(Made("CreateHelixMember", -5));
        const auto hand = Ids(Made("CreateHelixMember", 2));
        ASSERT_EQ(posts.size(), c.posts);
        ASSERT_EQ(lower.size(), c.posts + 1);
        ASSERT_EQ(middle.size(), c.middleRails * (c.posts + 1));
        ASSERT_EQ(hand.size(), 1u);

        // Expected fits in order: posts to handrail, then each rail's (segment, post) pairs.
        std::vector<std::array<std::int32_t, 3>> fits;
        std::vector<std::pair<std::int32_t, std::int32_t>> handWelds, lowerWelds, middleWelds;
        for (auto p : posts) {
            fits.push_back({p, hand[0], 0});
            handWelds.emplace_back(p, hand[0]);
        }
        // Pairs each rail segment with its posts: the first segment with post 0, each inner
        // segment j + 1 with posts j and j + 1, and the last segment with post N - 1, making 2N
        // pairs, e.g. N = 3: (0,0) (1,0) (1,1) (2,1) (2,2) (3,2).
        auto rail = [&](const std::vector<std::int32_t>& segs, std::size_t base, bool isMiddle, auto& welds) {
            const std::size_t N = posts.size();
            std::vector<std::pair<std::size_t, std::size_t>> pairs{{0, 0}};
            for (std::size_t j = 0; j + 1 < N; ++j) pairs.insert(pairs.end(), {{j + 1, j}, {j + 1, j + 1}});
            pairs.emplace_back(N, N - 1);
            for (const auto& [j, k] : pairs) {
                // The end flag is 1 only for the outer segments of a middle rail.
                const std::int32_t end = isMiddle && (j == 0 || j == N) ? 1 : 0;
                fits.push_back({segs[base + j], posts[k], end});
                // Welds list the post first, the reverse of the fit's order.
                welds.emplace_back(posts[k], segs[base + j]);
            }
        };
        rail(lower, 0, false, lowerWelds);
        // Each middle rail's segments follow the previous rail's, posts + 1 at a time.
        for (std::size_t r = 0; r < c.middleRails; ++r) rail(middle, r * (c.posts + 1), true, middleWelds);

        // The order must be: every post to the handrail, then the lower rail, then each middle
        // rail.
        EXPECT_EQ(Fits(), fits);
        // The weld kinds are -8 for the handrail, -9 for the lower rail and -10 for the middle
        // rails.
        EXPECT_EQ(Welds(-8), handWelds);
        EXPECT_EQ(Welds(-9), lowerWelds);
        EXPECT_EQ(Welds(-10), middleWelds);
    }
}

TEST_F(Railing, WithoutWeldsNothingIsFittedOrWelded) {
    // Mode 0: every element is still made, but there are no fits and no welds of kinds -7 to -10,
    // whether plain or line welds.
    Update({}, false);
    EXPECT_EQ(Made("CreateMember", -3).size(), 4u);
    EXPECT_EQ(Made("CreateHelixMember", -4).size(), 5u);
    EXPECT_EQ(Made("CreatePlate", -6).size(), 4u);
    EXPECT_EQ(Made("CreateBolts", -11).size(), 4u);
    EXPECT_TRUE(Fits().empty());
    for (int code : {-7, -8, -9, -10}) {
        EXPECT_TRUE(Made("CreateWeld", code).empty()) << code;
        EXPECT_TRUE(Made("CreateLineWeld", code).empty()) << code;
    }
}

TEST_F(Railing, PlatesWeldsAndBoltsFixEveryPostToItsStep) {
    for (const double offset : {0.0, 20.0}) {
        SCOPED_TRACE(offset);
        // Parameter 103 moves the plate, and the bolts with it, by the offset.
        Update({{103, host::Variant(offset)}});
        const auto posts = Made("CreateMember", -3);
        const auto plates = Made("CreatePlate", -6);
        const auto bolts = Made("CreateBolts", -11);
        ASSERT_EQ(posts.size(), 4u);
        ASSERT_EQ(plates.size(), posts.size());
        ASSERT_EQ(bolts.size(), posts.size());
        ASSERT_EQ(Made("CreateLineWeld", -7).size(), 2 * posts.size());

        for (std::size_t k = 0; k < posts.size(); ++k) {
            const auto& post = posts[k];
            const host::Point start = Pt(Arg(post, "start")), V = Pt(Arg(post, "orientation"));
            const auto& plate = plates[k];
            // 150 long, 50 high, 10 thick at the post's insertion point on the step top, normal outwards.
            EXPECT_EQ(Arg(plate, "width").get<double>(), 150);
            EXPECT_EQ(Arg(plate, "height").get<double>(), 50);
            EXPECT_EQ(Arg(plate, "thickness").get<double>(), 10);
            const host::Point P = Pt(Arg(plate, "origin"));
            // With offset 0 the plate origin is 50 above the post start; each unit of offset adds
            // one more.
            EXPECT_NEAR(P[2] - start[2], offset + 50, 1e-9) << "the post reaches 50 below the plate's top";
            EXPECT_EQ(Pt(Arg(plate, "normal")), V);
            const host::Point X = Pt(Arg(plate, "xDirection"));
            // X is V turned a quarter turn clockwise seen from above: (V[1], -V[0]).
            EXPECT_NEAR(X[0], V[1], 1e-12);
            EXPECT_NEAR(X[1], -V[0], 1e-12);
            const auto& changes = plates[k]["changes"];
            const auto offsetIt = std::find_if(changes.begin(), changes.end(),
                                               [](const json& ch) { return ch["op"] == "OffsetPlate"; });
            ASSERT_NE(offsetIt, changes.end());
            EXPECT_EQ(ChangeArg(*offsetIt, "dx").get<double>(), 0.0);
            // dz = -(5 + 24.15) = -29.15: half the plate plus half the post.
            EXPECT_EQ(ChangeArg(*offsetIt, "dy").get<double>(), 25 + offset);
            EXPECT_NEAR(ChangeArg(*offsetIt, "dz").get<double>(), -(kPlate / 2 + kPostDepth / 2), 1e-9);

            // Two bolts 100 apart along the plate, 25 below its upper edge.
            const auto& bolt = bolts[k];
            const host::Point Q = Pt(Arg(bolt, "first"));
            EXPECT_EQ(Arg(bolt, "distance").get<double>(), 100);
            // The first bolt lies 50 back along X from the plate origin, so with a spacing of 100
            // the pair sits at -50 and +50, 25 + offset below the origin.
            EXPECT_NEAR(Q[2], P[2] - 25 - offset, 1e-9);
            EXPECT_NEAR(Q[0], P[0] - 50 * X[0], 1e-9);
            EXPECT_NEAR(Q[1], P[1] - 50 * X[1], 1e-9);
        }
        // The welds run the plate's height up the post's inner face, D / 6 either side of its centre line.
        const auto welds = Made("CreateLineWeld", -7);
        for (std::size_t w = 0; w < welds.size(); ++w) {
            const auto& line = Arg(welds[w], "line");
            // Two line welds per post, in the posts' order.
            const auto& post = posts[w / 2];
            const host::Point start = Pt(Arg(post, "start")), V = Pt(Arg(post, "orientation"));
            const host::Point A = Pt(line[0]), B = Pt(line[1]);
            EXPECT_NEAR(A[2], start[2], 1e-9);
            EXPECT_NEAR(B[2], start[2] + 50, 1e-9);
            // The projection on the radial direction, -24.15, puts the weld on the post's inner
            // face; the cross term gives the side offset, 48.3 / 6 = 8.05.
            const double inward = (A[0] - start[0]) * V[0] + (A[1] - start[1]) * V[1];
            EXPECT_NEAR(inward, -kPostDepth / 2, 1e-9);
            const double side = (A[0] - start[0]) * V[1] - (A[1] - start[1]) * V[0];
            EXPECT_NEAR(std::fabs(side), kPostDepth / 6, 1e-9);
        }
        // The bolt settings text kept is that of the last bolt group.
        const auto server = wb::MakeModelServer(t->session);
        const auto stored = t->document->StoredParam(id, 114);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->ToText(), server->GetBoltParams(bolts.back()["id"].get<std::int32_t>()));
        EXPECT_FALSE(stored->ToText().empty());
    }
}

TEST_F(Railing, NoStepCarriesAPostSoNoRailingIsBuilt) {
    // Parameters 53 and 54 are set so that no step carries a post; the handrail, rails, posts and
    // plates are then all left out.
    Update({{53, host::Variant(20.0)}, {54, host::Variant(0.0)}});
    for (int kind : {2, -4, -5}) EXPECT_TRUE(Made("CreateHelixMember", kind).empty()) << kind;
    EXPECT_TRUE(Made("CreateMember", -3).empty());
    EXPECT_TRUE(Made("CreatePlate", -6).empty());
    EXPECT_FALSE(Made("CreateUserObject", -2).empty()) << "the steps are still there";
}

TEST_F(Railing, AFailedPostIsNeverJoined) {
    auto& plan = wb::FaultPlan::Instance();
    const auto members = [&] { return plan.Calls("ModelServer.CreateMember"); };
    // The first Update only measures how many CreateMember calls one pass makes; the fault is
    // armed for the second pass.
    auto before = members();
    Update({});
    const auto perPass = members() - before;  // the tube, then the four posts last
    before = members();
    plan.FailOn("ModelServer.CreateMember", before + perPass - 2);  // the second post
    // Call counts are taken before the faulty Update, so only that pass's calls are compared with
    // the elements.
    std::map<std::string, std::int64_t> calls;
    for (const char* op : {"ModelServer.FitMember", "ModelServer.CreateWeld", "ModelServer.CreateLineWeld"})
        calls[op] = plan.Calls(op);
    Update({});

    const auto posts = Ids(Made("CreateMember", -3));
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(Made("CreatePlate", -6).size(), 4u) << "the plate stands on its step all the same";
    EXPECT_EQ(Made("CreateBolts", -11).size(), 4u);
    // Two line welds for each of the 3 posts made: 6, although all 4 plates exist.
    EXPECT_EQ(Made("CreateLineWeld", -7).size(), 6u);
    EXPECT_EQ(Welds(-8).size(), 3u);
    // With 4 posts the lower rail has 8 pairs; dropping post 1's two leaves 6.
    EXPECT_EQ(Welds(-9).size(), 6u) << "posts 0, 2 and 3 keep their lower-rail pairs";
    // Nothing was asked of the host with the missing post: every call made an element.
    std::size_t welds = 0;
    const json dump = t->Dump(id);
    for (const auto& e : dump["elements"]) welds += e["op"] == "CreateWeld" ? 1 : 0;
    EXPECT_EQ(plan.Calls("ModelServer.FitMember") - calls["ModelServer.FitMember"],
              static_cast<std::int64_t>(Fits().size()));
    EXPECT_EQ(plan.Calls("ModelServer.CreateWeld") - calls["ModelServer.CreateWeld"],
              static_cast<std::int64_t>(welds));
    EXPECT_EQ(plan.Calls("ModelServer.CreateLineWeld") - calls["ModelServer.CreateLineWeld"], 6);
}

TEST_F(Railing, PostsMoreThanHalfATurnApartAreJoinedTheLongWay) {
    // Posts on steps 0 and 9 give 3 lower-rail segments, the middle one spanning 9 steps.
    Update({{52, host::Variant(9.0)}});  // posts on steps 0 and 9: 202.5 degrees apart
    const auto lower = Made("CreateHelixMember", -4);
    ASSERT_EQ(lower.size(), 3u);
    // The middle segment sweeps the full 9 steps (202.5 degrees, negative here) rather than the
    // shorter 157.5 the other way round.
    EXPECT_NEAR(Arg(lower[1], "sweep").get<double>(), -Rad(9 * kStep), 1e-9);
    EXPECT_NEAR(Arg(lower[1], "rise").get<double>(), 9 * kRise, 1e-6);
}

} // namespace
} // namespace helko::test
