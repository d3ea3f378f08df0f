// The step distribution derived from the level difference and the step angle, and the rail-distance list.
#include "model_harness.h"

#include <gtest/gtest.h>

namespace helko::test {
namespace {

// One snapshot of the derived controls, in the order Read fills them: S from ctSumTotRotAng
// through F from ctBaseAngleFirstStep.
struct Distribution {
    double S, n, h, d, c, L, F;
};

// Copies the current numbers, so a test can compare the state before and after a PreGenerate.
Distribution Read(ClHelko& h) {
    return {h.ctSumTotRotAng->Number(), h.ctStepNumber->Number(),     h.ctInfStepsLevelDiff->Number(),
            h.ctStepsAngleDiff->Number(), h.ctNumOfCoils->Number(), h.ctBaseAngleLastStep->Number(),
            h.ctBaseAngleFirstStep->Number()};
}

// initWithOutForm must run first so the input controls exist. Only level difference, step angle
// and radius are set; the radius defaults to 900.
void Prepare(ClHelko& h, double H, double a, double r = 900) {
    h.initWithOutForm();
    h.ctInfLevelDiff->Value(H);
    h.ctInfStepAngle->Value(a);
    h.ctInfStepRadius->Value(r);
}

TEST(PreGenerate, MetricTable) {
    struct Row {
        double H, a, S, n, h, d, c, L;
    };
    // The rows bear out h = H / n and c = S / 360. For example 2800 / 14 = 200 and 450 / 360 =
    // 1.25, and 3000 / 17 = 176.47 is met within 1e-9 only because the expected value is rounded.
    // A step angle of 0 gives the same result as 22.5.
    const Row rows[] = {
        {3000, 22.5, 360, 15, 200, 22.5, 1.00, 0},   {3000, 0, 360, 15, 200, 22.5, 1.00, 0},
        {2800, 30, 450, 14, 200, 30, 1.25, 270},     {3000, 20, 360, 17, 176.47, 20, 1.00, 0},
        {500, 40, 180, 4, 125, 35, 0.50, 180},       {900, 36, 270, 6, 150, 39, 0.75, 90},
    };
    // One command serves every row, so each PreGenerate starts from the previous row's results.
    // Prepare resets the inputs each time.
    TestHost host;
    ManualCommand cmd(host);
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "H=" << r.H << " a=" << r.a);
        Prepare(cmd.helko(), r.H, r.a, 850);
        cmd.helko().ctBaseAngleFirstStep->Value(45.0);
        cmd.access().PreGenerate();
        const auto got = Read(cmd.helko());
        EXPECT_DOUBLE_EQ(got.S, r.S);
        EXPECT_DOUBLE_EQ(got.n, r.n);
        EXPECT_NEAR(got.h, r.h, 1e-9);
        EXPECT_NEAR(got.d, r.d, 1e-9);
        EXPECT_NEAR(got.c, r.c, 1e-9);
        EXPECT_DOUBLE_EQ(got.L, r.L);
        // The first step's base angle, set to 45 just before, reads back 0 after every
        // PreGenerate.
        EXPECT_DOUBLE_EQ(got.F, 0);
        // The diameter is twice the radius of 850.
        EXPECT_DOUBLE_EQ(cmd.helko().ctInfStrCaseDiam->Number(), 1700);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST(PreGenerate, ImperialDrawing) {
    TestHost host(wb::UnitSystem::Imperial);
    ManualCommand cmd(host);
    Prepare(cmd.helko(), 120, 22.5, 24);
    cmd.access().PreGenerate();
    const auto got = Read(cmd.helko());
    EXPECT_DOUBLE_EQ(got.S, 360);
    EXPECT_DOUBLE_EQ(got.n, 15);
    // 120 / 15 = 8 per step, and the diameter 48 is twice the radius 24.
    EXPECT_DOUBLE_EQ(got.h, 8);
    EXPECT_DOUBLE_EQ(cmd.helko().ctInfStrCaseDiam->Number(), 48);
}

// Inputs that admit no distribution leave the previous one and say why.
TEST(PreGenerate, RefusesImpossibleDistributions) {
    struct Row {
        double H, a;
        const char* why;
    };
    const Row rows[] = {
        {3000, 90, "step angle"},   {3000, 120, "step angle"},       {3000, -10, "step angle"},
        {0, 22.5, "level difference must be greater than 0"},        {-500, 22.5, "level difference must be greater"},
        {1e9, 22.5, "more than 32767 steps"},                        {0.001, 80, "too small for one step"},
    };
    TestHost host;
    ManualCommand cmd(host);
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "H=" << r.H << " a=" << r.a);
        // Each row first computes the valid 3000 / 22.5 distribution as a baseline and clears the
        // messages. Only then are the bad inputs applied, so exactly one new message is expected.
        Prepare(cmd.helko(), 3000, 22.5);
        cmd.access().PreGenerate();
        const auto before = Read(cmd.helko());
        host.messages.clear();
        cmd.helko().ctInfLevelDiff->Value(r.H);
        cmd.helko().ctInfStepAngle->Value(r.a);
        cmd.access().PreGenerate();
        const auto after = Read(cmd.helko());
        EXPECT_EQ(after.S, before.S);
        EXPECT_EQ(after.n, before.n);
        EXPECT_EQ(after.h, before.h);
        EXPECT_EQ(after.d, before.d);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(r.why), std::string::npos) << host.messages[0];
    }
}

// 6,000,000 at 22.5° yields more than 30000 steps yet stays within 32767, the signed 16-bit limit.
// The 1e9 row above is refused for crossing that limit.
TEST(PreGenerate, LargestStoreyStillFits16Bits) {
    TestHost host;
    ManualCommand cmd(host);
    Prepare(cmd.helko(), 6000000, 22.5);
    cmd.access().PreGenerate();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_GT(cmd.helko().ctStepNumber->Number(), 30000);
    EXPECT_LE(cmd.helko().ctStepNumber->Number(), 32767);
}

TEST(RailDistances, WrittenFormAndSum) {
    struct Row {
        wb::UnitSystem units;
        std::vector<double> numbers;
        std::string written;
        double sum;
    };
    // The written list ends every number with a space: whole numbers in metric, two decimals in
    // imperial. An empty list writes nothing and sums to 0.
    const Row rows[] = {
        {wb::UnitSystem::Metric, {500, 500}, "500 500 ", 1000},
        {wb::UnitSystem::Metric, {250.5, 251.5}, "250 252 ", 502},
        {wb::UnitSystem::Imperial, {20, 20}, "20.00 20.00 ", 40},
        {wb::UnitSystem::Metric, {}, "", 0},
    };
    for (const auto& r : rows) {
        TestHost host(r.units);
        ManualCommand cmd(host);
        cmd.helko().initWithOutForm();
        std::vector<host::Variant> list(r.numbers.begin(), r.numbers.end());
        cmd.access().LoadListToControll(host::Variant(list));
        EXPECT_EQ(cmd.helko().ctRailDists->Value().ToText(), r.written);
        EXPECT_DOUBLE_EQ(cmd.access().SumDist(), r.sum);
    }
    TestHost host;
    ManualCommand cmd(host);
    cmd.helko().initWithOutForm();
    // SumDist also reads text typed into the control directly, here without the trailing space.
    cmd.helko().ctRailDists->Value("500 500");
    EXPECT_DOUBLE_EQ(cmd.access().SumDist(), 1000);
}

} // namespace
} // namespace helko::test
