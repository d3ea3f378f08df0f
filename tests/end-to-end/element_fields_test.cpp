// The model server writes every element record exactly as the shared field tables name it.
#include "HelkoProcess.h"
#include "component/host/ElementFields.h"
#include "workbench/commands/Commands.h"
#include "workbench/interactive/InteractiveSide.h"

#include <gtest/gtest.h>

#include <set>

namespace helko::e2e {
namespace {

namespace cmd = wb::commands;
namespace rec = host::records;

// An element's args must fill its table's fields one for one, so an element that has one field too
// many or too few fails here with its op and id.
TEST(ElementFields, EveryRecordOfARailedStaircaseMatchesItsTable) {
    Workspace ws;
    cmd::CreateOptions o;
    o.document.file = ws.Path("fields.helko");
    o.points = {{0, 0, 0}, {0, 0, 3000}};
    o.dialog.assignments = {"chkGenRailing=1", "chkMiddleRail=1"};
    ASSERT_EQ(cmd::Create(o, *wb::MakeInteractiveSide()).outcome, cmd::Outcome::Done);
    const auto model = cmd::Dump({o.document.file, {}}, std::nullopt).model;

    std::set<std::string> seen;
    std::set<std::int32_t> kinds;
    for (const auto& e : model["elements"]) {
        const std::string op = e["op"];
        const auto* table = rec::FindOperation(op);
        ASSERT_NE(table, nullptr) << "no field table for " << op;
        EXPECT_EQ(e["args"].size(), table->fields.size()) << op << " of element " << e["id"];
        // FieldIndex yields an optional position; only ops whose table has a "kind" field add to
        // the kinds seen.
        if (const auto kind = rec::FieldIndex(op, "kind")) kinds.insert(e["args"][*kind].get<std::int32_t>());
        seen.insert(op);
        for (const auto& change : e["changes"]) {
            const auto* changeTable = rec::FindOperation(change.value("op", ""));
            // Changes with no known table, or with no args, are skipped rather than failed.
            if (changeTable && change.contains("args")) {
                // A change carries one arg fewer than its table has fields, so the check adds one
                // before comparing.
                EXPECT_EQ(change["args"].size() + 1, changeTable->fields.size()) << change.dump();
            }
        }
    }
    // The railed staircase must have produced at least one record of each listed op; otherwise the
    // table checks above prove nothing for it.
    for (const char* op : {"CreateMember", "CreateHelixMember", "CreatePlate", "CreateBolts", "CreateUserObject"})
        EXPECT_TRUE(seen.count(op)) << op << " was not exercised";
    // Railing and middle rail were switched on above, so the rail, post, plate and bolt kinds must
    // all appear alongside the tube and steps.
    for (const auto kind : {rec::kCentralTube, rec::kHandrail, rec::kStep, rec::kPost, rec::kLowerRail, rec::kMiddleRail,
                            rec::kConnectionPlate, rec::kRailingBolts})
        EXPECT_TRUE(kinds.count(kind)) << "kind " << kind << " missing";
}

} // namespace
} // namespace helko::e2e
