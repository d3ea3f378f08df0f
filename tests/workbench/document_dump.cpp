// The JSON dump: its exact shape for a generated staircase.
#include "modelserver_fixture.h"
#include "workbench/document/Dump.h"

#include <gtest/gtest.h>

namespace {

// Builds a document holding a generated staircase (whose macro lists a tube, a plate and two
// steps) and one plate outside it, then checks the whole dump, the dump of that one macro and the
// dump of a macro with no record.
TEST(DocumentDump, ShapeOfAGeneratedStaircase) {
    auto session = wbtest::MemorySession();
    auto& doc = *session->document;
    const auto g = wbtest::Generate(session, 0, 2);
    auto ms = wb::MakeModelServer(session);
    // Created after the generation, so it is the last row of the elements (els[6]) and the only
    // one whose macro is null.
    const auto stray = ms->CreatePlate(10, 10, 1, 0, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, "", 0);  // in no staircase
    const auto dump = wb::Dump(doc);

    EXPECT_EQ(dump["units"], "metric");
    ASSERT_EQ(dump["macros"].size(), 1u);
    const auto& m = dump["macros"][0];
    EXPECT_EQ(m["id"], g.macro);
    EXPECT_EQ(m["type"], "HELKO");
    EXPECT_EQ(m["key"], "StrHelko#StrHelko");
    EXPECT_EQ(m["position"], nlohmann::json::parse("[100.0, 200.0, 0.0]"));
    // The macro lists only its four created parts, in this order; the holes row and the weld row
    // are not listed here, yet the one-macro dump below still returns six elements.
    EXPECT_EQ(m["elements"], (nlohmann::json{g.tube, g.plate, g.steps[0], g.steps[1]}));
    EXPECT_EQ(m["params"], nlohmann::json::parse(R"({"1": "2", "2": "HelkoSteps", "37": "-1"})"));
    EXPECT_EQ(m["record"], nlohmann::json::parse(
                               R"({"version": 3, "p1": [20.0, 30.0, 40.0], "p2": [50.0, 60.0, 70.0], "weldMode": 1})"));

    const auto& els = dump["elements"];
    // Six rows from the staircase plus the stray plate.
    ASSERT_EQ(els.size(), 7u);
    std::vector<std::string> ops;
    for (const auto& e : els) ops.push_back(e["op"]);
    EXPECT_EQ(ops, (std::vector<std::string>{"CreateMember", "CreatePlate", "AddHoles", "CreateWeld",
                                             "CreateUserObject", "CreateUserObject", "CreatePlate"}));
    // A full row: id, owning macro, creating op, its arguments, and the later changes made to that
    // element.
    EXPECT_EQ(els[0], nlohmann::json::parse(R"({"id": )" + std::to_string(g.tube) + R"(, "macro": )" +
                                            std::to_string(g.macro) + R"(, "op": "CreateMember",
        "args": ["CHS 88.9x4.0", [100.0, 200.0, 10.0], [0.0, 1.0, 0.0], [0.0, 0.0, 1.0], 3000.0, 0, "S235JR", 1],
        "changes": [{"op": "SetFamily", "args": ["Staircase"]}]})"));
    // Holes: a row of their own naming the plate, and a change of the plate without the plate's id.
    EXPECT_EQ(els[2]["args"][0], g.plate);
    // The holes row carries the plate's id first and then the same ten values that the plate's own
    // AddHoles change holds (checked below), which makes eleven.
    EXPECT_EQ(els[2]["args"].size(), 11u);
    EXPECT_EQ(els[1]["changes"][0]["op"], "AddHoles");
    EXPECT_EQ(els[1]["changes"][0]["args"], nlohmann::json::parse(
                                                R"([18.0, 280.0, 280.0, 2, 2, [-140.0, 140.0, 0.0], [0.0, 0.0, 1.0], )" +
                                                std::to_string(g.macro) + ", 0.0, 0.0]"));
    // The weld names its two parts first, the tube and then the plate, and later in its arguments
    // the macro it belongs to.
    EXPECT_EQ(els[3]["args"], (nlohmann::json{g.tube, g.plate, 1, 5.0, g.macro, 0, 10}));
    EXPECT_EQ(els[4]["args"][0], "HelkoSteps");
    EXPECT_EQ(els[6]["id"], stray);
    EXPECT_TRUE(els[6]["macro"].is_null());
    // Profiles are keyed by name; the box spans half the tube's diameter on each side, 88.9 / 2 =
    // 44.45.
    EXPECT_EQ(dump["profiles"], nlohmann::json::parse(
                                    R"({"CHS 88.9x4.0": {"kind": 36, "box": [[0.0, -44.45, -44.45], [0.0, 44.45, 44.45]]}})"));

    // One staircase only: its macro object and its elements, not the stray plate.
    const auto one = wb::Dump(doc, g.macro);
    EXPECT_EQ(one["macros"].size(), 1u);
    // The seven rows of the full dump, less the stray plate.
    EXPECT_EQ(one["elements"].size(), 6u);
    // A member's id names no macro, so a dump restricted to it is refused.
    EXPECT_THROW(wb::Dump(doc, g.tube), wb::DocumentError);
    // A staircase without its connection record dumps the record as null.
    const auto bare = ms->CreateMacroObject("HELKO", "StrHelko#StrHelko", {0, 0, 0});
    EXPECT_TRUE(wb::Dump(doc, bare)["macros"][0]["record"].is_null());
}

} // namespace
