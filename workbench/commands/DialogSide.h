// What running the component needs from the Qt side: the application and its event loop, the common library's
// services handed to the module, the host's dialogs and the dialog script. The program installs it
// (workbench/interactive), so the commands library itself links no Qt.
#pragma once

#include "component/host/Host.h"
#include "workbench/commands/Commands.h"
#include "workbench/commands/DialogScript.h"
#include "workbench/modelserver/Session.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wb {

// One run of the dialog script, watching the event loop from its start until the object goes.
class DialogRun {
public:
    virtual ~DialogRun() = default;
    // The first error (unknown control, refused value, dialog that would not close); empty when all went well.
    virtual std::string Error() const = 0;
};

class DialogSide {
public:
    virtual ~DialogSide() = default;

    // One application per process; offscreen unless a person is to see the dialogs.
    virtual void EnsureApplication(bool person) = 0;
    // Queues the work on the event loop, after the current event; without an application it runs at once.
    virtual void Post(std::function<void()> work) = 0;
    // Processes events until done() holds; false, at once, when there is no application to run them.
    virtual bool RunEventLoopUntil(const std::function<bool()>& done) = 0;

    // The factory the module receives: the common library's parameter objects and dialog services on the session.
    virtual std::shared_ptr<host::HostFactory> MakeHostFactory(std::shared_ptr<Session> session) = 0;
    // Sets the session's hooks to the host's own dialogs (profile and family managers).
    virtual void InstallHostDialogs(const std::shared_ptr<Session>& session) = 0;

    // Once the staircase dialog is open, types the values and presses the button; message boxes that appear
    // meanwhile are answered and their text reported.
    virtual std::unique_ptr<DialogRun> StartScript(std::vector<ControlAssignment> assignments, FinalButton button,
                                                   std::function<void(const std::string&)> report) = 0;
    // Once the staircase dialog is open, hands the controls of `form` (FrmHelko or FrmRailing) to take, then
    // closes the dialog without generating.
    virtual std::unique_ptr<DialogRun> StartControlsReading(
        const std::string& form, std::function<void(std::vector<commands::ControlInfo>)> take,
        std::function<void(const std::string&)> report) = 0;
};

// The side every command uses from now on; the program installs it once, before the first command.
void InstallDialogSide(std::shared_ptr<DialogSide> side);
// The installed side, or none.
std::shared_ptr<DialogSide> InstalledDialogSide();
// The installed side; throws std::runtime_error when the program has none (it then cannot show the dialogs).
std::shared_ptr<DialogSide> RequireDialogSide();

} // namespace wb
