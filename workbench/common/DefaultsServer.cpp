// Last-used values: one JSON file per macro key in the user's settings folder, written atomically.
#include "workbench/common/DefaultsServer.h"

#include "component/host/Host.h"
#include "workbench/common/ConfigFiles.h"
#include "workbench/common/DocumentUnits.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/document/StaircaseValues.h"
#include "workbench/document/VariantJson.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace wb {

using host::HostError;

WbDefaultsServer::WbDefaultsServer(std::shared_ptr<Session> session) : session_(std::move(session)) {}

void WbDefaultsServer::Init(const std::string& macroKey, std::int32_t version,
                            const std::shared_ptr<host::ModelServer>& /*modelServer*/) {
    Fault("DefaultsServer.Init");
    macroKey_ = macroKey;
    version_ = version;
    initialised_ = true;
    file_.clear();
    // One file per unit system: a millimetre value must never reach an imperial dialog, nor the reverse.
    if (session_ && !session_->configDir.empty()) {
        units_ = DocumentUnits(session_);
        file_ = session_->configDir / "defaults" /
                (SafeFileName(macroKey) + (units_ == UnitSystem::Metric ? ".metric.json" : ".imperial.json"));
    }
    Load(true);
}

void WbDefaultsServer::RequireInit() const {
    if (!initialised_) throw HostError(host::errHostFailure, "The defaults store is not initialised");
}

std::filesystem::path WbDefaultsServer::ShippedFile() const {
    // Tests of a first run without last-used values ask for an empty store.
    if (const char* off = std::getenv("HELKO_NO_SHIPPED_DEFAULTS"); off && *off && std::string(off) != "0") return {};
    const std::filesystem::path data =
        session_ && session_->catalogs ? session_->catalogs->dataDir : Catalogs::DefaultDataDir();
    return data / "defaults" / file_.filename();
}

void WbDefaultsServer::Load(bool reportDamage) {
    params_.clear();
    objects_.clear();
    if (file_.empty()) return;
    // A new installation starts from the values shipped for this unit system, as a detailer would first set them;
    // the user's own file replaces them as soon as there is one.
    std::error_code ec;
    const bool own = std::filesystem::exists(file_, ec) || ec;
    const std::filesystem::path from = own ? file_ : ShippedFile();
    if (from.empty()) return;
    const JsonRead read = ReadJsonFile(from);
    if (!read.json) {
        if (reportDamage && !read.error.empty() && session_ && session_->output)
            session_->output("The last-used values of " + macroKey_ + " are damaged and were ignored.");
        return;
    }
    const nlohmann::json& json = *read.json;
    try {
        // Values of another version of the macro may not mean the same any more.
        if (!json.is_object()) throw std::runtime_error("not an object");
        if (json.value("version", version_) != version_) return;
        if (const auto it = json.find("params"); it != json.end() && it->is_object()) {
            for (const auto& [id, value] : it->items()) {
                const int number = std::stoi(id);
                if (number < -32768 || number > 32767) continue;
                params_[static_cast<std::int16_t>(number)] = FromJson(value);
            }
        }
        if (const auto it = json.find("objects"); it != json.end() && it->is_object()) {
            for (const auto& [slot, settings] : it->items())
                objects_[std::stoi(slot)] = {settings.at("diameter").get<double>(),
                                             settings.at("grade").get<std::string>()};
        }
        // Values of the other unit system (or of a file that does not say) are not this document's.
        if (json.value("units", std::string()) != UnitsName()) {
            params_.clear();
            objects_.clear();
        }
        // A value the dialog refuses would be shown and refused at every OK: the file is not used at all.
        if (const auto refused = RefusedValue(); !refused.empty()) {
            params_.clear();
            objects_.clear();
            if (reportDamage && session_ && session_->output)
                session_->output("The last-used values of " + macroKey_ + " in " + from.string() +
                                 " were ignored: " + refused + ".");
            return;
        }
    } catch (const std::exception&) {
        params_.clear();
        objects_.clear();
        if (reportDamage && session_ && session_->output)
            session_->output("The last-used values of " + macroKey_ + " are damaged and were ignored.");
    }
}

std::string WbDefaultsServer::RefusedValue() const {
    if (macroKey_ != kStaircaseMacroKey) return {};
    for (const auto& [id, value] : params_) {
        const auto* rule = FindStaircaseValue(id);
        if (!rule || value.IsEmpty()) continue;
        std::string why;
        if (value.IsList())
            why = "is a list";
        else if (value.IsNumber() && rule->kind != ValueKind::Text)
            why = NumberProblem(*rule, value.ToNumber(), units_);
        else
            why = TextProblem(*rule, value.ToText(), units_);
        if (!why.empty()) {
            // Problems about a number begin with it; the others read after the value's name.
            return ValueName(*rule) + " " + why;
        }
    }
    return {};
}

nlohmann::json WbDefaultsServer::ToJson() const {
    nlohmann::json json;
    json["macroKey"] = macroKey_;
    json["version"] = version_;
    json["units"] = UnitsName();
    json["params"] = nlohmann::json::object();
    for (const auto& [id, value] : params_) json["params"][std::to_string(id)] = wb::ToJson(value);
    json["objects"] = nlohmann::json::object();
    for (const auto& [slot, settings] : objects_)
        json["objects"][std::to_string(slot)] = {{"diameter", settings.diameter}, {"grade", settings.grade}};
    return json;
}

void WbDefaultsServer::Store() {
    if (file_.empty()) throw HostError(host::errHostFailure, "No settings folder for last-used values");
    WriteJsonFileAtomically(file_, ToJson());
}

bool WbDefaultsServer::DefaultsExist() {
    Fault("DefaultsServer.DefaultsExist");
    RequireInit();
    return !params_.empty();
}

void WbDefaultsServer::SaveParams(const std::shared_ptr<host::ParamList>& params) {
    Fault("DefaultsServer.SaveParams");
    RequireInit();
    host::ParamList& list = host::Use(params);
    std::map<std::int16_t, host::Variant> values;
    for (const std::int16_t id : list.Ids()) values[id] = host::Use(list.Item(id)).Value();
    // Another command may have saved meanwhile: start from what the file holds now.
    Load(false);
    params_ = std::move(values);
    Store();
}

void WbDefaultsServer::SaveObject(const std::shared_ptr<host::BoltSelector>& object, std::int32_t slot) {
    Fault("DefaultsServer.SaveObject");
    RequireInit();
    host::BoltSelector& bolts = host::Use(object);
    ObjectSettings settings{bolts.Diameter(), bolts.Grade()};
    Load(false);
    objects_[slot] = std::move(settings);
    Store();
}

void WbDefaultsServer::LoadObject(const std::shared_ptr<host::BoltSelector>& object, std::int32_t slot) {
    Fault("DefaultsServer.LoadObject");
    RequireInit();
    host::BoltSelector& bolts = host::Use(object);
    const auto it = objects_.find(slot);
    if (it == objects_.end()) return;
    bolts.Diameter(it->second.diameter);
    bolts.Grade(it->second.grade);
}

std::string WbDefaultsServer::UnitsName() const { return units_ == UnitSystem::Metric ? "metric" : "imperial"; }

std::optional<host::Variant> WbDefaultsServer::LastUsed(std::int16_t id) const {
    const auto it = params_.find(id);
    if (it == params_.end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<host::DefaultsServer> MakeDefaultsServer(std::shared_ptr<Session> session) {
    return std::make_shared<WbDefaultsServer>(std::move(session));
}

} // namespace wb
