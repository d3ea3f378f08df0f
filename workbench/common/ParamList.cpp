// The parameters of one dialog: each bound to its control, starting from its default or its last-used value.
#include "component/host/Host.h"
#include "workbench/common/DefaultsServer.h"
#include "workbench/common/ParamCtrl.h"
#include "workbench/common/ParamRegistry.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/document/StaircaseValues.h"
#include "workbench/faults/FaultPlan.h"

#include <optional>

namespace wb {

namespace {

class WbParamList : public host::ParamList {
public:
    explicit WbParamList(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    std::vector<std::int16_t> Ids() override {
        Fault("ParamList.Ids");
        return registry_.Ids();
    }

    std::shared_ptr<host::ParamCtrl> Item(std::int16_t id) override {
        Fault("ParamList.Item");
        return registry_.Item(id);
    }

    void Bind(const std::shared_ptr<host::ParamCtrl>& param, QWidget* control, const host::Variant& defaultValue,
              const std::string& unitLabel, std::int16_t id, bool /*flag1*/, bool /*flag2*/, std::int16_t decimals,
              bool /*lastFlag*/) override {
        Fault("ParamList.Bind");
        host::ParamCtrl& p = host::Use(param);
        host::Variant start = defaultValue;
        if (defaults_ && !modify_) {
            if (auto last = defaults_->LastUsed(id)) start = std::move(*last);
        }
        if (auto* own = dynamic_cast<WbParamCtrl*>(&p)) own->Attach(control, decimals, unitLabel, id);
        p.Value(start);
        registry_.Put(id, param);
        p.Sync(false);
    }

    void SetDefaults(const std::shared_ptr<host::DefaultsServer>& defaults, bool modify) override {
        Fault("ParamList.SetDefaults");
        // A modified object shows its stored values, never the last-used ones.
        defaults_ = std::dynamic_pointer_cast<WbDefaultsServer>(defaults);
        modify_ = modify;
    }

    void Transfer(bool fromControls) override {
        Fault("ParamList.Transfer");
        // Every parameter is moved even when one fails; the first failure is reported afterwards.
        std::optional<host::HostError> first;
        for (const auto& [id, param] : registry_.Entries()) {
            try {
                host::Use(param).Sync(fromControls);
            } catch (const host::HostError& e) {
                if (!first) first = e;
            }
        }
        if (first) throw *first;
    }

    bool ValidateAll(bool report) override {
        Fault("ParamList.ValidateAll");
        for (const auto& [id, param] : registry_.Entries())
            if (!host::Use(param).IsValid(report)) return false;
        return JointValuesValid(report);
    }

private:
    // Each value may keep its limits while together they make nothing: a level difference below 0, a tube
    // extension that leaves the tube no length. The staircase's list is judged by the host's table too.
    bool JointValuesValid(bool report) {
        if (!defaults_ || defaults_->MacroKey() != kStaircaseMacroKey) return true;
        std::optional<UnitSystem> units;
        const auto number = [&](std::int32_t id) -> std::optional<double> {
            for (const auto& [registered, param] : registry_.Entries()) {
                if (registered != id) continue;
                const auto* own = dynamic_cast<const WbParamCtrl*>(param.get());
                if (!own) return std::nullopt;
                if (own->UnitLabel() == "mm") units = UnitSystem::Metric;
                if (own->UnitLabel() == "in") units = UnitSystem::Imperial;
                return own->CurrentNumber();
            }
            return std::nullopt;
        };
        if (!number(4) || !units) return true;
        const auto problems = JointProblems(number, *units);
        if (problems.empty()) return true;
        if (report && session_ && session_->output)
            session_->output(std::string(problems.front().control) + ": " + problems.front().text);
        return false;
    }

    std::shared_ptr<Session> session_;
    ParamRegistry registry_;
    std::shared_ptr<WbDefaultsServer> defaults_;
    bool modify_ = false;
};

} // namespace

std::shared_ptr<host::ParamList> MakeParamList(std::shared_ptr<Session> session) {
    return std::make_shared<WbParamList>(std::move(session));
}

} // namespace wb
