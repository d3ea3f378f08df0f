// The connection record and the stored values: written by a generation, read back by Modify and Update.
#include "model_harness.h"

#include "component/model/ClConstrTube.h"
#include "component/ui/Forms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace helko::test {
namespace {

// Each element of the macro becomes a triple [op, args, changes], in dump order.
std::vector<nlohmann::json> ArgsOfAll(const nlohmann::json& dump, std::int32_t macro) {
    std::vector<nlohmann::json> out;
    for (const auto& e : dump["elements"])
        if (e["macro"] == macro) out.push_back({e["op"], e["args"], e["changes"]});
    return out;
}

// Elements are paired by position and must have the same op. Arguments that are numbers, or arrays
// of three numbers, are compared within 1e-6; all other arguments must be equal. The changes in
// slot 2 are not compared.
void ExpectSameGeometry(const std::vector<nlohmann::json>& a, const std::vector<nlohmann::json>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i][0], b[i][0]) << i;
        const auto& x = a[i][1];
        const auto& y = b[i][1];
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t k = 0; k < x.size(); ++k) {
            // An argument is treated as a point when it is an array of three whose first entry is
            // a number.
            if (x[k].is_array() && x[k].size() == 3 && x[k][0].is_number()) {
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(x[k][c].get<double>(), y[k][c].get<double>(), 1e-6) << a[i][0] << " arg " << k;
            } else if (x[k].is_number()) {
                EXPECT_NEAR(x[k].get<double>(), y[k].get<double>(), 1e-6) << a[i][0] << " arg " << k;
            } else {
                EXPECT_EQ(x[k], y[k]) << a[i][0] << " arg " << k;
            }
        }
    }
}

TEST(ConnectionRecord, RoundTripThroughTheTube) {
    TestHost host;
    StairSpec spec;
    // Applied after the distribution is derived, so the offsets reach the record as given.
    spec.tweak = [](ClHelko& h) {
        h.ctOffsetX->Value(150.0);
        h.ctLowerPointOffset->Value(20.0);
    };
    std::int32_t id = 0;
    {
        ManualCommand cmd(host);
        id = cmd.Generate(spec);
    }
    const auto record = host.Dump()["macros"][0]["record"];
    EXPECT_EQ(record["version"], 3);
    // Local coordinates: the origin is the stair axis at the lower level, x is up.
    EXPECT_TRUE(std::fabs(record["p1"][0].get<double>() + 20) < 1e-9) << record.dump();
    EXPECT_TRUE(std::fabs(record["p2"][0].get<double>() - 2980) < 1e-9) << record.dump();

    // A fresh command reads the record back after the generating command has been closed.
    ManualCommand cmd(host);
    auto& h = cmd.helko();
    h.lObjId = id;
    host::OptPoint p1, p2;
    auto ids = State().objUtils->NewIdList();
    // The tube is taken as item 1 of the object's loaded id list; LocalCSFromTube rebuilds the
    // local system from it before the stored points are read, and the points must come back equal
    // to spec.p1 and spec.p2 despite the offsets.
    ids->Load(id, 11);
    State().objTube->lId = ids->Item(1);
    AccessPeer::LocalCSFromTube(cmd.access());
    EXPECT_EQ(h.GetVerOfConnection(id), 3);
    h.GetDataFromConnection(id, p1, p2);
    ASSERT_TRUE(p1 && p2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR((*p1)[k], spec.p1[k], 1e-6);
        EXPECT_NEAR((*p2)[k], spec.p2[k], 1e-6);
    }
    // An id that carries no record answers version 0.
    std::int32_t unknown = 987654;
    EXPECT_EQ(h.GetVerOfConnection(unknown), 0);
}

