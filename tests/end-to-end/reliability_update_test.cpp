// helko update keeps what it regenerates: an unchanged staircase comes back exactly as its create made it.
#include "reliability_fixture.h"

namespace helko::e2e {
namespace {

using nlohmann::json;

struct UnchangedCase {
    const char* label;
    std::vector<std::string> create;  // after the document
    std::string mode;                 // the weld mode the staircase was made with
};

TEST_F(Reliability, UpdateOfAnUnchangedStaircaseRebuildsWhatCreateMade) {
    const std::vector<std::string> points{"--lower", "0,0,0", "--upper", "0,0,3000"};
    const std::vector<UnchangedCase> cases = {
        {"default, welded", points, "1"},
        {"without welds", {"--lower", "0,0,0", "--upper", "0,0,3000", "--welds", "off"}, "0"},
        {"railing with middle rail, welded",
         {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1", "--set", "chkMiddleRail=1"}, "1"},
        {"imperial railing", {"--units", "imperial", "--lower", "0,0,0", "--upper", "0,0,120", "--set", "chkGenRailing=1"}, "1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto doc = ws.Path("u" + std::to_string(++n) + ".helko");
        std::vector<std::string> create{"create", doc};
        create.insert(create.end(), c.create.begin(), c.create.end());
        const auto made = Run(create);
        ASSERT_EQ(made.code, 0) << made.err;
        const auto created = Dump(doc);
        const auto updated = Run({"update", doc, "--all", "--mode", c.mode});
        ASSERT_EQ(updated.code, 0) << updated.err;
        const auto after = Dump(doc);
        EXPECT_EQ(after["elements"].size(), created["elements"].size());
        EXPECT_EQ(WithoutIds(after)["macros"], WithoutIds(created)["macros"]);
        EXPECT_EQ(WithoutIds(after)["elements"], WithoutIds(created)["elements"]);
    }
}

} // namespace
} // namespace helko::e2e
