// Shared test helpers for the document and model server tests: a small catalogue, sessions, a parameter list
// and one staircase-like generation made with the same calls, in the same order, as the component makes them.
#pragma once

#include "component/host/Host.h"
#include "workbench/document/Document.h"
#include "workbench/modelserver/HostApps.h"
#include "workbench/modelserver/ModelFactories.h"
#include "workbench/modelserver/Session.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wbtest {

// Builds a fresh catalogue on each call, holding only what the tests name: three round profiles,
// two materials, two weld types, two families, one M16 bolt size, and the step database
// "HelkoSteps" with "Step 900". The refusal tests rely on "HEB 999", "Nope" and "Step 1" being
// absent.
inline std::shared_ptr<const wb::Catalogs> SmallCatalogs() {
    auto c = std::make_shared<wb::Catalogs>();
    auto profile = [](std::string name, std::int32_t kind, wb::UnitSystem units, double half) {
        wb::Profile p;
        p.name = std::move(name);
        p.kind = kind;
        p.units = units;
        // Boxes have no x extent and are square about the axis: half 44.45 spans -44.45 to 44.45
        // in both y and z.
        p.boxMin = {0, -half, -half};
        p.boxMax = {0, half, half};
        return p;
    };
    c->profiles = {profile("CHS 88.9x4.0", 36, wb::UnitSystem::Metric, 44.45),
                   profile("CHS 42.4x3.2", 36, wb::UnitSystem::Metric, 21.2),
                   profile("PIPE 3 STD", 36, wb::UnitSystem::Imperial, 1.75)};
    c->materials = {{"S235JR", "structural", 7850, true, true}, {"1.4301", "stainless", 7900, false, true}};
    c->weldTypes = {{1, "Fillet weld"}, {4, "Butt weld"}};
    c->families = {{"Staircase", "Profile"}, {"Steps", "Additional Elements"}};
    c->bolts.sizes = {{"M16", wb::UnitSystem::Metric, 16, 18, 24, 10, 13}};
    wb::StepDatabase db;
    db.file = "helko_steps.db";
    db.name = "HelkoSteps";
    db.category = "Helko";
    db.description = "Checker plate steps";
    db.objects = {{"Step 900", 900, 1, {{"a", "30"}}, {}}};
    c->stepDatabases = {db};
    return c;
}

// Wraps a given document in a session with its own catalogue. MemorySession therefore gives the
// document and the session separate catalogues with the same content.
inline std::shared_ptr<wb::Session> MakeSession(std::shared_ptr<wb::Document> doc) {
    auto s = std::make_shared<wb::Session>();
    s->document = std::move(doc);
    s->catalogs = SmallCatalogs();
    return s;
}

inline std::shared_ptr<wb::Session> MemorySession(wb::UnitSystem units = wb::UnitSystem::Metric) {
    return MakeSession(wb::Document::CreateInMemory(units, SmallCatalogs()));
}