// A staircase drawn under turned user axes keeps its place and shape when Update rebuilds it from the model.
TEST(ConnectionRecord, UpdateRegeneratesInPlaceUnderRotatedAxes) {
    struct Row {
        const char* label;
        host::Vector x, y;
        bool plate;
    };
    // A turn of 0.6 rad for the turned rows; verticalX lays the user x along world z.
    const double c = std::cos(0.6), s = std::sin(0.6);
    const Row rows[] = {{"world", {1, 0, 0}, {0, 1, 0}, true},
                        {"turned", {c, s, 0}, {-s, c, 0}, true},
                        {"turnedNoPlate", {c, s, 0}, {-s, c, 0}, false},
                        {"verticalX", {0, 0, 1}, {c, s, 0}, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        TestHost host;
        StairSpec spec;
        spec.ucsX = r.x;
        spec.ucsY = r.y;
        spec.basePlate = r.plate;
        spec.left = true;
        spec.tweak = [](ClHelko& h) {
            h.ctOffsetX->Value(120.0);
            h.ctOffsetY->Value(-80.0);
        };
        std::int32_t id = 0;
        {
            ManualCommand cmd(host);
            id = cmd.Generate(spec);
        }
        // The element rows before the Update; the Update must rebuild the same geometry from what
        // was stored, even though the user axes have changed since.
        const auto before = ArgsOfAll(host.Dump(), id);
        host.document->SetUcsAxes({1, 0, 0}, {0, 1, 0});  // the axes of the drawing moved on since
        RunUpdate(host, id, 1);  // with welds, as the Create had them
        ExpectSameGeometry(before, ArgsOfAll(host.Dump(), id));
    }
}

TEST(ConnectionRecord, UpdateKeepsStoredSwitches) {
    TestHost host;
    StairSpec spec;
    spec.basePlate = false;
    spec.lastStep = false;
    spec.left = true;
    std::int32_t id = 0;
    std::size_t steps = 0;
    {
        ManualCommand cmd(host);
        id = cmd.Generate(spec);
        // With the last step off, n - 1 steps are generated.
        steps = static_cast<std::size_t>(cmd.helko().ctStepNumber->Integer() - 1);
    }
    const auto params = host.Dump()["macros"][0]["params"];
    // The stored switch texts as the generation wrote them; after the Update the whole params
    // object must be unchanged.
    EXPECT_EQ(params["37"], "0");
    EXPECT_EQ(params["51"], "0");
    RunUpdate(host, id, 1);
    const auto dump = host.Dump();
    // Mode 1 asks for welds, yet with the stored switch leaving out the plate, neither a plate nor
    // a weld appears.
    EXPECT_EQ(ElementsOf(dump, id, "CreatePlate").size(), 0u);
    EXPECT_EQ(ElementsOf(dump, id, "CreateWeld").size(), 0u);
    EXPECT_EQ(ElementsOf(dump, id, "CreateUserObject").size(), steps);
    EXPECT_EQ(dump["macros"][0]["params"], params);
}

TEST(ConnectionRecord, UpdateWithoutObjectGeneratesNothing) {
    TestHost host;
    // An update request for object 0 creates no elements and no macros.
    RunUpdate(host, 0, 1);
    EXPECT_TRUE(host.Dump()["elements"].empty());
    EXPECT_TRUE(host.Dump()["macros"].empty());
}

// Records written by older versions: the Modify dialog shows them converted.
TEST(ConnectionRecord, OlderRecordsReadByModify) {
    struct Row {
        std::int32_t version;
        bool lastStepOn, railingOff, railsRewritten;
    };
    // Version 1 records turn the last step on and the railing off; versions 1 and 2 rewrite the
    // rail distances; version 3 records are shown as stored.
    for (const Row r : {Row{1, true, true, true}, Row{2, false, false, true}, Row{3, false, false, false}}) {
        SCOPED_TRACE(r.version);
        TestHost host;
        std::int32_t id = 0;
        {
            ManualCommand cmd(host);
            StairSpec spec;
            spec.lastStep = false;
            id = cmd.Generate(spec);
        }
        // The older record: its version, and values as the older program stored them.
        host.document->StoreParam(id, 40, host::Variant(-1.0));
        // These overwrite the values that the generation stored for the same parameters.
        host.document->StoreParam(id, 56, host::Variant("300 400 "));
        host.document->StoreParam(id, 55, host::Variant(1100.0));
        {
            ManualCommand cmd(host);
            auto& rec = State().objObjServer;
            // The record's version is overwritten in place through the object server and saved, so
            // Modify reads the record as that version.
            auto obj = rec->Open(5, 0);
            obj->Select(id);
            obj->Sections()->Get(host::Variant(101), true)->SetInt(1, r.version);
            obj->Save();
            obj->Close();
        }
        // The manual command is closed so that Modify runs as a full command, with the staircase
        // preselected.
        CloseCommand();
        host.document->SetPreSelection(std::vector<host::ElementId>{id});
        host.runner->RunAdvanced("StrHelko4.StrHelkoModify");
        // The command is closed before FAIL returns from the test, so the dialog's state does not
        // remain for the rest of the run.
        if (!State().bFrmHelkoLoaded) {
            CloseCommand();
            FAIL() << "the staircase dialog did not stay open";
        }
        auto& h = *State().objHelko;
        EXPECT_EQ(h.ctLevLastStep->Value().ToBool(), r.lastStepOn);
        EXPECT_EQ(h.ctGenRailing->Value().ToBool(), !r.railingOff);
        const std::string dists = h.ctRailDists->Value().ToText();
        if (r.railsRewritten) {
            // Reversed to run upwards, the first distance raised by the lower rail's half depth.
            EXPECT_EQ(dists.substr(dists.find(' ')), " 300 ") << dists;
            // The lower rail's distance becomes the stored 1100 minus the sum of the converted
            // distances.
            EXPECT_NEAR(h.ctRailLowDist->Number(), 1100 - State().objAccess->SumDist(), 1e-9);
        } else {
            // A version 3 record keeps its distance text unchanged.
            EXPECT_EQ(dists, "300 400 ");
        }
        CloseCommand();
    }
}

} // namespace
} // namespace helko::test
