// The parameters of a command without dialog, each registered under its id with its default.
#include "component/host/Host.h"
#include "workbench/common/ParamCtrl.h"
#include "workbench/common/ParamRegistry.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/faults/FaultPlan.h"

namespace wb {

namespace {

class WbParamSet : public host::ParamSet {
public:
    std::vector<std::int16_t> Ids() override {
        Fault("ParamSet.Ids");
        return registry_.Ids();
    }

    std::shared_ptr<host::ParamCtrl> Item(std::int16_t id) override {
        Fault("ParamSet.Item");
        return registry_.Item(id);
    }

    void Add(const std::shared_ptr<host::ParamCtrl>& param, const host::Variant& defaultValue,
             const std::string& unitLabel, std::int16_t id) override {
        Fault("ParamSet.Add");
        host::ParamCtrl& p = host::Use(param);
        if (auto* own = dynamic_cast<WbParamCtrl*>(&p)) own->Register(defaultValue, unitLabel, id);
        p.Value(defaultValue);
        registry_.Put(id, param);
    }

private:
    ParamRegistry registry_;
};

} // namespace

std::shared_ptr<host::ParamSet> MakeParamSet(std::shared_ptr<Session> /*session*/) {
    return std::make_shared<WbParamSet>();
}

} // namespace wb
