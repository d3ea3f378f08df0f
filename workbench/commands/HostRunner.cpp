// Running the component's commands under the plain and the advanced macro protocol.
#include "workbench/commands/HostRunner.h"

#include "workbench/commands/DialogSide.h"
#include "workbench/document/Document.h"

#include <iostream>
#include <stdexcept>

namespace wb {

namespace {

// The component reads the unit system from "MEASUREMENT" while the document's own record says what its lengths
// are: a variable that disagrees would have metric millimetres read as inches, so it is damage, not a setting.
void RequireAgreeingUnits(Document& document) {
    // A metric document agrees only when MEASUREMENT is the number 1 and an imperial one only when
    // it is 0. A missing value, a list, text, or any other number throws DocumentError.
    const host::Variant measurement = document.GetVariable("MEASUREMENT");
    const bool metric = document.Units() == UnitSystem::Metric;
    const bool agrees = measurement.IsNumber() && measurement.ToNumber() == (metric ? 1.0 : 0.0);
    if (agrees) return;
    // The message describes the bad value by its kind: "missing" for an empty variant, "a list"
    // for a list, and otherwise its text in quotes.
    const std::string shown = measurement.IsEmpty() ? std::string("missing")
                              : measurement.IsList() ? std::string("a list")
                                                     : "'" + measurement.ToText() + "'";
    throw DocumentError(document.Path().string() + ": damaged helko document (its unit variable MEASUREMENT is " +
                        shown + ", but the document is " + (metric ? "metric, which is 1" : "imperial, which is 0") +
                        ")");
}

} // namespace

std::shared_ptr<Session> HostRunner::MakeSession(std::shared_ptr<Document> document) {
    // A null document skips the unit check, and the session is made with no document.
    if (document) RequireAgreeingUnits(*document);
    auto session = std::make_shared<Session>();
    session->document = std::move(document);
    session->catalogs = Catalogs::Load(Catalogs::DefaultDataDir());
    session->configDir = Session::DefaultConfigDir();
    // Empty messages are dropped, so a command that reports nothing prints no blank line.
    session->output = [](const std::string& message) {
        if (!message.empty()) std::cerr << message << '\n';
    };
    return session;
}

// Without a module argument, the module is loaded from ComponentModule::Load's default. Both
// application objects are built on the shared session before the host factory is registered with
// the module.
HostRunner::HostRunner(std::shared_ptr<Session> s, ComponentServices& services, std::shared_ptr<ComponentModule> m)
    : session(std::move(s)), module(m ? std::move(m) : ComponentModule::Load()) {
    structApp = MakeStructApp(session);
    cadApp = MakeCadApp(session);
    module->RegisterHost(services.MakeHostFactory(session));
}

HostRunner::HostRunner(std::shared_ptr<Session> s, DialogSide& dialogs, std::shared_ptr<ComponentModule> m)
    : HostRunner(std::move(s), static_cast<ComponentServices&>(dialogs), std::move(m)) {
    // The dialogs are remembered so RunEventLoopUntilFinished can wait on them. A post callback
    // the session already has is kept.
    dialogs_ = &dialogs;
    // Posted macro commands run from the event loop, after the current event, as the host runs them.
    if (!session->post) session->post = [&dialogs](std::function<void()> work) { dialogs.Post(std::move(work)); };
}

HostRunner::~HostRunner() = default;

// Counts are the session's totals minus those saved when the last run began. For example, 7
// finished at the start and 10 now gives generated 3.
ComponentRun HostRunner::Since(bool answered) const {
    return {answered, session->generationsFinished - generatedBefore_, session->generationsDropped - droppedBefore_};
}

ComponentRun HostRunner::RunPlain(const std::string& progId) {
    // The starting counts are saved before the command object is created, so anything it generates
    // from creation on is counted.
    generatedBefore_ = session->generationsFinished;
    droppedBefore_ = session->generationsDropped;
    lastCommand = module->CreateObject(progId);
    auto* macro = dynamic_cast<host::QuorMacro*>(lastCommand.get());
    if (!macro) throw std::runtime_error(progId + " does not answer the plain macro protocol");
    auto tolp = structApp;
    auto mirv = cadApp;
    const bool ok = macro->QuorMacro_Run(tolp, mirv);
    // A plain Create or Modify never ends its document command itself: the host closes it when Run returns.
    session->document->CloseOpenCommand();
    return Since(ok);
}

ComponentRun HostRunner::RunAdvanced(const std::string& progId) {
    generatedBefore_ = session->generationsFinished;
    droppedBefore_ = session->generationsDropped;
    lastCommand = module->CreateObject(progId);
    auto* macro = dynamic_cast<host::QuorAMacro*>(lastCommand.get());
    if (!macro) throw std::runtime_error(progId + " does not answer the advanced macro protocol");
    // Posted commands capture only weak references, so a queued RunCmd keeps neither the command
    // nor the applications alive. Once lastCommand is replaced or released, a later post does
    // nothing.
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
    // The counts reflect only what the command generated before Run returned; work posted from its
    // dialog is counted by RunEventLoopUntilFinished.
    return Since(macro->QuorAMacro_Run(hostCookie, tolp, mirv));
}

ComponentRun HostRunner::RunEventLoopUntilFinished() {
    // Without dialogs, or when the loop wait returns false, no document command is closed.
    // Otherwise the open command is closed, as RunPlain does.
    if (!dialogs_ || !dialogs_->RunEventLoopUntil([this] { return !cookie || cookie->finished; })) return Since(true);
    session->document->CloseOpenCommand();
    return Since(true);
}

} // namespace wb
