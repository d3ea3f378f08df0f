// helko create, modify and update: the component's commands run through the loaded module.
#include "workbench/app/Commands.h"

#include "workbench/app/DialogScript.h"
#include "workbench/app/HostRunner.h"
#include "workbench/app/PointPrompt.h"
#include "workbench/common/ServiceFactories.h"
#include "workbench/document/Document.h"
#include "workbench/document/Dump.h"

#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace wb::app {

namespace {

// The offscreen platform says so whenever a window is raised or activated; that is no news to a user.
QtMessageHandler g_standardMessages = nullptr;

void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
    if (g_standardMessages) g_standardMessages(type, context, message);
}

// One Qt application per process; offscreen unless a person is to see the dialog.
QApplication& EnsureApplication(bool gui) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    if (!gui && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!gui) g_standardMessages = qInstallMessageHandler(QuietOffscreenMessages);
    static int argc = 1;
    static char name[] = "helko";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

std::shared_ptr<Document> OpenOrCreate(const std::filesystem::path& path, const std::optional<std::string>& units) {
    if (std::filesystem::exists(path)) return Document::Open(path);
    return Document::Create(path, units && *units == "imperial" ? UnitSystem::Imperial : UnitSystem::Metric);
}

// Runs a dialog command (Create or Modify) with the script; answers the exit code.
int RunDialogCommand(HostRunner& runner, const std::string& progId, const DialogOptions& o) {
    std::vector<ControlAssignment> assignments;
    for (const auto& text : o.assignments) assignments.push_back(ParseAssignment(text));
    const bool scripted = !o.gui || !assignments.empty();
    const FinalButton button = o.gui ? FinalButton::None : (o.apply ? FinalButton::ApplyAndClose : FinalButton::OK);
    DialogScript script(std::move(assignments), button, [](const std::string& text) {
        std::cerr << "message: " << text << '\n';
    });
    if (scripted) script.Start();

    const auto before = runner.session->generationsFinished;
    if (o.advanced) {
        runner.RunAdvanced(progId);
        runner.RunEventLoopUntilFinished();
    } else {
        runner.RunPlain(progId);
    }
    if (!script.error().empty()) {
        std::cerr << "helko: " << script.error() << "; nothing was generated\n";
        return 1;
    }
    if (runner.session->generationsFinished == before) {
        std::cerr << "helko: nothing was generated\n";
        return 1;
    }
    return 0;
}

} // namespace

int RunCreate(const CreateOptions& o) {
    std::deque<host::Point> points;
    if (o.lower) points.push_back(ParsePoint(*o.lower));
    if (o.upper) points.push_back(ParsePoint(*o.upper));
    if (o.ucsX.has_value() != o.ucsY.has_value()) throw std::invalid_argument("give both --ucs-x and --ucs-y");
    EnsureApplication(o.gui);
    auto document = OpenOrCreate(o.document, o.units);
    if (o.ucsX) document->SetUcsAxes(ParsePoint(*o.ucsX), ParsePoint(*o.ucsY));
    auto session = HostRunner::MakeSession(document);
    session->pointSource = MakePointSource(std::move(points));
    if (o.welds) session->weldsWanted = *o.welds == "on";
    InstallManagerDialogs(session);
    HostRunner runner(session);
    return RunDialogCommand(runner, "StrHelko4.StrHelkoCreate", o);
}

int RunModify(const ModifyOptions& o) {
    EnsureApplication(o.gui);
    auto document = Document::Open(o.document);
    document->SetPreSelection(std::vector<host::ElementId>{o.select});
    auto session = HostRunner::MakeSession(document);
    if (o.welds) session->weldsWanted = *o.welds == "on";
    InstallManagerDialogs(session);
    HostRunner runner(session);
    const int code = RunDialogCommand(runner, "StrHelko4.StrHelkoModify", o);
    if (code != 0 && runner.session->generationsFinished == 0)
        std::cerr << "helko: is " << o.select << " a staircase of this document? (helko list shows them)\n";
    return code;
}

int RunUpdate(const UpdateOptions& o) {
    EnsureApplication(false);
    auto document = Document::Open(o.document);
    std::vector<std::int32_t> ids;
    if (o.all) {
        const auto dump = Dump(*document, std::nullopt);  // kept: ranging over a member of a temporary dangles
        for (const auto& m : dump["macros"])
            if (m.value("type", "") == "HELKO") ids.push_back(m["id"].get<std::int32_t>());
    } else {
        const auto macro = document->Macro(*o.object);
        if (!macro || macro->typeKey != "HELKO")
            throw std::runtime_error("the document holds no staircase " + std::to_string(*o.object) + " (helko list shows them)");
        ids.push_back(*o.object);
    }
    auto session = HostRunner::MakeSession(document);
    HostRunner runner(session);
    const bool progress = o.all && isatty(STDERR_FILENO);
    int failed = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (progress) std::cerr << "\rupdating staircase " << ids[i] << " (" << i + 1 << " of " << ids.size() << ")" << std::flush;
        session->updateRequest = UpdateRequestData{ids[i], o.mode};
        const auto before = session->generationsFinished;
        runner.RunPlain("StrHelko4.StrHelkoUpdate");
        if (session->generationsFinished == before) {
            if (progress) std::cerr << '\n';
            std::cerr << "helko: staircase " << ids[i] << " was not regenerated\n";
            ++failed;
        }
    }
    if (progress) std::cerr << "\rupdated " << ids.size() - failed << " of " << ids.size() << " staircases          \n";
    if (ids.empty()) {
        std::cerr << "helko: the document holds no staircase\n";
        return 1;
    }
    return failed == 0 ? 0 : 1;
}

} // namespace wb::app
