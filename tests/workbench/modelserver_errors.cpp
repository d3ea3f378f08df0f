// Model server refusals (nothing created) and its answers: stored values, profile boxes, bolt settings, records.
#include "modelserver_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using wbtest::MemorySession;

// One macro object, one tube member and one plate in a fresh memory session. Members are
// initialized in declaration order, so the session exists before the model server, and the server
// exists before the elements it creates.
struct Stair {
    std::shared_ptr<wb::Session> session = MemorySession();
    std::shared_ptr<host::ModelServer> ms = wb::MakeModelServer(session);
    host::ElementId macro = ms->CreateMacroObject("HELKO", "StrHelko#StrHelko", {0, 0, 0});
    host::ElementId member = ms->CreateMember("CHS 88.9x4.0", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 100, 0, "", 1);
    host::ElementId plate = ms->CreatePlate(100, 50, 10, 3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, "", -6);
};

// Bolt selector with fixed answers: diameter 16, grade 8.8, and a hole 2 larger than the diameter
// passed in. Setters and UI calls do nothing, and it always reports ready.
class StubBolts : public host::BoltSelector {
public:
    void Init(QComboBox*, QComboBox*, const std::string&, const std::shared_ptr<host::ModelServer>&, host::ElementId,
              std::int32_t, std::int32_t) override {}
    double Diameter() override { return 16; }
    void Diameter(double) override {}
    std::string Grade() override { return "8.8"; }
    void Grade(const std::string&) override {}
    bool Ready() override { return true; }
    void ShowSettings() override {}
    double HoleDiameter(double d, const host::Variant&) override { return d + 2; }
};

// Each case must throw a HostError with the expected number and a description containing the
// expected text. Afterwards the document must hold the same elements with unchanged change
// counters, so a refused call leaves no partial edit behind.
TEST(ModelServerErrors, RefusedCallsCreateNothing) {
    Stair s;
    auto& ms = *s.ms;
    const auto bolts = std::make_shared<StubBolts>();
    // In these cases id 0 names no element. m and p are real elements passed where a macro object
    // is required, and obj is the real macro.
    const host::ElementId m = s.member, p = s.plate, obj = s.macro;
    const std::array<double, 11> fit{};
    struct Case {
        const char* what;
        std::function<void()> call;
        std::int32_t number;
        const char* text;
    };
    // Each case pairs a call with its error number and a piece of the description: the unknown
    // name, the id 0, or the kind of object that was expected.
    const std::vector<Case> cases{
        {"unknown profile", [&] { ms.CreateMember("HEB 999", {}, {0, 1, 0}, {0, 0, 1}, 1, 0, "", 1); },
         host::errNotFound, "HEB 999"},
        {"unknown helix profile", [&] { ms.CreateHelixMember({1, 0, 0}, 1, {0, 0, 1}, {}, 1, "", 0, "", 2); },
         host::errNotFound, "profile"},
        {"unknown step database", [&] { ms.CreateUserObject("Nope", "Step 900", {}, {0, 0, 1}, {1, 0, 0}, "", "", -2); },
         host::errNotFound, "Nope"},
        {"unknown step", [&] { ms.CreateUserObject("HelkoSteps", "Step 1", {}, {0, 0, 1}, {1, 0, 0}, "", "", -2); },
         host::errNotFound, "Step 1"},
        {"add element 0", [&] { ms.AddToMacroObject(obj, 0); }, host::errNotFound, "element 0"},
        {"add to unknown macro", [&] { ms.AddToMacroObject(m, m); }, host::errNotFound, "macro object"},
        {"family of 0", [&] { ms.SetFamily(0, "Steps"); }, host::errNotFound, "element 0"},
        {"offset a member", [&] { ms.OffsetPlate(m, 0, 1, 3, 0); }, host::errInvalidArgument, "plate"},
        {"offset element 0", [&] { ms.OffsetPlate(0, 0, 1, 3, 0); }, host::errNotFound, "element 0"},
        {"holes in 0", [&] { ms.AddHoles(0, 18, 1, 1, 2, 2, {}, {0, 0, 1}, obj, 0, 0); }, host::errNotFound, "element 0"},
        {"holes owned by an element", [&] { ms.AddHoles(p, 18, 1, 1, 2, 2, {}, {0, 0, 1}, m, 0, 0); },
         host::errNotFound, "macro object"},
        {"fit to 0", [&] { ms.FitMember(m, 0, obj, 1, 0, fit, 0, 0, 0.09); }, host::errNotFound, "element 0"},
        {"weld to 0", [&] { ms.CreateWeld(0, p, 0, 3, obj, 0, -8); }, host::errNotFound, "element 0"},
        {"line weld to 0", [&] { ms.CreateLineWeld(m, 0, {{}, {0, 0, 1}}, {}, {}, 0, 3, obj, {}, 0, -7); },
         host::errNotFound, "element 0"},
        {"bolts through 0", [&] { ms.CreateBolts(bolts, {p, 0}, 0, 100, 1, 2, {}, {0, 0, 1}, {1, 0, 0}, obj, 0, 0, 0, 0, -11); },
         host::errNotFound, "element 0"},
        {"bolts without selector", [&] { ms.CreateBolts(nullptr, {p}, 0, 100, 1, 2, {}, {0, 0, 1}, {1, 0, 0}, obj, 0, 0, 0, 0, -11); },
         host::errObjectNotSet, "not set"},
        {"stored param of unknown macro", [&] { ms.GetStoredParam(m, 1); }, host::errNotFound, "macro object"},
        {"param never stored", [&] { ms.GetStoredParam(obj, 37); }, host::errNotFound, "37"},
        {"bolt params of a plate", [&] { ms.GetBoltParams(p); }, host::errNotFound, "bolt group"},
        {"box of unknown profile", [&] { host::Point a, b; ms.GetProfileBox("HEB 999", a, b); }, host::errNotFound,
         "HEB 999"},
    };
    // The snapshot is taken once and compared after every case, so an edit left by any case fails
    // that case.
    const auto before = s.session->document->Elements();
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only if the call returned normally; the case is reported and the document is
            // still checked.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const host::HostError& e) {
            EXPECT_EQ(e.Number(), c.number) << c.what << ": " << e.Description();
            EXPECT_NE(e.Description().find(c.text), std::string::npos) << c.what << ": " << e.Description();
        }
        const auto after = s.session->document->Elements();
        // ASSERT stops the test on a size change, because the loop below pairs elements by index.
        ASSERT_EQ(after.size(), before.size()) << c.what;
        // Comparing change counters also catches an in-place edit that created nothing.
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].changes, before[i].changes) << c.what;
    }
}

