// Running the component's commands under the plain and the advanced macro protocol.
#include "workbench/commands/HostRunner.h"

#include "workbench/commands/DialogSide.h"
#include "workbench/document/Document.h"

#include <iostream>
#include <stdexcept>

namespace wb {

std::shared_ptr<Session> HostRunner::MakeSession(std::shared_ptr<Document> document) {
    auto session = std::make_shared<Session>();
    session->document = std::move(document);
    session->catalogs = Catalogs::Load(Catalogs::DefaultDataDir());
    session->configDir = Session::DefaultConfigDir();
    session->output = [](const std::string& message) {
        if (!message.empty()) std::cerr << message << '\n';
    };
    // Posted macro commands run from the event loop, after the current event, as the host runs them.
    session->post = [](std::function<void()> work) {
        if (const auto side = InstalledDialogSide())
            side->Post(std::move(work));
        else
            work();
    };
    return session;
}

HostRunner::HostRunner(std::shared_ptr<Session> s, std::shared_ptr<ComponentModule> m)
    : session(std::move(s)), module(m ? std::move(m) : ComponentModule::Load()) {
    structApp = MakeStructApp(session);
    cadApp = MakeCadApp(session);
    module->RegisterHost(RequireDialogSide()->MakeHostFactory(session));
}

HostRunner::~HostRunner() = default;

bool HostRunner::RunPlain(const std::string& progId) {
    lastCommand = module->CreateObject(progId);
    auto* macro = dynamic_cast<host::QuorMacro*>(lastCommand.get());
    if (!macro) throw std::runtime_error(progId + " does not answer the plain macro protocol");
    auto tolp = structApp;
    auto mirv = cadApp;
    const bool ok = macro->QuorMacro_Run(tolp, mirv);
    // A plain Create or Modify never ends its document command itself: the host closes it when Run returns.
    session->document->CloseOpenCommand();
    return ok;
}

bool HostRunner::RunAdvanced(const std::string& progId) {
    lastCommand = module->CreateObject(progId);
    auto* macro = dynamic_cast<host::QuorAMacro*>(lastCommand.get());
    if (!macro) throw std::runtime_error(progId + " does not answer the advanced macro protocol");
    std::weak_ptr<host::Dispatch> weakCommand = lastCommand;
    std::weak_ptr<host::StructApp> weakTolp = structApp;
    std::weak_ptr<host::CadApp> weakMirv = cadApp;
    cookie = std::make_shared<WbMacroCookie>(session, [weakCommand, weakTolp, weakMirv](std::int32_t index) {
        auto command = weakCommand.lock();
        auto* advanced = dynamic_cast<host::QuorAMacro*>(command.get());
        if (!advanced) return;
        auto tolp = weakTolp.lock();
        auto mirv = weakMirv.lock();
        std::int32_t idx = index;
        advanced->QuorAMacro_RunCmd(idx, tolp, mirv);
    });
    std::shared_ptr<host::MacroCookie> hostCookie = cookie;
    auto tolp = structApp;
    auto mirv = cadApp;
    return macro->QuorAMacro_Run(hostCookie, tolp, mirv);
}

void HostRunner::RunEventLoopUntilFinished() {
    const auto side = InstalledDialogSide();
    if (!side || !side->RunEventLoopUntil([this] { return !cookie || cookie->finished; })) return;
    session->document->CloseOpenCommand();
}

} // namespace wb