// A unique file name in a fresh temporary folder, removed with the object.
struct TempFolder {
    std::filesystem::path dir;
    // The pid and a per-process counter keep folders apart across processes and across objects in
    // one run. A leftover folder of the same name is cleared first, so each object starts empty.
    TempFolder() {
        dir = std::filesystem::temp_directory_path() /
              ("helko-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Removes the folder together with everything the test wrote into it.
    ~TempFolder() { std::filesystem::remove_all(dir); }
    std::filesystem::path operator/(const std::string& name) const { return dir / name; }
    // A function-local static gives this header-only struct one counter, shared by every file that
    // includes it.
    static int& counter() {
        static int n = 0;
        return n;
    }
};

// Stands in for the common library's parameter objects: only the value matters to the host.
class ValueParam : public host::ParamCtrl {
public:
    // Holds only a Variant: readers convert it through Variant and writers replace it. Range, mode
    // and validity calls are accepted and ignored.
    explicit ValueParam(host::Variant v = {}) : value(std::move(v)) {}
    host::Variant Value() override { return value; }
    void Value(const host::Variant& v) override { value = v; }
    double Number() override { return value.ToNumber(); }
    std::int16_t Integer() override { return value.ToInt16(); }
    // Stored as an int Variant, widened from 16 bits.
    void Integer(std::int16_t v) override { value = host::Variant(static_cast<int>(v)); }
    void SetNumber(double v, std::int16_t) override { value = host::Variant(v); }
    std::int32_t ItemCode() override { return value.ToInt32(); }
    void ValueType(std::int32_t) override {}
    void ItemCodeMode(bool) override {}
    void NumberListMode(bool) override {}
    void SetMin(double, bool, bool) override {}
    void SetMax(double, bool, bool) override {}
    bool IsValid(bool) override { return true; }
    bool IsListValid(bool) override { return true; }
    void Sync(bool) override {}
    void SplitNumbers(const std::string&, host::Variant&, std::int16_t&) override {}
    host::Variant value;
};

class ValueParams : public host::ParamCollection {
public:
    // Wraps each value in its own ValueParam; the map keeps ids ascending, and Ids reports them in
    // that order.
    explicit ValueParams(std::map<std::int16_t, host::Variant> values) {
        for (auto& [id, v] : values) params[id] = std::make_shared<ValueParam>(v);
    }
    std::vector<std::int16_t> Ids() override {
        std::vector<std::int16_t> ids;
        for (const auto& [id, p] : params) ids.push_back(id);
        return ids;
    }
    // at throws std::out_of_range for an id not in the list.
    std::shared_ptr<host::ParamCtrl> Item(std::int16_t id) override { return params.at(id); }
    std::map<std::int16_t, std::shared_ptr<ValueParam>> params;
};

// Ids of the elements from the last pass Generate ran; steps holds one id per step, in creation
// order.
struct Generated {
    host::ElementId macro = 0;
    std::vector<host::ElementId> steps;
    host::ElementId tube = 0, plate = 0, weld = 0;
};

// One generation the way the generation driver runs it: tube, base plate with holes and weld, steps, the
// parameter values and the connection record, inside the id list's passes. finish=false leaves the
// generation open (the id list is handed back through openList).
inline Generated Generate(const std::shared_ptr<wb::Session>& session, host::ElementId macro, int steps,
                          bool finish = true, std::shared_ptr<host::IdList>* openList = nullptr) {
    auto ms = wb::MakeModelServer(session);
    auto utils = wb::MakeObjectUtils(session);
    auto ids = wb::MakeIdList(session);
    Generated g;
    const host::Point origin{100, 200, 0};
    // The id list is attached before anything is created, so every creation below goes through it.
    ms->UseIdList(ids);
    // An existing macro is moved to origin and generated inside, while 0 creates a new macro
    // object there.
    if (macro != 0) {
        utils->MoveMacroObject(macro, origin);
    } else {
        macro = ms->CreateMacroObject("HELKO", "StrHelko#StrHelko", origin);
    }
    g.macro = macro;
    // When Load returns 0 for the macro, pass mode -1 is set before the first pass.
    if (ids->Load(macro, 11) == 0) ms->PassMode(-1);
    // Each pass repeats the full creation sequence in the same order. g.steps is cleared each
    // time, so it ends with only the last pass's steps.
    for (;;) {
        ids->BeginPass(macro);
        g.steps.clear();
        g.tube = ms->CreateMember("CHS 88.9x4.0", {100, 200, 10}, {0, 1, 0}, {0, 0, 1}, 3000, 0, "S235JR", 1);
        ms->SetFamily(g.tube, "Staircase");
        ms->AddToMacroObject(macro, g.tube);
        g.plate = ms->CreatePlate(350, 350, 10, 2, origin, {1, 0, 0}, {0, 0, 1}, 1, "S235JR", 5);
        ms->AddToMacroObject(macro, g.plate);
        ms->AddHoles(g.plate, 18, 280, 280, 2, 2, {-140, 140, 0}, {0, 0, 1}, macro, 0.0, 0.0);
        g.weld = ms->CreateWeld(g.tube, g.plate, 1, 5, macro, 0, 10);
        // Step i stands 180*i above the origin plane, at x 100 and y 200: 180, then 360, and so
        // on.
        for (int i = 1; i <= steps; ++i) {
            const auto id = ms->CreateUserObject("HelkoSteps", "Step 900", {100, 200, 180.0 * i}, {0, 0, 1},
                                                 {1, 0, 0}, "", "Steps", -2);
            ms->AddToMacroObject(macro, id);
            g.steps.push_back(id);
        }
        // Parameter 1 holds the step count, 2 the step database name and 37 the value -1; mode 0
        // stores them for the macro.
        std::shared_ptr<host::ParamCollection> params =
            std::make_shared<ValueParams>(std::map<std::int16_t, host::Variant>{
                {1, host::Variant(steps)}, {2, host::Variant("HelkoSteps")}, {37, host::Variant(-1)}});
        utils->ExchangeParams(macro, params, 0);
        // Record kind 5 for the macro: section 101 gets integer 3 in field 1 and reals 20 through
        // 70 in fields 2 to 7. Section 104 gets the weld mode code, and Save writes the record.
        auto record = session->document ? wb::MakeObjectServer(session)->Open(5, 0) : nullptr;
        record->Select(macro);
        auto sections = record->Sections();
        auto s101 = sections->Get(host::Variant(101), true);
        s101->SetInt(1, 3);
        for (int f = 2; f <= 7; ++f) s101->SetReal(f, f * 10.0);
        sections->Get(host::Variant(104), true)->SetInt(1, utils->WeldModeCode(true));
        record->Save();
        record->Close();
        // Stops when the server asks for no further pass. Otherwise the id list moves to its next
        // pass, and pass mode 0 is set before the sequence repeats.
        if (ms->AnotherPass() == 0) break;
        ids->NextPass();
        ms->PassMode(0);
    }
    // finish=true completes the id list. Otherwise the list stays open and, when openList is
    // given, is handed to the caller to finish later.
    if (finish)
        ids->Finish();
    else if (openList)
        *openList = ids;
    return g;
}

} // namespace wbtest
