// The host application objects the component receives: CAD application, structural application and the advanced command's cookie.
#pragma once

#include "component/host/Host.h"
#include "workbench/modelserver/Session.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wb {

std::shared_ptr<host::CadApp> MakeCadApp(std::shared_ptr<Session> session);
std::shared_ptr<host::StructApp> MakeStructApp(std::shared_ptr<Session> session);

// The cookie of one advanced command. PostCommand queues runCmd(index) through Session::post,
// so the host calls QuorAMacro_RunCmd later, from its event loop. What the command did is readable for tests.
class WbMacroCookie : public host::MacroCookie {
public:
    WbMacroCookie(std::shared_ptr<Session> session, std::function<void(std::int32_t)> runCmd);

    void SetActive(std::int32_t flag) override;
    void RegisterCommand(const std::string& name, std::int32_t flags) override;
    void PostCommand(std::int32_t cmdIdx) override;
    void Finish() override;

    bool active = false;
    bool finished = false;
    std::vector<std::int32_t> activeCalls;   // every SetActive flag, in order
    std::vector<std::string> registered;     // registered command names
    std::vector<std::int32_t> posted;        // every posted index, in order

private:
    std::shared_ptr<Session> session_;
    std::function<void(std::int32_t)> runCmd_;
};

} // namespace wb
