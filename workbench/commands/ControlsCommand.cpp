// Controls: opens the staircase dialog on a scratch document, reads every control a script can type into,
// and closes it without generating.
#include "workbench/commands/CommandSupport.h"
#include "workbench/commands/DialogSide.h"
#include "workbench/commands/HostRunner.h"
#include "workbench/document/Document.h"

#include <unistd.h>

#include <filesystem>
#include <deque>
#include <random>

namespace wb::commands {

namespace {

// A private folder for the scratch document, gone with the command.
struct ScratchFolder {
    std::filesystem::path dir;
    ScratchFolder() {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() /
              ("helko-controls-" + std::to_string(getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

} // namespace

ControlsResult Controls(const ControlsOptions& o, DialogSide& dialogs, const Feedback& feedback) {
    ControlsResult result;
    Reporter reporter(feedback, result);
    Guarded(reporter, [&] {
        if (o.form != "FrmHelko" && o.form != "FrmRailing")
            throw std::invalid_argument("unknown form '" + o.form + "' (FrmHelko or FrmRailing)");
        dialogs.EnsureApplication(false);
        ScratchFolder scratch;
        auto session = HostRunner::MakeSession(Document::Create(scratch.dir / "scratch.helko", o.units));
        session->output = [&reporter](const std::string& text) {
            if (!text.empty()) reporter.Say(Message::Kind::Output, text);
        };
        const int storey = o.units == UnitSystem::Imperial ? 120 : 3000;
        auto points = std::make_shared<std::deque<host::Point>>(
            std::deque<host::Point>{{0, 0, 0}, {0, 0, static_cast<double>(storey)}});
        session->pointSource = [points](const std::string&) -> host::OptPoint {
            if (points->empty()) return std::nullopt;
            const auto p = points->front();
            points->pop_front();
            return p;
        };
        const auto reading = dialogs.StartControlsReading(
            o.form, [&result](std::vector<ControlInfo> controls) { result.controls = std::move(controls); },
            [&reporter](const std::string& text) { reporter.Say(Message::Kind::Dialog, text); });
        HostRunner runner(session, dialogs);
        runner.RunPlain("StrHelko4.StrHelkoCreate");
        if (result.controls.empty()) reporter.Fail(Outcome::Failed, "the dialog " + o.form + " did not open");
    });
    return result;
}

} // namespace wb::commands
