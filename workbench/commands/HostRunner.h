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

class ComponentServices;
class DialogSide;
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

// What one run of a component command did: whether the module answered the call, and the generations it
// committed to the document or had rolled back. Commands read their outcome from here.
struct ComponentRun {
    bool answered = false;         // the macro protocol's Run returned true
    std::int64_t generated = 0;    // generations committed (IdList.Finish on a staircase)
    std::int64_t dropped = 0;      // generations rolled back for a refused model-server call
    bool Generated() const { return generated > 0; }
    explicit operator bool() const { return answered; }
};

class HostRunner {
public:
    // A session on the document with the shipped catalogs, the user's settings folder and output to standard error.
    static std::shared_ptr<Session> MakeSession(std::shared_ptr<Document> document);

    // A runner for commands without a dialog (Update): the module gets the common library's services, and posted
    // work runs at once.
    HostRunner(std::shared_ptr<Session> session, ComponentServices& services, std::shared_ptr<ComponentModule> module = {});
    // A runner whose commands may open dialogs: posted work runs from the dialogs' event loop (unless the session
    // posts its own way), and the advanced protocol can wait on it. `dialogs` outlives the runner.
    HostRunner(std::shared_ptr<Session> session, DialogSide& dialogs, std::shared_ptr<ComponentModule> module = {});
    ~HostRunner();

    std::shared_ptr<Session> session;
    std::shared_ptr<ComponentModule> module;
    std::shared_ptr<host::StructApp> structApp;
    std::shared_ptr<host::CadApp> cadApp;
    std::shared_ptr<WbMacroCookie> cookie;         // of the last advanced command
    std::shared_ptr<host::Dispatch> lastCommand;   // the last command object created

    // Plain protocol: QuorMacro_Run returns when the command is over.
    ComponentRun RunPlain(const std::string& progId);
    // Advanced protocol: QuorAMacro_Run only; it returns with the modeless dialog open. Posted commands
    // (PostCommand) run from the event loop and call QuorAMacro_RunCmd on lastCommand. Needs the application.
    // What it generated so far; RunEventLoopUntilFinished tells the rest.
    ComponentRun RunAdvanced(const std::string& progId);
    // Processes the event loop until the advanced command's cookie is finished (or no command is open); at once
    // for a runner without dialogs.
    // Answers what the command generated since RunAdvanced.
    ComponentRun RunEventLoopUntilFinished();

private:
    ComponentRun Since(bool answered) const;

    DialogSide* dialogs_ = nullptr;
    std::int64_t generatedBefore_ = 0, droppedBefore_ = 0;  // the session's counts when the last run began
};

} // namespace wb
