// Object utilities: stored parameter values of a macro object, moving it, the weld mode code and the user axes.
#include "workbench/modelserver/ModelFactories.h"

#include "component/host/Use.h"
#include "workbench/faults/FaultPlan.h"
#include "workbench/modelserver/HostSupport.h"

namespace wb {

namespace {

class WbObjectUtils : public host::ObjectUtils {
public:
    explicit WbObjectUtils(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    // Values are kept under the parameter ids with their kind (number or text). Reading leaves a parameter
    // whose id has no stored value as it is. The caller keeps the same list.
    void ExchangeParams(host::ElementId macroObject, std::shared_ptr<host::ParamCollection>& list,
                        std::int32_t direction) override {
        Fault("ObjectUtils.ExchangeParams");
        auto& params = host::Use(list);
        if (direction != -1 && direction != 0)
            ThrowInvalid("ExchangeParams: direction " + std::to_string(direction) + " (-1 read, 0 store)");
        auto& doc = SessionDocument(session_);
        if (!DocumentCall([&] { return doc.IsMacro(macroObject); }))
            ThrowNotFound("ExchangeParams: unknown macro object " + std::to_string(macroObject));
        if (direction == -1) {
            const auto stored = DocumentCall([&] { return doc.StoredParams(macroObject); });
            for (const auto id : params.Ids()) {
                const auto it = stored.find(id);
                if (it != stored.end()) host::Use(params.Item(id)).Value(it->second);
            }
            return;
        }
        // Read every value first, so a parameter that fails stores nothing at all.
        std::vector<std::pair<std::int16_t, host::Variant>> values;
        for (const auto id : params.Ids()) values.emplace_back(id, host::Use(params.Item(id)).Value());
        DocumentCall([&] { doc.StoreParams(macroObject, values); });
    }

    void MoveMacroObject(host::ElementId macroObject, const host::Point& position) override {
        Fault("ObjectUtils.MoveMacroObject");
        auto& doc = SessionDocument(session_);
        if (!DocumentCall([&] { return doc.IsMacro(macroObject); }))
            ThrowNotFound("MoveMacroObject: unknown macro object " + std::to_string(macroObject));
        DocumentCall([&] { doc.MoveMacro(macroObject, position); });
    }

    std::int32_t WeldModeCode(bool withWelds) override {
        Fault("ObjectUtils.WeldModeCode");
        return withWelds ? 1 : 0;
    }

    void GetUcsAxes(host::Vector& xAxis, host::Vector& yAxis) override {
        Fault("ObjectUtils.GetUcsAxes");
        auto& doc = SessionDocument(session_);
        DocumentCall([&] { doc.GetUcsAxes(xAxis, yAxis); });
    }

private:
    std::shared_ptr<Session> session_;
};

} // namespace

std::shared_ptr<host::ObjectUtils> MakeObjectUtils(std::shared_ptr<Session> session) {
    return std::make_shared<WbObjectUtils>(std::move(session));
}

} // namespace wb
