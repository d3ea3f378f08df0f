// Last-used parameter values and object settings of one macro, kept per user in the settings folder.
#pragma once

#include "component/host/Params.h"
#include "workbench/modelserver/Session.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace wb {

class WbDefaultsServer : public host::DefaultsServer {
public:
    explicit WbDefaultsServer(std::shared_ptr<Session> session);

    void Init(const std::string& macroKey, std::int32_t version,
              const std::shared_ptr<host::ModelServer>& modelServer) override;
    bool DefaultsExist() override;
    void SaveParams(const std::shared_ptr<host::ParamList>& params) override;
    void SaveObject(const std::shared_ptr<host::BoltSelector>& object, std::int32_t slot) override;
    void LoadObject(const std::shared_ptr<host::BoltSelector>& object, std::int32_t slot) override;

    // The last-used value of a parameter id, when one was saved for this macro.
    std::optional<host::Variant> LastUsed(std::int16_t id) const;

    const std::string& MacroKey() const { return macroKey_; }
    // Where this macro's values live (empty before Init or without a settings folder).
    const std::filesystem::path& File() const { return file_; }

private:
    struct ObjectSettings {
        double diameter = 0.0;
        std::string grade;
    };
    // Reads the file, or the shipped one while the user has none; a damaged one counts as empty and is reported once.
    void Load(bool reportDamage);
    // Why the loaded values are not what the dialog accepts (the first such value); empty when they are.
    std::string RefusedValue() const;
    // The values shipped in the data folder for this macro and unit system; empty when the store must start empty
    // (HELKO_NO_SHIPPED_DEFAULTS=1).
    std::filesystem::path ShippedFile() const;
    void Store();
    nlohmann::json ToJson() const;
    void RequireInit() const;

    std::shared_ptr<Session> session_;
    std::string macroKey_;
    std::int32_t version_ = 0;
    UnitSystem units_ = UnitSystem::Metric;  // the document's: last-used values are kept per unit system
    std::string UnitsName() const;
    std::filesystem::path file_;
    bool initialised_ = false;
    std::map<std::int16_t, host::Variant> params_;
    std::map<std::int32_t, ObjectSettings> objects_;
};

} // namespace wb
