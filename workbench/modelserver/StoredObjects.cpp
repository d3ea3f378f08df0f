// Stored objects on the document: numbered or text-keyed sections of numbered int and real fields.
// Changes stay with the object until Save writes them; Close forgets what was not saved.
#include "workbench/modelserver/ModelFactories.h"

#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/HostSupport.h"

#include <cmath>

namespace wb {

namespace {

struct StoredState {
    std::shared_ptr<Session> session;
    std::int32_t kind = 0;
    host::ElementId object = 0;
    bool selected = false;
    StoredSections sections;

    void RequireSelected(const char* op) const {
        if (!selected) throw host::HostError(host::errHostFailure, std::string(op) + ": no object is selected");
    }
};

class WbRecord : public host::Record {
public:
    WbRecord(std::shared_ptr<StoredState> state, std::string key) : state_(std::move(state)), key_(std::move(key)) {}

    std::int32_t GetInt(std::int32_t field) override {
        Fault("Record.GetInt");
        const auto& f = Field("Record.GetInt", field);
        if (!f.isInt) throw host::HostError(host::errTypeMismatch, Where(field) + " holds a real, not an integer");
        return static_cast<std::int32_t>(f.value);
    }

    double GetReal(std::int32_t field) override {
        Fault("Record.GetReal");
        const auto& f = Field("Record.GetReal", field);
        if (f.isInt) throw host::HostError(host::errTypeMismatch, Where(field) + " holds an integer, not a real");
        return f.value;
    }

    void SetInt(std::int32_t field, std::int32_t value) override {
        Fault("Record.SetInt");
        Section("Record.SetInt")[field] = StoredField{true, static_cast<double>(value)};
    }

    void SetReal(std::int32_t field, double value) override {
        Fault("Record.SetReal");
        Section("Record.SetReal")[field] = StoredField{false, value};
    }

private:
    std::string Where(std::int32_t field) const {
        return "field " + std::to_string(field) + " of section " + key_ + " of object " +
               std::to_string(state_->object);
    }

    StoredSection& Section(const char* op) {
        state_->RequireSelected(op);
        const auto it = state_->sections.find(key_);
        if (it == state_->sections.end())
            ThrowNotFound(std::string(op) + ": section " + key_ + " of object " + std::to_string(state_->object) +
                          " is gone");
        return it->second;
    }

    const StoredField& Field(const char* op, std::int32_t field) {
        const auto& section = Section(op);
        const auto it = section.find(field);
        if (it == section.end()) ThrowNotFound(std::string(op) + ": " + Where(field) + " is not stored");
        return it->second;
    }

    std::shared_ptr<StoredState> state_;
    std::string key_;
};

// Section keys are numbers or texts; a whole number is kept as its digits.
std::string SectionKey(const host::Variant& key) {
    if (key.IsNumber()) {
        const double n = key.ToNumber();
        if (n != std::floor(n)) ThrowInvalid("SectionList.Get: section number " + key.ToText() + " is not whole");
        return host::Variant::FormatNumber(n);
    }
    if (key.IsText() && !key.ToText().empty()) return key.ToText();
    ThrowInvalid("SectionList.Get: a section key is a number or a text");
}

class WbSectionList : public host::SectionList {
public:
    explicit WbSectionList(std::shared_ptr<StoredState> state) : state_(std::move(state)) {}

    std::shared_ptr<host::Record> Get(const host::Variant& key, bool create) override {
        Fault("SectionList.Get");
        state_->RequireSelected("SectionList.Get");
        const std::string k = SectionKey(key);
        if (!state_->sections.count(k)) {
            if (!create)
                ThrowNotFound("SectionList.Get: object " + std::to_string(state_->object) + " has no section " + k);
            state_->sections[k];
        }
        return std::make_shared<WbRecord>(state_, k);
    }

private:
    std::shared_ptr<StoredState> state_;
};

class WbStoredObject : public host::StoredObject {
public:
    WbStoredObject(std::shared_ptr<Session> session, std::int32_t kind) : state_(std::make_shared<StoredState>()) {
        state_->session = std::move(session);
        state_->kind = kind;
    }

    void Select(host::ElementId object) override {
        Fault("StoredObject.Select");
        auto& doc = SessionDocument(state_->session);
        if (!DocumentCall([&] { return doc.Exists(object); }))
            ThrowNotFound("StoredObject.Select: object " + std::to_string(object) + " does not exist");
        state_->sections = DocumentCall([&] { return doc.ReadStoredObject(state_->kind, object); });
        state_->object = object;
        state_->selected = true;
    }

    std::shared_ptr<host::SectionList> Sections() override {
        Fault("StoredObject.Sections");
        state_->RequireSelected("StoredObject.Sections");
        return std::make_shared<WbSectionList>(state_);
    }

    void Save() override {
        Fault("StoredObject.Save");
        state_->RequireSelected("StoredObject.Save");
        auto& doc = SessionDocument(state_->session);
        DocumentCall([&] { doc.WriteStoredObject(state_->kind, state_->object, state_->sections); });
    }

    void Close() override {
        Fault("StoredObject.Close");
        state_->selected = false;
        state_->object = 0;
        state_->sections.clear();
    }

private:
    std::shared_ptr<StoredState> state_;
};

class WbObjectServer : public host::ObjectServer {
public:
    explicit WbObjectServer(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    std::shared_ptr<host::StoredObject> Open(std::int32_t kind, std::int32_t /*flags*/) override {
        Fault("ObjectServer.Open");
        SessionDocument(session_);
        return std::make_shared<WbStoredObject>(session_, kind);
    }

private:
    std::shared_ptr<Session> session_;
};

} // namespace

std::shared_ptr<host::ObjectServer> MakeObjectServer(std::shared_ptr<Session> session) {
    return std::make_shared<WbObjectServer>(std::move(session));
}

} // namespace wb
