// The advanced command's cookie: activity, registered commands and posted command indexes.
#include "workbench/modelserver/HostApps.h"

#include "workbench/faults/FaultPlan.h"

namespace wb {

WbMacroCookie::WbMacroCookie(std::shared_ptr<Session> session, std::function<void(std::int32_t)> runCmd)
    : session_(std::move(session)), runCmd_(std::move(runCmd)) {}

void WbMacroCookie::SetActive(std::int32_t flag) {
    Fault("MacroCookie.SetActive");
    active = flag != 0;
    activeCalls.push_back(flag);
}

void WbMacroCookie::RegisterCommand(const std::string& name, std::int32_t /*flags*/) {
    Fault("MacroCookie.RegisterCommand");
    registered.push_back(name);
}

// Posted work runs later from the host's event loop; without one it runs at once.
void WbMacroCookie::PostCommand(std::int32_t cmdIdx) {
    Fault("MacroCookie.PostCommand");
    posted.push_back(cmdIdx);
    if (!runCmd_) return;
    if (session_ && session_->post)
        session_->post([run = runCmd_, cmdIdx] { run(cmdIdx); });
    else
        runCmd_(cmdIdx);
}

void WbMacroCookie::Finish() {
    Fault("MacroCookie.Finish");
    finished = true;
    active = false;
}

} // namespace wb
