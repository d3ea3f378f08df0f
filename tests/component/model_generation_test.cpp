// Tube, base plate, holes and steps as the model server received them, against the staircase's formulas.
#include "ElementArgs.h"
#include "model_harness.h"

#include "workbench/faults/FaultPlan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace helko::test {
namespace {

constexpr double kEps = 1e-6;

// Compares axis by axis against kEps and, on the first axis out of range, reports both full
// triples, so a failure shows the whole point rather than one coordinate.
testing::AssertionResult Near(const host::Point& got, const host::Point& want) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(got[i] - want[i]) > kEps)
            return testing::AssertionFailure() << "(" << got[0] << ", " << got[1] << ", " << got[2] << ") vs ("
                                               << want[0] << ", " << want[1] << ", " << want[2] << ")";
    return testing::AssertionSuccess();
}

// Degrees to radians, e.g. 22.5 gives pi / 8.
double Rad(double deg) { return deg * M_PI / 180; }

// One staircase variant for the parameterised test; when sEqualsA is set, the total rotation S is
// made equal to the step angle a, so the per-step spread (S - a) / n becomes zero.
struct Case {
    const char* label;
    bool left, plate, lastStep;
    int n;       // 0 keeps the derived count
    bool sEqualsA;
};

class Generation : public testing::TestWithParam<Case> {};

