// The dialogs' side on Qt: the application, its event loop, the common library's services and the dialog script.
#include "workbench/interactive/InteractiveSide.h"

#include "workbench/common/ServiceFactories.h"
#include "workbench/dialogs/ManagerDialogs.h"
#include "workbench/interactive/ControlReading.h"
#include "workbench/interactive/DialogScript.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace wb {

namespace {

// The offscreen platform says so whenever a window is raised or activated; that is no news to a user.
QtMessageHandler g_standardMessages = nullptr;

// Only warnings starting with that text are dropped. Everything else goes on to the handler that
// was installed before, if there was one.
void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
    if (g_standardMessages) g_standardMessages(type, context, message);
}

// The run owns its script, so the script and its timers live exactly as long as the returned run.
class ScriptRun : public DialogRun {
public:
    ScriptRun(std::vector<ControlAssignment> assignments, FinalButton button,
              std::function<void(const std::string&)> report)
        : script(std::move(assignments), button, std::move(report)) {}
    // The run's error is whatever the script recorded; it is empty when all went well.
    std::string Error() const override { return script.error(); }
    DialogScript script;
};

class InteractiveSide : public DialogSide {
public:
    // Nothing happens if a QApplication already exists. Without a person the offscreen platform is
    // chosen, unless the environment names one, and this must happen before the application is
    // constructed. argc and argv are static because QApplication keeps referring to them for its
    // whole life.
    void EnsureApplication(bool person) override {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        if (!person && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!person) g_standardMessages = qInstallMessageHandler(QuietOffscreenMessages);
        static int argc = 1;
        static char name[] = "helko";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }

    // The work is queued to run on a later turn of the event loop, or runs at once when there is
    // no application.
    void Post(std::function<void()> work) override {
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
        else
            work();
    }

    // Without an application this returns false and runs nothing. Otherwise `done` is polled every
    // 10 ms, and it is checked once before exec so a condition already met never blocks.
    bool RunEventLoopUntil(const std::function<bool()>& done) override {
        if (!QCoreApplication::instance()) return false;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        poll.start(10);
        if (!done()) loop.exec();
        return true;
    }

    std::shared_ptr<host::HostFactory> MakeHostFactory(std::shared_ptr<Session> session) override {
        return wb::MakeHostFactory(std::move(session));
    }

    void InstallHostDialogs(const std::shared_ptr<Session>& session) override { InstallManagerDialogs(session); }

    // The script is started at once and waits on its own timer until the dialog appears.
    std::unique_ptr<DialogRun> StartScript(std::vector<ControlAssignment> assignments, FinalButton button,
                                           std::function<void(const std::string&)> report) override {
        auto run = std::make_unique<ScriptRun>(std::move(assignments), button, std::move(report));
        run->script.Start();
        return run;
    }

    // There are no assignments and Close is the final button, so the controls are read when the
    // dialog opens and the dialog is then closed. A form not found hands ReadControls null, which
    // gives an empty list.
    std::unique_ptr<DialogRun> StartControlsReading(const std::string& form,
                                                    std::function<void(std::vector<commands::ControlInfo>)> take,
                                                    std::function<void(const std::string&)> report) override {
        auto run = std::make_unique<ScriptRun>(std::vector<ControlAssignment>{}, FinalButton::Close, std::move(report));
        run->script.OnOpen([form, take = std::move(take)](QWidget* helko) {
            take(ReadControls(form == "FrmHelko" ? helko : DialogScript::FindForm(form)));
        });
        run->script.Start();
        return run;
    }
};

} // namespace

std::shared_ptr<DialogSide> MakeInteractiveSide() { return std::make_shared<InteractiveSide>(); }

} // namespace wb
