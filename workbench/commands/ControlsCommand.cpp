// Controls: opens the staircase dialog on a scratch document, reads every control a script can type into,
// and closes it without generating.
#include "workbench/commands/CommandSupport.h"
#include "workbench/commands/DialogScript.h"
#include "workbench/commands/HostRunner.h"
#include "workbench/document/Document.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <deque>
#include <random>

namespace wb::commands {

namespace {

std::string Text(const QString& s) { return s.toStdString(); }

std::optional<ControlInfo> Describe(QWidget* w) {
    ControlInfo c;
    c.name = Text(w->objectName());
    c.enabled = w->isEnabled() && !w->property("Locked").toBool();
    c.range = Text(w->property("helkoRange").toString());
    c.unit = Text(w->property("helkoUnit").toString());
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->parentWidget() && qobject_cast<QComboBox*>(edit->parentWidget())) return std::nullopt;
        c.kind = "text box";
        c.value = Text(edit->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        c.kind = combo->isEditable() ? "editable list" : "list";
        c.value = Text(combo->currentText());
        for (int i = 0; i < combo->count(); ++i) c.entries.push_back(Text(combo->itemText(i)));
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        c.kind = "check box";
        c.value = box->isChecked() ? "1" : "0";
    } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
        c.kind = "option button";
        c.value = option->isChecked() ? "1" : "0";
    } else {
        return std::nullopt;
    }
    // Qt's own parts of composite widgets are no controls of the dialog.
    if (c.name.empty() || c.name.rfind("qt_", 0) == 0) return std::nullopt;
    return c;
}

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

ControlsResult Controls(const ControlsOptions& o, const Feedback& feedback) {
    ControlsResult result;
    Reporter reporter(feedback, result);
    Guarded(reporter, [&] {
        if (o.form != "FrmHelko" && o.form != "FrmRailing")
            throw std::invalid_argument("unknown form '" + o.form + "' (FrmHelko or FrmRailing)");
        EnsureApplication(false);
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
        DialogScript script({}, FinalButton::Close,
                            [&reporter](const std::string& text) { reporter.Say(Message::Kind::Dialog, text); });
        script.OnOpen([&](QWidget* helko) {
            QWidget* form = o.form == "FrmHelko" ? helko : DialogScript::FindForm(o.form);
            if (!form) return;
            for (QWidget* w : form->findChildren<QWidget*>())
                if (auto c = Describe(w)) result.controls.push_back(std::move(*c));
        });
        script.Start();
        HostRunner runner(session);
        runner.RunPlain("StrHelko4.StrHelkoCreate");
        if (result.controls.empty()) reporter.Fail(Outcome::Failed, "the dialog " + o.form + " did not open");
    });
    return result;
}

} // namespace wb::commands
