// Staircases made by helko, checked against the codes; every expected value is worked out by hand below.
#include "MadeStaircases.h"
#include "Staircases.h"

#include "workbench/checks/Check.h"
#include "workbench/checks/DesignValues.h"
#include "workbench/checks/RuleSet.h"
#include "workbench/checks/StairMeasures.h"
#include "workbench/document/Document.h"
#include "workbench/records/DocumentRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

namespace {

using namespace wb::checks;
using checks_fixture::TreadDepth;

constexpr double kPi = std::numbers::pi;
double Deg(double d) { return d * kPi / 180; }

struct Expected {
    std::string rule;
    double value;   // document units; NAN: no railing to measure
    bool pass;
};

struct Row {
    const char* label;
    std::string (*document)();
    std::string code;
    bool pass;
    std::vector<Expected> rules;  // every rule the code has, in its order
    double tolerance = 0.1;
};

// Default staircase (metric, 3000 mm): treads CP 800 / 22.5 (radius 800, sleeve radius 90) round a CHS 21.3 tube,
// so the clear width runs from the sleeve (r 90) to the treads' edge (r 800): 710. 15 risers of 200, 22.5° apart.
// The tread 16 steps up (360°) would lie over tread 1: headroom 16 × 200 - the tread's deepest part.
double DefaultHeadroom() { return 16 * 200 - TreadDepth("Checker plate treads (mm)", "CP 800 / 22.5"); }
// Walking line in the middle: r = (90 + 800) / 2 = 445, going on the arc 445 × π/8 = 174.76, 2R + G = 574.76.
const double kDefaultGoing = 445 * Deg(22.5);

// IBC staircase: CP 1000 / 25.7 (radius 1000, sleeve 90), 20 risers of 150, 25.7° apart. Posts CHS 48.3 stand at
// 1000 + 24.15 + 10 (connection plate): inner face 1010, clear width 920. Walking line 12 in (304.8) from the sleeve:
// r 394.8, chord 2 × 394.8 × sin(12.85°) = 175.59. 14 treads make 359.8°: headroom 14 × 150 - the tread's deepest
// part. The few-steps staircase: GR 750 / 30 (radius 750, sleeve 80, nosing 25), 30° apart: posts at
// 750 + 24.15 + 10, inner face 760, clear width 680; walking line r 384.8, chord 2 × 384.8 × sin 15° = 199.19;
// 12 treads make a turn: 12 × 150 - its deepest part, short of 78 in.
double IbcHeadroom(int treadsPerTurn, const std::string& database, const std::string& tread) {
    return treadsPerTurn * 150 - TreadDepth(database, tread);
}
// The handrail's top is 1200 above the treads' front edges; the nosing reaches asin(nosing / r) back on the walking
// line, where the handrail is lower by 150 per step angle: 1200 - 150 × asin(30 / 394.8) / 0.448550 = 1174.56.
double IbcRailingHeight(double nosing, double walkline, double stepDeg) {
    return 1200 - 150 * std::asin(nosing / walkline) / Deg(stepDeg);
}
// Guard: at the post circle (r 1034.15) a tread is g = 0.448550 × 1034.15 = 463.87 long and 150 high, slope
// m = 0.32337, k = sqrt(1 + m²) = 1.05100. The largest sphere in the corner of tread and riser under the lower rail
// (its bottom 20 above the front edges) has radius (m g + 20) / (m + 1 + k) = 170 / 2.37437 = 71.60: 143.2 < 6 in.
// Middle rails 130 apart: (130 - 33.7 k) / k = 90.0 < 4 in. The triangle comes nearer its limit and is reported.
// With 30° treads at r 784.15: g = 410.58, m = 0.36534, k = 1.06466: 2 × 170 / 2.43000 = 139.9, rails 88.4.
double TriangleSphere(double rise, double going, double lift) {
    const double m = rise / going, k = std::sqrt(1 + m * m);
    return 2 * (rise + lift) / (m + 1 + k);
}

// Railed default staircase: posts at 800 + 24.15 + 10 = 834.15, a tread there g = π/8 × 834.15 = 327.57 long,
// m = 200 / 327.57 = 0.61055, k = 1.17165. Handrail top 1200 (bottom 1200 - 42.4 k), lower rail bottom 200
// (top 200 + 33.7 k). Without a middle rail: (1000 - 76.1 k) / k = 777.4; with the middle rail's centre at 700:
// below it (500 - 50.55 k) / k = 376.2. Between the treads and the lower rail: 2 × 400 / (m + 1 + k) = 287.5.
const double kRailedK = std::sqrt(1 + std::pow(200 / (Deg(22.5) * 834.15), 2));

// Imperial staircase (118 in): CP 30in / 25.7 (radius 30, sleeve 3.5), 15 risers of 7.8667, 25.7° apart; posts
// PIPE 1/2 STD (0.84) at 30 + 0.42 + 0.5 (plate): inner face 30.5, clear width 27.0. Walking line 12 in from the
// sleeve: r 15.5 (<= 24.5), chord 2 × 15.5 × sin(12.85°) = 6.894. 14 treads make 359.8°: headroom 14 × 7.8667 - the
// tread's flange. Railing 36 above the front edges, 7.8667 × asin(1.25 / 15.5) / 0.448550 = 1.416 lower at the nosing.
double ImperialHeadroom() { return 14 * 118.0 / 15 - TreadDepth("Checker plate treads (in)", "CP 30in / 25.7"); }

std::vector<Row> Rows() {
    const double nan = NAN;
    return {
        {"default under comfort", checks_fixture::DefaultStaircase, "comfort", false,
         {{"step_rule", 400 + kDefaultGoing, false}, {"walkline_radius", 445, false}}},
        {"default under din18065, residential", checks_fixture::DefaultStaircase, "din18065-residential", false,
         {{"rise", 200, true},
          {"going_walkline", kDefaultGoing, false},
          {"going_inner", 90 * Deg(22.5), false},  // 35.34 at the sleeve
          {"step_rule", 400 + kDefaultGoing, false},
          {"clear_width", 710, false},
          {"headroom", DefaultHeadroom(), true},
          {"railing_height", nan, false},
          {"guard_opening", nan, false}}},
        {"default under din18065, other buildings (rise above 190)", checks_fixture::DefaultStaircase,
         "din18065-other", false,
         {{"rise", 200, false},
          {"going_walkline", kDefaultGoing, false},
          {"going_inner", 90 * Deg(22.5), false},
          {"step_rule", 400 + kDefaultGoing, false},
          {"clear_width", 710, false},
          {"headroom", DefaultHeadroom(), true},
          {"railing_height", nan, false},
          {"guard_opening", nan, false}}},
        {"default under bs5395-2-a: only the railing is missing", checks_fixture::DefaultStaircase, "bs5395-2-a", false,
         {{"rise", 200, true},
          {"going_walkline", kDefaultGoing, true},
          {"going_inner", 360 * Deg(22.5), true},  // 270 from the sleeve: 141.37
          {"going_outer", 800 * Deg(22.5), true},  // at the treads' edge: 314.16
          {"step_rule", 400 + kDefaultGoing, true},
          {"clear_width", 710, true},
          {"headroom", DefaultHeadroom(), true},
          {"railing_height", nan, false},
          {"guard_opening", nan, false}}},
        {"built to pass ibc", checks_fixture::IbcStaircase, "ibc", true,
         {{"rise", 150, true},
          {"going_walkline", 2 * 394.8 * std::sin(Deg(12.85)), true},
          {"clear_width", 920, true},
          {"headroom", IbcHeadroom(14, "Checker plate treads (mm)", "CP 1000 / 25.7"), true},
          {"railing_height", IbcRailingHeight(30, 394.8, 25.7), true},
          {"guard_opening", TriangleSphere(150, Deg(25.7) * 1034.15, 20), true}},
         0.2},
        {"ibc with twelve treads a turn fails on headroom only", checks_fixture::IbcFewStepsPerTurn, "ibc", false,
         {{"rise", 150, true},
          {"going_walkline", 2 * 384.8 * std::sin(Deg(15)), true},
          {"clear_width", 680, true},
          {"headroom", IbcHeadroom(12, "Grating treads (mm)", "GR 750 / 30"), false},
          {"railing_height", IbcRailingHeight(25, 384.8, 30), true},
          {"guard_opening", TriangleSphere(150, Deg(30) * 784.15, 20), true}},
         0.2},
        {"imperial under irc", checks_fixture::ImperialStaircase, "irc", false,
         {{"rise", 118.0 / 15, true},
          {"going_walkline", 2 * 15.5 * std::sin(Deg(12.85)), true},
          {"clear_width", 27.0, true},
          {"walkline_radius", 15.5, true},
          {"headroom", ImperialHeadroom(), true},
          {"identical_treads", 0, true},
          {"railing_height", 36 - 118.0 / 15 * std::asin(1.25 / 15.5) / Deg(25.7), true},
          {"guard_opening", nan, false}},
         0.01},
        {"guard without middle rail", [] { return checks_fixture::RailedStaircase(false); }, "din18065-residential",
         false,
         {{"rise", 200, true},
          {"going_walkline", nan, false},
          {"going_inner", nan, false},
          {"step_rule", nan, false},
          {"clear_width", 720, false},  // sleeve (90) to the posts' inner face (810)
          {"headroom", nan, true},
          {"railing_height", nan, true},
          {"guard_opening", 1000 / kRailedK - 76.1, false}}},
        {"guard with a middle rail", [] { return checks_fixture::RailedStaircase(true); }, "din18065-residential",
         false,
         {{"rise", 200, true},
          {"going_walkline", nan, false},
          {"going_inner", nan, false},
          {"step_rule", nan, false},
          {"clear_width", 720, false},
          {"headroom", nan, true},
          {"railing_height", nan, true},
          {"guard_opening", 500 / kRailedK - 50.55, false}}},
    };
}

TEST(StaircaseChecks, KnownStaircasesUnderTheCodes) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.label);
        const CheckResult r = RunCheck({.document = row.document(), .codes = {row.code}});
        ASSERT_NE(r.status, CheckStatus::CannotRun) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_EQ(r.staircases.size(), 1u);
        const StaircaseResult& s = r.staircases[0];
        EXPECT_EQ(s.code, row.code);
        EXPECT_EQ(s.pass, row.pass);
        EXPECT_EQ(r.status, row.pass ? CheckStatus::Pass : CheckStatus::Fail);
        ASSERT_EQ(s.rules.size(), row.rules.size());
        for (std::size_t i = 0; i < row.rules.size(); ++i) {
            const Expected& e = row.rules[i];
            const RuleResult& got = s.rules[i];
            EXPECT_EQ(got.rule, e.rule);
            EXPECT_EQ(got.pass, e.pass) << e.rule << ": " << got.value << ", " << got.Note();
            if (!std::isnan(e.value)) {
                EXPECT_NEAR(got.value, e.value, row.tolerance) << e.rule << ": " << got.Note();
            }
            EXPECT_FALSE(got.clause.empty()) << e.rule;
        }
    }
}

