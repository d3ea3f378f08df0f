// The step database service: user object databases of the host answered from the shipped step databases.
#include "workbench/catalogs/UserObjects.h"

#include "component/host/HostError.h"
#include "workbench/faults/FaultPlan.h"

namespace wb {

namespace {

class StepParam final : public host::UserObjectParam {
public:
    StepParam(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
    std::string Name() override {
        Fault("UserObjectParam.Name");
        return name_;
    }
    host::Variant Value() override {
        Fault("UserObjectParam.Value");
        return host::Variant(value_);
    }

private:
    std::string name_, value_;
};

// Holds the catalogs alive, so a definition outlives the database object it came from.
class StepDef final : public host::UserObjectDef {
public:
    StepDef(std::shared_ptr<const Catalogs> catalogs, const StepObject& object)
        : catalogs_(std::move(catalogs)), object_(object) {}
    double Radius() override {
        Fault("UserObjectDef.Radius");
        return object_.radius;
    }
    std::int32_t Units() override {
        Fault("UserObjectDef.Units");
        return object_.units;
    }
    std::vector<std::shared_ptr<host::UserObjectParam>> Params() override {
        Fault("UserObjectDef.Params");
        std::vector<std::shared_ptr<host::UserObjectParam>> out;
        for (const auto& [name, value] : object_.params) out.push_back(std::make_shared<StepParam>(name, value));
        return out;
    }

private:
    std::shared_ptr<const Catalogs> catalogs_;
    const StepObject& object_;
};

class StepDatabaseView final : public host::UserObjectDatabase {
public:
    explicit StepDatabaseView(std::shared_ptr<const Catalogs> catalogs) : catalogs_(std::move(catalogs)) {}

    // Takes the file name as listed; the database name is accepted too, because the dialog reopens a
    // database by the name it read from it.
    void Open(const std::string& databaseFile) override {
        Fault("UserObjectDatabase.Open");
        const StepDatabase* db = catalogs_->FindStepDatabaseByFile(databaseFile);
        if (!db) db = catalogs_->FindStepDatabaseByName(databaseFile);
        if (!db) throw host::HostError(host::errNotFound, "Step database '" + databaseFile + "' not found");
        open_ = db;
        selected_ = nullptr;
    }
    std::string Description() override {
        Fault("UserObjectDatabase.Description");
        return Opened().description;
    }
    // Answers the description too, so that dialog and generation find the same database.
    std::string Caption() override {
        Fault("UserObjectDatabase.Caption");
        return Opened().description;
    }
    std::string Name() override {
        Fault("UserObjectDatabase.Name");
        return Opened().name;
    }
    host::Variant ListDatabases(const std::string& category, std::int32_t /*flag*/) override {
        Fault("UserObjectDatabase.ListDatabases");
        std::vector<host::Variant> files;
        for (const auto& db : catalogs_->stepDatabases)
            if (db.category == category) files.emplace_back(db.file);
        return host::Variant(std::move(files));
    }
    host::Variant ObjectNames() override {
        Fault("UserObjectDatabase.ObjectNames");
        std::vector<host::Variant> names;
        for (const auto& o : Opened().objects) names.emplace_back(o.name);
        return host::Variant(std::move(names));
    }
    void SelectObject(const std::string& name) override {
        Fault("UserObjectDatabase.SelectObject");
        const StepDatabase& db = Opened();
        for (const auto& o : db.objects)
            if (o.name == name) {
                selected_ = &o;
                return;
            }
        throw host::HostError(host::errNotFound, "Step '" + name + "' not found in '" + db.file + "'");
    }
    std::shared_ptr<host::UserObjectDef> SelectedObject() override {
        Fault("UserObjectDatabase.SelectedObject");
        if (!selected_) throw host::HostError(host::errObjectNotSet, "No step selected");
        return std::make_shared<StepDef>(catalogs_, *selected_);
    }

private:
    const StepDatabase& Opened() const {
        if (!open_) throw host::HostError(host::errObjectNotSet, "No step database open");
        return *open_;
    }

    std::shared_ptr<const Catalogs> catalogs_;
    const StepDatabase* open_ = nullptr;
    const StepObject* selected_ = nullptr;
};

class StepDatabaseServices final : public host::UserObjectServices {
public:
    explicit StepDatabaseServices(std::shared_ptr<const Catalogs> catalogs) : catalogs_(std::move(catalogs)) {}
    std::shared_ptr<host::UserObjectDatabase> NewDatabase() override {
        Fault("UserObjectServices.NewDatabase");
        return std::make_shared<StepDatabaseView>(catalogs_);
    }

private:
    std::shared_ptr<const Catalogs> catalogs_;
};

} // namespace

std::shared_ptr<host::UserObjectServices> MakeUserObjectServices(std::shared_ptr<const Catalogs> catalogs) {
    if (!catalogs) throw std::invalid_argument("MakeUserObjectServices: no catalogs");
    return std::make_shared<StepDatabaseServices>(std::move(catalogs));
}

} // namespace wb
