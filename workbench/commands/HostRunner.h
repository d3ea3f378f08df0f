// Loads the component module and runs its commands the way the structural application does, under both protocols.
#pragma once

#include "component/host/Host.h"
#include "component/host/Module.h"
#include "workbench/modelserver/HostApps.h"
#include "workbench/modelserver/Session.h"

#include <filesystem>
#include <memory>
#include <string>

namespace wb {

class Document;

// The loaded libStrHelko4: beside the program (../lib), or in $HELKO_MODULE_DIR.
class ComponentModule {
public:
    static std::shared_ptr<ComponentModule> Load(const std::filesystem::path& file = {});
    static std::filesystem::path DefaultPath();
    ~ComponentModule();

    void RegisterHost(const std::shared_ptr<host::HostFactory>& factory);
    // Throws std::runtime_error naming the ProgID when the module does not know it.
    std::shared_ptr<host::Dispatch> CreateObject(const std::string& progId);

private:
    ComponentModule() = default;
    void* handle_ = nullptr;
    StrHelko4RegisterHostFn registerHost_ = nullptr;
    StrHelko4CreateObjectFn createObject_ = nullptr;
};

class HostRunner {
public:
    // A session on the document with the shipped catalogs, the user's settings folder and output to standard error.
    static std::shared_ptr<Session> MakeSession(std::shared_ptr<Document> document);

    explicit HostRunner(std::shared_ptr<Session> session, std::shared_ptr<ComponentModule> module = {});
    ~HostRunner();

    std::shared_ptr<Session> session;
    std::shared_ptr<ComponentModule> module;
    std::shared_ptr<host::StructApp> structApp;
    std::shared_ptr<host::CadApp> cadApp;
    std::shared_ptr<WbMacroCookie> cookie;         // of the last advanced command
    std::shared_ptr<host::Dispatch> lastCommand;   // the last command object created

    // Plain protocol: QuorMacro_Run returns when the command is over.
    bool RunPlain(const std::string& progId);
    // Advanced protocol: QuorAMacro_Run only; it returns with the modeless dialog open. Posted commands
    // (PostCommand) run from the event loop and call QuorAMacro_RunCmd on lastCommand. Needs the application.
    bool RunAdvanced(const std::string& progId);
    // Processes the event loop until the advanced command's cookie is finished (or no command is open).
    void RunEventLoopUntilFinished();
};

} // namespace wb
