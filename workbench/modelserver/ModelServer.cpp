// The model server: macro objects, element creation and changes, the pass protocol's server side, and the
// host's catalogue answers (profile boxes, bolt settings, materials, weld types).
#include "workbench/modelserver/ModelFactories.h"

#include "component/host/ElementFields.h"
#include "component/host/Use.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/document/JsonText.h"
#include "workbench/document/Sqlite.h"
#include "workbench/modelserver/BoltText.h"
#include "workbench/modelserver/HostSupport.h"
#include "workbench/modelserver/IdList.h"

namespace wb {

namespace {

using nlohmann::json;

// Runs each changing call and most catalogue calls through Recorded, so a refusal is written to
// the session's refusedCalls. Elements are made through Create, which ties them to the active pass
// of the id list handed over by UseIdList.
class WbModelServer : public host::ModelServer {
public:
    explicit WbModelServer(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    host::ElementId CreateMacroObject(const std::string& typeKey, const std::string& macroKey,
                                      const host::Point& position) override {
        return Recorded("CreateMacroObject", [&] {
            Fault("ModelServer.CreateMacroObject");
            return DocumentCall([&] { return Doc().CreateMacro(typeKey, macroKey, position); });
        });
    }

    void AddToMacroObject(host::ElementId macroObject, host::ElementId element) override {
        return Recorded("AddToMacroObject", [&] {
            Fault("ModelServer.AddToMacroObject");
            RequireMacro("AddToMacroObject", macroObject);
            RequireElement("AddToMacroObject", element);
            DocumentCall([&] { Doc().AddToMacro(macroObject, element); });
        });
    }

    // Only this host's WbIdList is taken, because the pass side (StartGeneration, InPass,
    // NextReusableId) is not part of host::IdList.
    void UseIdList(const std::shared_ptr<host::IdList>& ids) override {
        return Recorded("UseIdList", [&] {
            Fault("ModelServer.UseIdList");
            auto list = std::dynamic_pointer_cast<WbIdList>(ids);
            if (!list) {
                host::Use(ids);
                ThrowInvalid("ModelServer.UseIdList: the id list was not made by this host");
            }
            // Opens the generation's transaction at once. A later BeginPass calls StartGeneration
            // again, which returns early because a transaction is already open.
            list->StartGeneration();
            ids_ = std::move(list);
        });
    }

    void PassMode(std::int32_t mode) override {
        Fault("ModelServer.PassMode");
        passMode_ = mode;
    }

    std::int32_t AnotherPass() override {
        Fault("ModelServer.AnotherPass");
        // The host allows passesPerGeneration passes, or one without a session. With 2 wanted, the
        // first call counts 1 < 2 and answers 1, and the second counts 2 < 2 and answers 0. With 1
        // wanted, the first answer is already 0.
        const std::int32_t wanted = session_ ? session_->passesPerGeneration : 1;
        // With no id list, or a finished one, no pass is asked for and nothing is counted.
        return ids_ && !ids_->Finished() && ids_->AskAnotherPass(wanted) ? 1 : 0;
    }

    host::ElementId CreateMember(const std::string& profile, const host::Point& start, const host::Vector& orientation,
                                 const host::Vector& axis, double length, std::int32_t code,
                                 const std::string& material, std::int32_t kind) override {
        return Recorded("CreateMember", [&] {
            Fault("ModelServer.CreateMember");
            // The profile is checked against the catalogue before anything is written, so an
            // unknown profile leaves the document untouched.
            const auto& p = RequireProfile("CreateMember", profile);
            return CreateWithProfile(p, "CreateMember",
                                     JsonArgs().Add(profile).Add(start).Add(orientation).Add(axis).Add(length).Add(code)
                                         .Add(material).Add(kind));
        });
    }

    host::ElementId CreateHelixMember(const host::Point& start, double sweep, const host::Vector& axis,
                                      const host::Point& center, double rise, const std::string& profile,
                                      std::int32_t code, const std::string& material, std::int32_t kind) override {
        return Recorded("CreateHelixMember", [&] {
            Fault("ModelServer.CreateHelixMember");
            const auto& p = RequireProfile("CreateHelixMember", profile);
            return CreateWithProfile(p, "CreateHelixMember",
                                     JsonArgs().Add(start).Add(sweep).Add(axis).Add(center).Add(rise).Add(profile)
                                         .Add(code).Add(material).Add(kind));
        });
    }

    host::ElementId CreatePlate(double width, double height, double thickness, std::int32_t code,
                                const host::Point& origin, const host::Vector& xDirection, const host::Vector& normal,
                                std::int32_t code2, const std::string& material, std::int32_t kind) override {
        return Recorded("CreatePlate", [&] {
            Fault("ModelServer.CreatePlate");
            return Create("CreatePlate", JsonArgs().Add(width).Add(height).Add(thickness).Add(code).Add(origin)
                                             .Add(xDirection).Add(normal).Add(code2).Add(material).Add(kind));
        });
    }

    void OffsetPlate(host::ElementId plate, double dx, double dy, std::int32_t code, double dz) override {
        return Recorded("OffsetPlate", [&] {
            Fault("ModelServer.OffsetPlate");
            // The plate must exist and must have been made by CreatePlate. The offset is appended
            // to the plate's own changes, and no new element is made.
            RequireElement("OffsetPlate", plate, "CreatePlate");
            const auto args = JsonArgs().Add(dx).Add(dy).Add(code).Add(dz).Text();
            DocumentCall([&] { Doc().AppendChangeText(plate, "OffsetPlate", args); });
        });
    }

    // Holes get a row of their own (owned by the macro object, so a regeneration replaces them) and are
    // also written into the plate's changes, so the plate alone tells its final shape.
    void AddHoles(host::ElementId plate, double diameter, double pitch1, double pitch2, std::int32_t rows,
                  std::int32_t columns, const host::Point& firstHole, const host::Vector& normal,
                  host::ElementId owner, double value1, double value2) override {
        return Recorded("AddHoles", [&] {
            Fault("ModelServer.AddHoles");
            RequireElement("AddHoles", plate, "CreatePlate");
            RequireOwner("AddHoles", owner);
            // rest goes into the plate's change. The hole row gets the same fields with the plate
            // in front, so each record matches its own field table.
            JsonArgs rest;
            rest.Add(diameter).Add(pitch1).Add(pitch2).Add(rows).Add(columns).Add(firstHole).Add(normal).Add(owner)
                .Add(value1).Add(value2);
            ChangeWithRow("AddHoles", plate, owner, JsonArgs().Add(plate).AddAll(rest), rest);
        });
    }

    host::ElementId CreateBolts(const std::shared_ptr<host::BoltSelector>& bolts,
                                const std::vector<host::ElementId>& parts, double value1, double distance,
                                std::int32_t rows, std::int32_t count, const host::Point& first,
                                const host::Vector& axis, const host::Vector& rowDirection, host::ElementId owner,
                                std::int32_t code, double value2, double value3, double value4,
                                std::int32_t kind) override {
        return Recorded("CreateBolts", [&] {
            Fault("ModelServer.CreateBolts");
            // Diameter and grade are read from the selector now and stored in the record as a
            // small object, which GetBoltParams later reads back.
            auto& selector = host::Use(bolts);
            if (parts.empty()) ThrowInvalid("CreateBolts: a bolt group needs at least one part");
            for (const auto part : parts) RequireElement("CreateBolts", part);
            RequireOwner("CreateBolts", owner);
            const json bolt = {{"diameter", selector.Diameter()}, {"grade", selector.Grade()}};
            // A non-zero owner makes the bolts belong to that macro object, not to the pass's.
            // Owner 0 falls back to the pass's macro object inside Create.
            return Create("CreateBolts", JsonArgs().Add(bolt).Add(parts).Add(value1).Add(distance).Add(rows).Add(count)
                                             .Add(first).Add(axis).Add(rowDirection).Add(owner).Add(code).Add(value2)
                                             .Add(value3).Add(value4).Add(kind),
                          owner);
        });
    }

    host::ElementId CreateWeld(host::ElementId first, host::ElementId second, std::int32_t weldType,
                               double thickness, host::ElementId owner, std::int32_t code,
                               std::int32_t kind) override {
        return Recorded("CreateWeld", [&] {
            Fault("ModelServer.CreateWeld");
            RequireElement("CreateWeld", first);
            RequireElement("CreateWeld", second);
            RequireOwner("CreateWeld", owner);
            return Create("CreateWeld",
                          JsonArgs().Add(first).Add(second).Add(weldType).Add(thickness).Add(owner).Add(code).Add(kind),
                          owner);
        });
    }

    host::ElementId CreateLineWeld(host::ElementId first, host::ElementId second, const host::PointList& line,
                                   const std::vector<host::Vector>& faces, const std::vector<host::Vector>& sides,
                                   std::int32_t weldType, double thickness, host::ElementId owner,
                                   const host::Vector& direction, std::int32_t code, std::int32_t kind) override {
        return Recorded("CreateLineWeld", [&] {
            Fault("ModelServer.CreateLineWeld");
            RequireElement("CreateLineWeld", first);
            RequireElement("CreateLineWeld", second);
            RequireOwner("CreateLineWeld", owner);
            // A line needs a start and an end. With fewer than two points the call is refused
            // before anything is written.
            if (line.size() < 2) ThrowInvalid("CreateLineWeld: a weld line needs at least two points");
            return Create("CreateLineWeld", JsonArgs().Add(first).Add(second).Add(line).Add(faces).Add(sides)
                                                .Add(weldType).Add(thickness).Add(owner).Add(direction).Add(code).Add(kind),
                          owner);
        });
    }

    // Like holes: a row of its own and a change of the fitted member.
    void FitMember(host::ElementId member, host::ElementId to, host::ElementId owner, std::int32_t mode,
                   std::int32_t code, const std::array<double, 11>& values, std::int32_t code2, std::int32_t endFlag,
                   double gap) override {
        return Recorded("FitMember", [&] {
            Fault("ModelServer.FitMember");
            RequireElement("FitMember", member);
            RequireElement("FitMember", to);
            RequireOwner("FitMember", owner);
            JsonArgs rest;
            rest.Add(to).Add(owner).Add(mode).Add(code);
            // Each of the 11 values is its own field. The row therefore has 1 + 4 + 11 + 3 = 19
            // fields, and RequireLayout needs FitMember's table to name 19.
            for (const double v : values) rest.Add(v);
            rest.Add(code2).Add(endFlag).Add(gap);
            ChangeWithRow("FitMember", member, owner, JsonArgs().Add(member).AddAll(rest), rest);
        });
    }

    host::ElementId CreateUserObject(const std::string& database, const std::string& name,
                                     const host::Point& insertion, const host::Vector& normal,
                                     const host::Vector& direction, const std::string& extra,
                                     const std::string& family, std::int32_t kind) override {
        return Recorded("CreateUserObject", [&] {
            Fault("ModelServer.CreateUserObject");
            // The database is found by name first, then the step by name among its objects. Either
            // miss is refused as not found.
            const auto* db = FindStepDatabase(SessionCatalogs(session_), database);
            if (!db) ThrowNotFound("CreateUserObject: unknown step database '" + database + "'");
            bool known = false;
            for (const auto& object : db->objects) known = known || object.name == name;
            if (!known) ThrowNotFound("CreateUserObject: no step '" + name + "' in step database '" + database + "'");
            return Create("CreateUserObject", JsonArgs().Add(database).Add(name).Add(insertion).Add(normal)
                                                  .Add(direction).Add(extra).Add(family).Add(kind));
        });
    }

    void SetFamily(host::ElementId element, const std::string& family) override {
        return Recorded("SetFamily", [&] {
            Fault("ModelServer.SetFamily");
            RequireElement("SetFamily", element);
            const auto args = JsonArgs().Add(family).Text();
            DocumentCall([&] { Doc().AppendChangeText(element, "SetFamily", args); });
        });
    }

    // This call does not go through Recorded, so its refusals do not count against a generation.
    // The same is true of PassMode, AnotherPass, the Fill calls and the Manage calls.
    std::string GetStoredParam(host::ElementId macroObject, std::int32_t paramId) override {
        Fault("ModelServer.GetStoredParam");
        RequireMacro("GetStoredParam", macroObject);
        const auto value = DocumentCall([&] { return Doc().StoredParam(macroObject, paramId); });
        if (!value)
            ThrowNotFound("GetStoredParam: parameter " + std::to_string(paramId) + " is not stored with object " +
                          std::to_string(macroObject));
        // A list value has no single text, so the host gets an empty string for it.
        return value->IsList() ? std::string() : value->ToText();
    }

    void GetProfileBox(const std::string& profile, host::Point& a, host::Point& b) override {
        return Recorded("GetProfileBox", [&] {
            Fault("ModelServer.GetProfileBox");
            if (const auto* p = FindCatalogProfile(SessionCatalogs(session_), profile)) {
                a = p->boxMin;
                b = p->boxMax;
                return;
            }
            // A profile no longer in the catalogue is still known to the document that uses it.
            const auto kept = DocumentCall([&] { return Doc().FindProfile(profile); });
            if (!kept) ThrowNotFound("GetProfileBox: unknown profile '" + profile + "'");
            a = kept->boxMin;
            b = kept->boxMax;
        });
    }

    std::string GetBoltParams(host::ElementId boltGroup) override {
        return Recorded("GetBoltParams", [&] {
            Fault("ModelServer.GetBoltParams");
            std::optional<json> args;
            DocumentCall([&] {
                // Every creation record the document visits for this id is looked at, and one made
                // by CreateBolts supplies the arguments. If several match, the last one visited
                // wins.
                Doc().VisitElementCreation(boltGroup, [&](const ElementRecord& e) {
                    if (e.op == "CreateBolts") args = e.args;
                });
            });
            if (!args) ThrowNotFound("GetBoltParams: element " + std::to_string(boltGroup) + " is not a bolt group");
            // Fields are found by name through CreateBolts' field table, not by a fixed position.
            // A bad index makes at() throw, and Recorded then logs the refusal.
            const auto field = [&](std::string_view name) -> const json& {
                return args->at(*host::records::FieldIndex("CreateBolts", name));
            };
            const json& bolt = field("bolt");
            const auto units = Doc().Units();
            const double diameter = bolt.at("diameter").get<double>();
            // The bolt count is rows times bolts per row. Two rows of three give 6.
            const std::int32_t total = field("rows").get<std::int32_t>() * field("count").get<std::int32_t>();
            // The hole diameter is taken from the catalogue for the document's units and the
            // bolt's diameter.
            return FormatBoltText({diameter, bolt.at("grade").get<std::string>(),
                                   HoleDiameter(SessionCatalogs(session_), units, diameter), total, units});
        });
    }

    void FillMaterials(QComboBox* list, std::int32_t kind) override {
        Fault("ModelServer.FillMaterials");
        if (!list) throw host::HostError(host::errObjectNotSet, "Object variable or With block variable not set");
        // Kind 1 lists profile materials and kind 2 lists plate materials. Any other kind is
        // refused before the list is touched.
        if (kind != 1 && kind != 2)
            ThrowInvalid("FillMaterials: kind " + std::to_string(kind) + " (1 profile, 2 plate materials)");
        std::vector<ListEntry> entries;
        for (const auto& m : SessionCatalogs(session_).materials)
            if (kind == 1 ? m.forProfiles : m.forPlates) entries.push_back({m.name, std::nullopt});
        FillList("FillMaterials", list, entries);
    }

    void FillWeldTypes(QComboBox* list) override {
        Fault("ModelServer.FillWeldTypes");
        if (!list) throw host::HostError(host::errObjectNotSet, "Object variable or With block variable not set");
        std::vector<ListEntry> entries;
        for (const auto& w : SessionCatalogs(session_).weldTypes) entries.push_back({w.name, w.code});
        FillList("FillWeldTypes", list, entries);
    }

    void ManageProfiles() override {
        Fault("ModelServer.ManageProfiles");
        // Without a callback in the session this call does nothing and raises no error.
        if (session_ && session_->manageProfiles) session_->manageProfiles();
    }

    void ManageFamilies() override {
        Fault("ModelServer.ManageFamilies");
        if (session_ && session_->manageFamilies) session_->manageFamilies();
    }

private:
    Document& Doc() { return SessionDocument(session_); }

    // A refused call of a generation is written down for the host, which keeps only whole generations.
    template <class F>
    auto Recorded(const char* op, F&& call) -> decltype(call()) {
        try {
            return call();
        } catch (const std::exception& e) {
            const std::string what = e.what();
            // Most refusals already begin with the operation's name.
            if (session_)
                session_->refusedCalls.push_back(what.rfind(op, 0) == 0 ? what : std::string(op) + ": " + what);
            throw;
        }
    }

    // The dialogs' side fills the control; a host without dialogs has no list to fill.
    void FillList(const char* op, QComboBox* list, const std::vector<ListEntry>& entries) {
        // A missing session or fillList callback is a host failure, not an empty list.
        if (!session_ || !session_->fillList)
            throw host::HostError(host::errHostFailure, std::string(op) + ": this host shows no dialogs");
        session_->fillList(list, entries);
    }

    // A pass is active only when an id list was given, it is not finished and it is inside a pass.
    // Outside one, elements get new ids and keep the owner passed in.
    WbIdList* ActivePass() const { return ids_ && !ids_->Finished() && ids_->InPass() ? ids_.get() : nullptr; }

    // Inside a pass the new element belongs to the pass's macro object and takes over the next old id.
    host::ElementId Create(const char* op, const JsonArgs& args, host::ElementId owner = 0,
                           host::ElementId target = 0) {
        // The record is checked against its field table before it is built, so a record with the
        // wrong field count is never written.
        RequireLayout(op, args);
        ElementText e;
        e.op = op;
        e.args = args.Text();
        e.macro = owner;
        e.target = target;
        std::optional<host::ElementId> reuse;
        WbIdList* pass = ActivePass();
        if (pass) {
            // Owner 0 means the element belongs to the macro object of the running pass.
            if (e.macro == 0) e.macro = pass->PassMacro();
            reuse = pass->NextReusableId();
        }
        const auto id = DocumentCall([&] { return Doc().InsertElement(std::move(e), reuse); });
        // The old id is used up only after the insert succeeds, so a failed insert leaves it for
        // the next element. With old ids [7, 9], the first two new elements become 7 and 9, and a
        // third gets a new id.
        if (pass && reuse) pass->ConsumeReusableId();
        return id;
    }

    // The document keeps the catalogue entry of every profile its elements use (the dump's boxes).
    // Every record is written as its operation's field table names it; readers rely on nothing else.
    static void RequireLayout(const char* op, const JsonArgs& args) {
        const auto* table = host::records::FindOperation(op);
        if (!table || table->fields.size() != args.Count())
            ThrowInvalid(std::string(op) + ": the record does not match the operation's field table");
    }

    host::ElementId CreateWithProfile(const Profile& profile, const char* op, const JsonArgs& args) {
        auto& doc = Doc();
        return DocumentCall([&] {
            // Writing the element and remembering its profile share one Step, which is committed
            // only after both have run.
            Document::Step step(doc);
            const auto id = Create(op, args);
            doc.RememberProfile(profile);
            step.Commit();
            return id;
        });
    }

    void ChangeWithRow(const char* op, host::ElementId target, host::ElementId owner, const JsonArgs& args,
                       const JsonArgs& rest) {
        auto& doc = Doc();
        DocumentCall([&] {
            Document::Step step(doc);
            Create(op, args, owner, target);
            doc.AppendChangeText(target, op, rest.Text());
            step.Commit();
        });
    }

    void RequireMacro(const char* op, host::ElementId id) {
        if (!DocumentCall([&] { return Doc().IsMacro(id); }))
            ThrowNotFound(std::string(op) + ": unknown macro object " + std::to_string(id));
    }

    void RequireOwner(const char* op, host::ElementId owner) {
        // Owner 0 means no owner and needs no check. Any other id must be a macro object.
        if (owner != 0) RequireMacro(op, owner);
    }

    void RequireElement(const char* op, host::ElementId id, const char* createdBy = nullptr) {
        const auto createdWith = DocumentCall([&] { return Doc().ElementOp(id); });
        if (!createdWith) ThrowNotFound(std::string(op) + ": element " + std::to_string(id) + " does not exist");
        // With createdBy given, the element must have been made by that operation. CreatePlate
        // reads as "plate" in the message, and any other operation is named as it is.
        if (createdBy && *createdWith != createdBy)
            ThrowInvalid(std::string(op) + ": element " + std::to_string(id) + " is no " +
                         (std::string(createdBy) == "CreatePlate" ? "plate" : createdBy));
    }

    const Profile& RequireProfile(const char* op, const std::string& name) {
        const auto* p = FindCatalogProfile(SessionCatalogs(session_), name);
        if (!p) ThrowNotFound(std::string(op) + ": unknown profile '" + name + "'");
        return *p;
    }

    std::shared_ptr<Session> session_;
    // The list is still held after Finish, so ActivePass and AnotherPass check Finished before
    // they use it.
    std::shared_ptr<WbIdList> ids_;
    std::int32_t passMode_ = 0;
};

} // namespace

std::shared_ptr<host::ModelServer> MakeModelServer(std::shared_ptr<Session> session) {
    return std::make_shared<WbModelServer>(std::move(session));
}

// Each call makes a new id list, and its constructor clears the session's refusedCalls, so a
// generation counts only its own refusals.
std::shared_ptr<host::IdList> MakeIdList(std::shared_ptr<Session> session) {
    return std::make_shared<WbIdList>(std::move(session));
}

} // namespace wb