TEST(StaircaseChecks, AStaircaseWithoutRailingSaysSoAndFailsOnlyWhereTheCodeRequiresOne) {
    const std::string doc = checks_fixture::DefaultStaircase();
    const std::string dir = checks_fixture::ScratchFolder();
    std::ofstream(std::filesystem::path(dir) / "loft.json") << R"({"title": "loft ladder", "unit": "mm", "going": "arc",
        "walkline": {"from": "middle", "clause": "1"},
        "rules": [{"rule": "railing_height", "clause": "2", "min": 900, "required": false},
                  {"rule": "guard_opening", "clause": "3", "sphere": 100}]})";
    const CheckResult r = RunCheck({.document = doc, .codes = {"loft"}, .codesDir = dir});
    ASSERT_EQ(r.staircases.size(), 1u);
    const auto& rules = r.staircases[0].rules;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].where, "no railing");
    EXPECT_TRUE(rules[0].pass) << "not required";
    EXPECT_EQ(rules[1].where, "no railing");
    EXPECT_FALSE(rules[1].pass) << "required unless the file says otherwise";
    EXPECT_EQ(r.status, CheckStatus::Fail);
}

TEST(StaircaseChecks, SuggestionsSatisfyTheCodeBestComfortFirst) {
    // The railed staircase's walking line (r 450, middle of 90 .. 810) meets the comfort radius; its 200 mm rise
    // and 22.5° do not meet the step rule (576.7), so every suggestion changes them.
    const std::string doc = checks_fixture::RailedStaircase(false);
    const CheckResult r = RunCheck({.document = doc, .object = 1, .codes = {"comfort"}, .suggest = true});
    ASSERT_NE(r.status, CheckStatus::CannotRun);
    ASSERT_FALSE(r.suggestions.empty());
    double lastDistance = 0;
    for (const auto& s : r.suggestions) {
        SCOPED_TRACE(s.tread + " x " + std::to_string(s.steps) + " at " + std::to_string(s.stepAngle));
        // Only the shipped treads of this diameter (1600) in millimetres; the level difference stays 3000.
        EXPECT_EQ(s.tread, "CP 800 / 22.5");
        EXPECT_NEAR(s.rise * s.steps, 3000, 1e-6);
        EXPECT_GE(s.stepRule, 600 - 1e-6);
        EXPECT_LE(s.stepRule, 650 + 1e-6);
        const double distance = std::abs(s.stepRule - 630);
        EXPECT_GE(distance, lastDistance - 1e-9);
        lastDistance = distance;
    }
}

