// helko check as a user runs it: the table, the JSON, the exit codes and the refusals.
#include "HelkoProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace helko::e2e {
namespace {

// Each test gets its own Workspace. Run points HELKO_CONFIG_DIR at that workspace's config folder,
// so settings never carry over between tests.
class HelkoCheck : public ::testing::Test {
protected:
    Workspace ws;
    Result Run(const std::vector<std::string>& args) {
        return RunHelko(args, {}, {"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()});
    }
    // Runs helko create from the origin to a point 3000 above it, adding the given --set pairs. A
    // failed create is recorded as a test failure, but the path is still returned.
    std::string Create(const std::string& name, std::vector<std::string> set) {
        const auto doc = ws.Path(name);
        std::vector<std::string> args{"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000"};
        args.insert(args.end(), set.begin(), set.end());
        const auto r = Run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return doc;
    }
};

TEST_F(HelkoCheck, TableJsonAndExitCodes) {
    const auto doc = Create("default.helko", {});

    // The default staircase's walking line (r 445) is too tight for comfort: exit 1, both rules in the table.
    const auto table = Run({"check", doc, "--code", "comfort"});
    // Exit 1 means the check ran and at least one rule failed.
    EXPECT_EQ(table.code, 1) << table.err;
    EXPECT_NE(table.out.find("staircase 1, comfort"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("step_rule"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("walkline_radius"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("FAIL"), std::string::npos) << table.out;

    const auto json = Run({"check", doc, "--code", "comfort", "--code", "ibc", "--json"});
    EXPECT_EQ(json.code, 1) << json.err;
    // ordered_json keeps keys in the order helko printed them, so the key lists below check the
    // output's order, not just its content.
    const auto j = nlohmann::ordered_json::parse(json.out);
    // The top level holds one key only, "staircases".
    ASSERT_EQ(j.size(), 1u);
    ASSERT_EQ(j["staircases"].size(), 2u) << "one entry per staircase and code";
    const auto& comfort = j["staircases"][0];
    std::vector<std::string> keys;
    for (const auto& [k, v] : comfort.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "code", "pass", "rules"}));
    EXPECT_EQ(comfort["id"], 1);
    EXPECT_EQ(comfort["code"], "comfort");
    EXPECT_EQ(comfort["pass"], false);
    // Index 1 of the comfort rules is expected to be walkline_radius, as the next checks confirm.
    const auto& rule = comfort["rules"][1];
    keys.clear();
    for (const auto& [k, v] : rule.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"rule", "clause", "value", "min", "max", "unit", "pass", "note"}));
    EXPECT_EQ(rule["rule"], "walkline_radius");
    EXPECT_DOUBLE_EQ(rule["value"].get<double>(), 445);  // middle of the sleeve (90) and the treads' edge (800)
    EXPECT_DOUBLE_EQ(rule["min"].get<double>(), 450);
    // A rule with no upper limit prints max as null.
    EXPECT_TRUE(rule["max"].is_null());
    EXPECT_EQ(rule["unit"], "mm");
    EXPECT_EQ(rule["pass"], false);
    // No railing: the IBC's railing rules say so and fail.
    const auto& ibc = j["staircases"][1];
    EXPECT_EQ(ibc["code"], "ibc");
    // The railing rule is found by name, so its position among the IBC rules does not matter.
    const auto railing = std::find_if(ibc["rules"].begin(), ibc["rules"].end(),
                                      [](const auto& r) { return r["rule"] == "railing_height"; });
    ASSERT_NE(railing, ibc["rules"].end());
    EXPECT_EQ((*railing)["note"], "no railing");
    EXPECT_EQ((*railing)["pass"], false);

    // A limit the published text could not confirm says so wherever it is judged; a confirmed one does not.
    const auto british = Run({"check", doc, "--code", "bs5395-2-a"});
    EXPECT_NE(british.out.find("unconfirmed"), std::string::npos) << british.out;
    // This looks at the comfort-and-ibc JSON run above, not the British run.
    EXPECT_EQ(json.out.find("unconfirmed"), std::string::npos) << "comfort and ibc mark no limit unconfirmed";
}

TEST_F(HelkoCheck, AStaircaseBuiltForTheCodePasses) {
    // A staircase set up to meet the IBC: 20 steps with railing, a middle rail on, and a
    // lower-rail distance of 20 followed by nine rail distances.
    const auto doc = Create("ibc.helko", {"--set", "cboStepName=CP 1000 / 25.7", "--set", "txtStepNumber=20",
                                          "--set", "txtStepsAngleDiff=25.7", "--set", "chkGenRailing=1",
                                          "--set", "cboPostsProfile=CHS 48.3x3.2", "--set", "cboHandrailProfile=CHS 42.4x3.2",
                                          "--set", "cboLowerRailProfile=CHS 33.7x3.2", "--set",
                                          "cboMiddleRailProfile=CHS 33.7x3.2", "--set", "chkMiddleRail=1", "--set",
                                          "txtRailLowDist=20", "--set", "txtRailDists=130 130 130 130 130 130 130 130 140"});
    // --object 1 limits the check to staircase 1, under the IBC alone.
    const auto r = Run({"check", doc, "--object", "1", "--code", "ibc"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("staircase 1, ibc"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
}

// Each refusal must exit 2 with exactly one line on stderr that names the cause.
TEST_F(HelkoCheck, ChecksThatCannotRunExitTwoWithOneLine) {
    const auto empty = ws.Path("empty.helko");
    // "new" makes a document with no staircase, which gives the "no staircase" case.
    ASSERT_EQ(Run({"new", empty}).code, 0);
    const auto stair = Create("stair.helko", {});
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases{
        {"unknown code", {"check", stair, "--code", "nosuch"}, "unknown code 'nosuch'"},
        {"no staircase", {"check", empty}, "no staircase"},
        {"suggest without a code", {"check", stair, "--object", "1", "--suggest"}, "one code"},
    };
    for (const auto& c : cases) {
        const auto r = Run(c.args);
        EXPECT_EQ(r.code, 2) << c.label;
        // Counting newlines checks that stderr holds exactly one line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.label << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.label << ": " << r.err;
    }
    // A document that does not exist is rejected at the argument stage.
    EXPECT_EQ(Run({"check", ws.Path("missing.helko")}).code, 2) << "argument errors exit as for the other commands";
}

} // namespace
} // namespace helko::e2e