// The catalogue gives "CHS 88.9x4.0" the half size 44.45, so its box spans ±44.45 in y and z with
// no x extent.
TEST(ModelServerAnswers, BoxesBoltTextAndStoredValues) {
    Stair s;
    auto& ms = *s.ms;
    host::Point a, b;
    ms.GetProfileBox("CHS 88.9x4.0", a, b);
    EXPECT_EQ(a, (host::Point{0, -44.45, -44.45}));
    EXPECT_EQ(b, (host::Point{0, 44.45, 44.45}));

    const auto bolts = ms.CreateBolts(std::make_shared<StubBolts>(), {s.plate}, 0.0, 100, 1, 2, {0, 0, 0}, {0, 0, 1},
                                      {1, 0, 0}, s.macro, 0, 0.0, 0.0, 0.0, -11);
    // hole=18 agrees both with the stub's 16 + 2 and with the M16 catalogue row. count=2 follows
    // the 1 and 2 passed after the 100, and the units come from the metric session.
    EXPECT_EQ(ms.GetBoltParams(bolts), "diameter=16;grade=8.8;hole=18;count=2;units=mm");
    // The first stored argument keeps the selector's diameter, as a double, and its grade.
    EXPECT_EQ(s.session->document->Element(bolts)->args[0], (nlohmann::json{{"diameter", 16.0}, {"grade", "8.8"}}));
    EXPECT_EQ(s.session->document->Element(bolts)->macro, s.macro);

    // Stored values come back as text whatever their kind: the integer -1 as "-1", and the string
    // "12.5" unchanged.
    s.session->document->StoreParam(s.macro, 37, host::Variant(-1));
    s.session->document->StoreParam(s.macro, 35, host::Variant("12.5"));
    EXPECT_EQ(ms.GetStoredParam(s.macro, 37), "-1");
    EXPECT_EQ(ms.GetStoredParam(s.macro, 35), "12.5");
}

