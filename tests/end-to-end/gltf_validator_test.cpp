// helko export --format glb end to end, checked by the glTF validator under node: a file any viewer accepts, with
// one drawn mesh per element of the document.
#include "HelkoProcess.h"
#include "NodeReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace helko::e2e {
namespace {

using nlohmann::json;

// The validator's summary of a file: see tests/gltf/validate_gltf.js.
json Validate(const std::string& path) { return ReadWithNode("gltf", "validate_gltf.js", "gltf-validator", path); }

struct Staircase {
    const char* name;
    std::vector<std::string> newArgs;     // the document's units
    std::vector<std::string> createArgs;  // points and dialog values
};

class GltfValidator : public ::testing::TestWithParam<Staircase> {};

TEST_P(GltfValidator, ExportedStaircaseIsValidWithOneDrawnMeshPerElement) {
    const Staircase& s = GetParam();
    const Workspace ws;
    const std::vector<std::string> env{"HELKO_CONFIG_DIR=" + (ws.dir / "config").string()};
    const std::string doc = ws.Path("stair.helko"), glb = ws.Path("stair.glb");
    std::vector<std::string> create{"new", doc};
    create.insert(create.end(), s.newArgs.begin(), s.newArgs.end());
    ASSERT_EQ(RunHelko(create, {}, env).code, 0);
    create = {"create", doc};
    create.insert(create.end(), s.createArgs.begin(), s.createArgs.end());
    const auto made = RunHelko(create, {}, env);
    ASSERT_EQ(made.code, 0) << made.err;
    const auto exported = RunHelko({"export", doc, "--format", "glb", "--out", glb}, {}, env);
    ASSERT_EQ(exported.code, 0) << exported.err;
    const auto dump = RunHelko({"dump", doc}, {}, env);
    ASSERT_EQ(dump.code, 0) << dump.err;
    const json listed = json::parse(dump.out);
    std::size_t elements = 0;  // the dump also lists what changes an element (fits, holes)
    for (const json& e : listed["elements"]) elements += e["op"].get<std::string>().starts_with("Create");

    const json report = Validate(glb);
    EXPECT_EQ(report["errors"], 0) << report["messages"].dump(1);
    EXPECT_EQ(report["warnings"], 0) << report["messages"].dump(1);
    EXPECT_EQ(report["info"]["drawCallCount"].get<std::size_t>(), elements);
    EXPECT_GT(report["info"]["totalTriangleCount"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Staircases, GltfValidator,
    testing::Values(Staircase{"railed",
                              {},
                              {"--lower", "0,0,0", "--upper", "0,0,3000", "--set", "chkGenRailing=1", "--set",
                               "chkMiddleRail=1", "--set", "cboConstTubeProf=CHS 168.3x8.0", "--set",
                               "cboMiddleRailProfile=CHS 33.7x3.2", "--set", "cboLowerRailProfile=CHS 33.7x3.2"}},
                    Staircase{"imperial_lefthand",
                              {"--units", "imperial"},
                              {"--lower", "0,0,0", "--upper", "0,0,118", "--set", "chkGenRailing=1", "--set",
                               "optDirLeft=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace helko::e2e