TEST(StaircaseChecks, DesignValuesFollowTheCodesWalkingLine) {
    const auto document = wb::Document::Open(checks_fixture::DefaultStaircase());
    std::ostringstream skipped;
    const auto records = wb::geometry::ReadModelRecords(*document, std::nullopt, skipped);
    ASSERT_EQ(records.macros.size(), 1u);
    const auto catalogs = wb::Catalogs::Load(wb::Catalogs::DefaultDataDir());
    const StairMeasures m = MeasureStair(records, records.macros[0].id, *catalogs);
    const auto ibc = SelectRuleSets(DefaultCodesDir(), {"ibc"}).front();
    const auto ibcValues = DesignValues(m, ibc);
    EXPECT_NEAR(ibcValues.walkingLineOffset, 304.8, 1e-9);                         // 12 in from the sleeve
    EXPECT_NEAR(ibcValues.treadLength, 2 * 394.8 * std::sin(Deg(11.25)), 1e-6);  // chord: 154.04
    ASSERT_TRUE(ibcValues.requiredHeadroom);
    EXPECT_NEAR(*ibcValues.requiredHeadroom, 78 * 25.4, 1e-9);
    const auto comfort = SelectRuleSets(DefaultCodesDir(), {"comfort"}).front();
    const auto comfortValues = DesignValues(m, comfort);
    EXPECT_NEAR(comfortValues.walkingLineOffset, 355, 1e-9);  // middle of 90 .. 800
    EXPECT_NEAR(comfortValues.treadLength, kDefaultGoing, 1e-6);
    EXPECT_FALSE(comfortValues.requiredHeadroom);
}

} // namespace