// In an imperial session the hole is 0.5625, the 0.5 diameter plus 0.0625, not the stub's d + 2 of
// 2.5. The units read "in", and the 2 and 2 passed give count=4.
TEST(ModelServerAnswers, ImperialBoltTextAndHoleAllowance) {
    auto session = MemorySession(wb::UnitSystem::Imperial);
    auto ms = wb::MakeModelServer(session);
    const auto plate = ms->CreatePlate(6, 2, 0.5, 3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, "", -6);
    // Overrides only the diameter and grade answers.
    class HalfInch : public StubBolts {
        double Diameter() override { return 0.5; }
        std::string Grade() override { return "A325"; }
    };
    const auto bolts = ms->CreateBolts(std::make_shared<HalfInch>(), {plate}, 0.0, 4, 2, 2, {}, {0, 0, 1}, {1, 0, 0},
                                       0, 0, 0.0, 0.0, 0.0, -11);
    EXPECT_EQ(ms->GetBoltParams(bolts), "diameter=0.5;grade=A325;hole=0.5625;count=4;units=in");
}

// Record kind 5 is opened per macro. A record built and closed without Save stores nothing, while
// one closed after Save is found by a later Open.
TEST(StoredObjects, RecordIsWrittenOnSaveAndReadBackByKey) {
    Stair s;
    auto server = wb::MakeObjectServer(s.session);
    {
        auto obj = server->Open(5, 0);
        obj->Select(s.macro);
        auto sections = obj->Sections();
        // Getting a missing section with create=false throws; with true the section is created.
        EXPECT_THROW(sections->Get(host::Variant(101), false), host::HostError);
        sections->Get(host::Variant("DELM_CONNECTION_A_PARTS"), true);
        auto r = sections->Get(host::Variant(101), true);
        r->SetInt(1, 3);
        r->SetReal(2, 1.5);
        obj->Close();  // closed unsaved: nothing written
    }
    EXPECT_TRUE(s.session->document->ReadStoredObject(5, s.macro).empty());
    {
        auto obj = server->Open(5, 0);
        obj->Select(s.macro);
        auto r = obj->Sections()->Get(host::Variant(101), true);
        r->SetInt(1, 3);
        r->SetReal(2, 1.5);
        obj->Save();
        obj->Close();
    }
    auto obj = server->Open(5, 0);
    EXPECT_THROW(obj->Sections(), host::HostError);  // nothing selected yet
    EXPECT_THROW(obj->Select(0), host::HostError);
    obj->Select(s.macro);
    // A section created under the integer key 101 is found with the real key 101.0.
    auto r = obj->Sections()->Get(host::Variant(101.0), false);
    EXPECT_EQ(r->GetInt(1), 3);
    EXPECT_EQ(r->GetReal(2), 1.5);
    EXPECT_THROW(r->GetInt(9), host::HostError);   // missing field
    EXPECT_THROW(r->GetReal(1), host::HostError);  // an int is not a real
}

// Mode 0 stores the list's values for the macro, and mode -1 reads them back into the given list's
// existing entries. In both modes the list pointer is left as passed.
TEST(ObjectUtils, ExchangeParamsKeepsKindsAndLeavesUnstoredAlone) {
    Stair s;
    auto utils = wb::MakeObjectUtils(s.session);
    auto stored = std::make_shared<wbtest::ValueParams>(std::map<std::int16_t, host::Variant>{
        {1, host::Variant(16)}, {2, host::Variant("0.5")}, {3, host::Variant()}});
    std::shared_ptr<host::ParamCollection> list = stored;
    utils->ExchangeParams(s.macro, list, 0);
    EXPECT_EQ(list, stored);

    auto read = std::make_shared<wbtest::ValueParams>(std::map<std::int16_t, host::Variant>{
        {1, host::Variant(0)}, {2, host::Variant(0)}, {3, host::Variant(7)}, {4, host::Variant("default")}});
    list = read;
    // Ids 1 and 2 take the stored values with their kinds, 3 takes the stored empty value, and 4,
    // never stored, keeps "default".
    utils->ExchangeParams(s.macro, list, -1);
    EXPECT_EQ(list, read);
    EXPECT_EQ(read->params[1]->value, host::Variant(16));
    EXPECT_EQ(read->params[2]->value, host::Variant("0.5"));
    EXPECT_TRUE(read->params[3]->value.IsEmpty());
    EXPECT_EQ(read->params[4]->value, host::Variant("default"));
    // A member is not a macro object and mode 1 is refused, so both calls throw.
    EXPECT_THROW(utils->ExchangeParams(s.member, list, -1), host::HostError);
    EXPECT_THROW(utils->ExchangeParams(s.macro, list, 1), host::HostError);
    EXPECT_EQ(utils->WeldModeCode(true), 1);
    EXPECT_EQ(utils->WeldModeCode(false), 0);
}

} // namespace
