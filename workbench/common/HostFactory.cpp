// The factory the module receives: each new CommonUtils belongs to the host's session.
#include "workbench/common/CommonUtils.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/faults/FaultPlan.h"

namespace wb {

namespace {

class WbHostFactory : public host::HostFactory {
public:
    explicit WbHostFactory(std::shared_ptr<Session> session) : session_(std::move(session)) {}
    std::shared_ptr<host::CommonUtils> NewCommonUtils() override {
        Fault("HostFactory.NewCommonUtils");
        return MakeCommonUtils(session_);
    }

private:
    std::shared_ptr<Session> session_;
};

} // namespace

std::shared_ptr<host::HostFactory> MakeHostFactory(std::shared_ptr<Session> session) {
    // The module's dialogs ask the model server for their lists; the form services fill them.
    InstallListFilling(session);
    return std::make_shared<WbHostFactory>(std::move(session));
}

} // namespace wb
