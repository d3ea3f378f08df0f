// What running the component needs from above the commands library, handed to each command and runner as an
// argument (workbench/interactive makes both on Qt), so the commands library itself links no Qt and nothing is
// installed at run time: without a dialog only the common library's services; with one, also the application,
// its event loop, the host's dialogs and the dialog script.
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

// What every component command needs, a dialog or not; it makes no application.
class ComponentServices {
public:
    virtual ~ComponentServices() = default;
    // The factory the module receives: the common library's parameter objects and dialog services on the session.
    virtual std::shared_ptr<host::HostFactory> MakeHostFactory(std::shared_ptr<Session> session) = 0;
};

class DialogSide : public ComponentServices {
public:
    // One application per process; offscreen unless a person is to see the dialogs.
    virtual void EnsureApplication(bool person) = 0;
    // Queues the work on the event loop, after the current event; without an application it runs at once.
    virtual void Post(std::function<void()> work) = 0;
    // Processes events until done() holds; false, at once, when there is no application to run them.
    virtual bool RunEventLoopUntil(const std::function<bool()>& done) = 0;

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

} // namespace wb