// Reads S and n back after generation, so cases with n = 0 are checked against the count the
// command derived itself.
TEST_P(Generation, ElementsFollowTheFormulas) {
    const Case c = GetParam();
    TestHost host;
    ManualCommand cmd(host);
    StairSpec spec;
    spec.left = c.left;
    spec.basePlate = c.plate;
    spec.lastStep = c.lastStep;
    // Runs after PreGenerate has derived the step distribution, so these values replace derived
    // ones: the first step's base angle becomes the F = 30 used below, and n and S are overridden
    // only when the case asks.
    spec.tweak = [&](ClHelko& h) {
        h.ctBaseAngleFirstStep->Value(30.0);
        if (c.n) h.ctStepNumber->Integer(static_cast<std::int16_t>(c.n));
        if (c.sEqualsA) h.ctSumTotRotAng->Value(spec.a);
    };
    const auto id = cmd.Generate(spec);
    ASSERT_NE(id, 0);

    auto& h = cmd.helko();
    // H is the rise from spec.p1 to spec.p2 (0 to 3000) and F repeats the base angle set in tweak.
    const double H = 3000, a = spec.a, F = 30;
    const double S = h.ctSumTotRotAng->Number();
    const int n = h.ctStepNumber->Integer();
    // Expected plate thickness and tube extension; the tube length checked below is ext + H - t,
    // e.g. 1200 + 3000 - 10 = 4190, in every case including noPlate.
    const double t = 10, ext = 1200;
    const host::Point base = spec.p1;  // no offsets: the axis stands on the lower point
    const auto dump = host.Dump();

    const auto tubes = ElementsOf(dump, id, "CreateMember");
    ASSERT_EQ(tubes.size(), 1u);
    const auto& tube = tubes[0];
    EXPECT_EQ(Arg(tube, "profile"), spec.tube);
    // With a plate the tube starts t above the base point, on the plate's top; without one it
    // starts at the base point.
    EXPECT_TRUE(Near(ToPoint(Arg(tube, "start")), {base[0], base[1], base[2] + (c.plate ? t : 0)}));
    EXPECT_TRUE(Near(ToPoint(Arg(tube, "orientation")), {0, 1, 0}));  // local z of a stair under world axes
    EXPECT_TRUE(Near(ToPoint(Arg(tube, "axis")), {0, 0, 1}));
    EXPECT_NEAR(Arg(tube, "length").get<double>(), ext + H - t, kEps);
    EXPECT_EQ(Arg(tube, "kind"), 1);

    const auto plates = ElementsOf(dump, id, "CreatePlate");
    ASSERT_EQ(plates.size(), c.plate ? 1u : 0u);
    if (c.plate) {
        const auto& plate = plates[0];
        EXPECT_DOUBLE_EQ(Arg(plate, "width").get<double>(), 350);
        EXPECT_DOUBLE_EQ(Arg(plate, "height").get<double>(), 350);
        EXPECT_DOUBLE_EQ(Arg(plate, "thickness").get<double>(), t);
        EXPECT_TRUE(Near(ToPoint(Arg(plate, "origin")), base));
        EXPECT_TRUE(Near(ToPoint(Arg(plate, "xDirection")), {1, 0, 0}));
        EXPECT_TRUE(Near(ToPoint(Arg(plate, "normal")), {0, 0, 1}));
        // Holes are accepted either as an AddHoles change on the plate row or as separate AddHoles
        // element rows; at least one of the two must exist.
        bool holes = false;
        for (const auto& ch : plates[0]["changes"])
            if (ch["op"] == "AddHoles") {
                holes = true;
                EXPECT_DOUBLE_EQ(ChangeArg(ch, "diameter").get<double>(), 18);
                EXPECT_DOUBLE_EQ(ChangeArg(ch, "pitch1").get<double>(), 280);
                EXPECT_DOUBLE_EQ(ChangeArg(ch, "pitch2").get<double>(), 280);
                // The first hole lies half a pitch (140 of 280) from the plate origin on both
                // axes, so the 280 x 280 pattern is centred on the base point.
                EXPECT_TRUE(Near(ToPoint(ChangeArg(ch, "firstHole")), {-140, 140, 0}));
            }
        for (const auto& e : ElementsOf(dump, id, "AddHoles")) {
            holes = true;
            EXPECT_TRUE(Near(ToPoint(Arg(e, "firstHole")), {-140, 140, 0}));
        }
        EXPECT_TRUE(holes);
    }

    // Left stairs turn by positive angles and right stairs by negative ones, so every expected
    // angle is multiplied by sigma.
    const double sigma = c.left ? 1 : -1;
    const auto steps = ElementsOf(dump, id, "CreateUserObject");
    // With the last step off, the top step is left out and only n - 1 steps exist; oneStepLastOff
    // gives 1 - 1 = 0 steps, and std::max keeps the expected count at zero or above.
    const int created = c.lastStep ? n : n - 1;
    ASSERT_EQ(static_cast<int>(steps.size()), std::max(created, 0));
    for (int i = 1; i <= created; ++i) {
        SCOPED_TRACE(i);
        const auto& step = steps[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(Arg(step, "database"), "HELKO_CHECKER_MM");
        EXPECT_EQ(Arg(step, "name"), spec.step);
        // Step i stands at i * H / n above the base, e.g. with n = 15: 200, 400, and so on up to
        // 3000.
        EXPECT_TRUE(Near(ToPoint(Arg(step, "insertion")), {base[0], base[1], base[2] + i * H / n}));
        EXPECT_TRUE(Near(ToPoint(Arg(step, "normal")), {0, 0, 1}));
        // For sEqualsA the term (S - a) / n is zero, so every step points at sigma * (11.25 + 30)
        // degrees.
        const double theta = sigma * Rad(a / 2 + F + i * (S - a) / n);
        // local y is model x and local z is model y under world axes
        EXPECT_TRUE(Near(ToPoint(Arg(step, "direction")), {std::cos(theta), std::sin(theta), 0}));
        EXPECT_EQ(Arg(step, "kind"), -2);
        // GetStepId takes a zero-based index and must answer the id of the step made in that
        // position, in creation order.
        EXPECT_EQ(h.GetStepId(static_cast<std::int16_t>(i - 1)), step["id"]);
    }
    // The angle of the first spread increment; GetVDir is expected to carry its cosine and sine in
    // the second and third components.
    const double e = sigma * Rad(F + (S - a) / n);
    EXPECT_TRUE(Near(h.GetVDir(), {0, std::cos(e), std::sin(e)}));
}

INSTANTIATE_TEST_SUITE_P(Stairs, Generation,
                         testing::Values(Case{"right", false, true, true, 0, false},
                                         Case{"left", true, true, true, 0, false},
                                         Case{"noPlate", false, false, true, 0, false},
                                         Case{"lastStepOff", true, true, false, 0, false},
                                         Case{"oneStepLastOff", false, true, false, 1, false},
                                         Case{"sEqualsA", false, true, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A second OnGen on the same command must reuse the macro object id and replace its elements,
// leaving the element count, and the single macro, as they were.
TEST(Generation, ApplyTwiceKeepsOneStaircase) {
    TestHost host;
    ManualCommand cmd(host);
    const auto id = cmd.Generate(StairSpec{});
    const auto first = host.Dump()["elements"].size();
    cmd.helko().OnGen();
    EXPECT_EQ(cmd.helko().lObjId, id);
    EXPECT_EQ(host.Dump()["elements"].size(), first);
    EXPECT_EQ(host.Dump()["macros"].size(), 1u);
}

// The tube-plate weld exists exactly when the update request asks for welds and a plate is generated.
TEST(Generation, WeldsFollowTheUpdateMode) {
    TestHost host;
    std::int32_t withPlate = 0, withoutPlate = 0;
    {
        ManualCommand cmd(host);
        withPlate = cmd.Generate(StairSpec{});
    }
    {
        ManualCommand cmd(host);
        StairSpec spec;
        spec.basePlate = false;
        // The second staircase stands at its own spot, 5000 along x, with a rise of 3000.
        spec.p1 = {5000, 0, 0};
        spec.p2 = {5000, 0, 3000};
        withoutPlate = cmd.Generate(spec);
    }
    struct Row {
        std::int32_t object;
        std::int32_t mode;
        std::size_t welds;
    };
    // Only mode 1 yields the weld, and only for the staircase that has a plate; modes 0 and 2 give
    // none, and neither does mode 1 without a plate.
    for (const Row r : {Row{withPlate, 1, 1}, Row{withPlate, 0, 0}, Row{withPlate, 2, 0}, Row{withoutPlate, 1, 0}}) {
        RunUpdate(host, r.object, r.mode);
        const auto dump = host.Dump();
        EXPECT_EQ(ElementsOf(dump, r.object, "CreateWeld").size(), r.welds) << r.object << " mode " << r.mode;
        EXPECT_NE(dump["macros"].size(), 0u);
    }
}

// Under the fault plan every generator still runs after a failing call, and nothing escapes the module.
TEST(Generation, FailingHostCallsLeaveTheRestGenerated) {
    struct Row {
        const char* fault;
        const char* missing;      // creating operation with one fewer element
        std::size_t stepsExpected;
    };
    // Each row makes one named host call fail during the Update; a failing creating call leaves
    // exactly one element of that operation missing (14 of 15 steps for CreateUserObject), while
    // the other two failures leave every count unchanged.
    const Row rows[] = {
        {"ModelServer.CreateMember:1", "CreateMember", 15},
        {"ModelServer.CreatePlate:1", "CreatePlate", 15},
        {"ModelServer.CreateUserObject:3", "CreateUserObject", 14},
        {"ModelServer.SetFamily:1", nullptr, 15},
        {"ObjectUtils.ExchangeParams:2", nullptr, 15},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fault);
        TestHost host;
        std::int32_t id = 0;
        {
            ManualCommand cmd(host);
            id = cmd.Generate(StairSpec{});
        }
        const auto before = host.Dump();
        // The plan is loaded only around the Update and cleared right after it, so the staircase's
        // creation and the following dump run without faults.
        wb::FaultPlan::Instance().Load(r.fault);
        RunUpdate(host, id, 0);
        wb::FaultPlan::Instance().Clear();
        const auto after = host.Dump();
        EXPECT_EQ(ElementsOf(after, id, "CreateUserObject").size(), r.stepsExpected);
        if (r.missing) {
            EXPECT_EQ(ElementsOf(after, id, r.missing).size() + 1, ElementsOf(before, id, r.missing).size());
        }
        // The connection record is still written with version 3 after the partial failure.
        EXPECT_EQ(after["macros"][0]["record"]["version"], 3);
    }
}

} // namespace
} // namespace helko::test
