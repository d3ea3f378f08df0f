// A new user's first staircase: without last-used values of their own, the dialog starts from the values shipped for
// the document's unit system, and the staircase is one a detailer would draw.
#include "HelkoProcess.h"

#include "workbench/records/ElementKinds.h"
#include "workbench/records/ModelRecords.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace studio_test {
namespace {

using helko::e2e::RunHelko;

// The sections of each kind of member in a document's first staircase, read back from helko dump.
std::map<std::string, std::set<std::string>> SectionsByKind(const std::string& dumpText) {
    std::ostringstream messages;
    const auto records = wb::geometry::ReadModelRecords(nlohmann::json::parse(dumpText), messages);
    std::map<std::string, std::set<std::string>> out;
    for (const auto& e : records.elements) {
        const std::string kind = wb::geometry::KindName(e);
        if (kind == "tube" || kind == "post" || kind == "handrail" || kind == "middlerail" || kind == "lowerrail")
            out[kind].insert(wb::geometry::SizeText(e));
    }
    return out;
}

struct FirstRun {
    const char* units;
    const char* upper;
    std::map<std::string, std::set<std::string>> sections;
};

TEST(ShippedValues, ANewInstallationsFirstStaircaseHasTheShippedSectionsAndPassesTheComfortRules) {
    const std::vector<FirstRun> runs{
        {"metric", "0,0,3000",
         {{"tube", {"CHS 168.3x8.0"}}, {"post", {"CHS 48.3x3.2"}}, {"handrail", {"CHS 42.4x3.2"}},
          {"middlerail", {"CHS 33.7x3.2"}}, {"lowerrail", {"CHS 33.7x3.2"}}}},
        {"imperial", "0,0,120",
         {{"tube", {"PIPE 6 STD"}}, {"post", {"PIPE 1-1/2 STD"}}, {"handrail", {"PIPE 1-1/4 STD"}},
          {"middlerail", {"PIPE 1 STD"}}, {"lowerrail", {"PIPE 1 STD"}}}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.units);
        helko::e2e::Workspace ws;
        // A new installation: an empty settings folder, and the shipped values not turned off as for other tests.
        const std::vector<std::string> env{"HELKO_CONFIG_DIR=" + (ws.dir / "config").string(),
                                           "HELKO_NO_SHIPPED_DEFAULTS=0"};
        const auto doc = ws.Path("first.helko");
        ASSERT_EQ(RunHelko({"new", doc, "--units", run.units}, {}, env).code, 0);
        const auto created = RunHelko({"create", doc, "--lower", "0,0,0", "--upper", run.upper}, {}, env);
        ASSERT_EQ(created.code, 0) << created.err;
        const auto dump = RunHelko({"dump", doc}, {}, env);
        ASSERT_EQ(dump.code, 0) << dump.err;
        EXPECT_EQ(SectionsByKind(dump.out), run.sections);

        // The comfort rules of a typical spiral staircase: every one passes.
        const auto check = RunHelko({"check", doc, "--code", "comfort"}, {}, env);
        EXPECT_EQ(check.code, 0) << check.out << check.err;
        EXPECT_EQ(check.out.find("fail"), std::string::npos) << check.out;

        // The user's own choice replaces the shipped values from then on.
        const std::string tube = run.units == std::string("metric") ? "CHS 139.7x6.3" : "PIPE 5 STD";
        ASSERT_EQ(RunHelko({"create", doc, "--lower", "5000,0,0", "--upper", std::string("5000,0,") +
                            (run.units == std::string("metric") ? "3000" : "120"), "--set", "cboConstTubeProf=" + tube},
                           {}, env).code, 0);
        const auto second = ws.Path("second.helko");
        ASSERT_EQ(RunHelko({"new", second, "--units", run.units}, {}, env).code, 0);
        ASSERT_EQ(RunHelko({"create", second, "--lower", "0,0,0", "--upper", run.upper}, {}, env).code, 0);
        EXPECT_EQ(SectionsByKind(RunHelko({"dump", second}, {}, env).out)["tube"], std::set<std::string>{tube});
    }

    // Asked for an empty store, the dialog takes its first choices, as on a first run without any values.
    helko::e2e::Workspace ws;
    const std::vector<std::string> env{"HELKO_CONFIG_DIR=" + (ws.dir / "config").string(),
                                       "HELKO_NO_SHIPPED_DEFAULTS=1"};
    const auto doc = ws.Path("empty.helko");
    ASSERT_EQ(RunHelko({"create", doc, "--lower", "0,0,0", "--upper", "0,0,3000"}, {}, env).code, 0);
    const auto sections = SectionsByKind(RunHelko({"dump", doc}, {}, env).out);
    ASSERT_TRUE(sections.count("tube"));
    EXPECT_NE(sections.at("tube"), std::set<std::string>{"CHS 168.3x8.0"});
    EXPECT_FALSE(sections.count("post"));  // no railing
}

} // namespace
} // namespace studio_test
