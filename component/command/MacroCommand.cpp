// The plain and advanced macro protocols as the command classes answer them.
#include "component/command/MacroCommand.h"

#include "component/command/MsgBox.h"
#include "component/command/OnError.h"
#include "component/command/Start.h"
#include "component/model/ClHelko.h"
#include "component/ui/Forms.h"

using host::Use;

namespace helko {
namespace {

void ReportError(const char* where) noexcept {
    // Err().Description holds the error that RecordCurrentException stored just before.
    MsgBox(std::string("Error in ") + where + ": " + Err().Description);
}

} // namespace

void PlainRun(std::shared_ptr<host::StructApp>& objTolp, std::shared_ptr<host::CadApp>& objMirv,
              Driver driver) noexcept {
    // A plain run marks the state as non-advanced and holds the host only while driver runs.
    State().bAMacro = false;
    TakeHost(objTolp, objMirv);
    driver();
    ReleaseHost();
}

bool DialogCommand::QuorMacro_Run(std::shared_ptr<host::StructApp>& objTolp,
                                  std::shared_ptr<host::CadApp>& objMirv) noexcept {
    // Always reports success to the host.
    PlainRun(objTolp, objMirv, driver());
    return true;
}

bool DialogCommand::QuorMacro_Activate() noexcept {
    auto& s = State();
    // A dialog that is not open counts as not visible; failures are ignored.
    bool railingVisible = false;
    // The loaded flags are checked first so that asking about visibility never loads a form; the
    // railing dialog takes priority over the main one.
    if (s.bFrmRailingLoaded) Try([&] { railingVisible = ui::FrmRailing().Visible(); });
    if (railingVisible) {
        Try([] { ui::FrmRailing().BringToFront(); });
        return true;
    }
    bool helkoVisible = false;
    if (s.bFrmHelkoLoaded) Try([&] { helkoVisible = ui::FrmHelko().Visible(); });
    if (helkoVisible) {
        Try([] { ui::FrmHelko().BringToFront(); });
        return true;
    }
    // When neither dialog is visible, the main frame is activated.
    Try([&] { Use(Use(s.objStructApp).MainFrame()).Activate(); });
    return true;
}

bool DialogCommand::QuorAMacro_Run(std::shared_ptr<host::MacroCookie>& objCookie,
                                   std::shared_ptr<host::StructApp>& objTolp,
                                   std::shared_ptr<host::CadApp>& objMirv) noexcept {
    auto& s = State();
    try {
        // The state is filled in order: the utilities' Init needs the application and CAD objects,
        // and the command is registered before the driver runs.
        s.bAMacro = true;
        s.objStructApp = objTolp;
        s.objMacroCookie = objCookie;
        s.objCadDoc = Use(objMirv).ActiveDocument();
        s.objObjServer = Use(s.objStructApp).ObjectServer();
        s.objUtils = NewCommonUtils();
        bool ok = false;
        Use(s.objUtils).Init(objTolp, objMirv, ok);
        Use(s.objMacroCookie).SetActive(1);
        // The registered command reaches QuorAMacro_RunCmd, where index 1 applies and index 2
        // confirms.
        Use(s.objMacroCookie).RegisterCommand("QUOR_AMACRO_CMD", 0);
        // driver() returns the callable, which is invoked at once.
        driver()();
    } catch (...) {
        // Any failure is recorded and shown as a message; the host still gets true.
        RecordCurrentException();
        ReportError("QuorAMacro_Activate");
    }
    return true;
}

bool DialogCommand::QuorAMacro_RunCmd(std::int32_t& cmdIdx, std::shared_ptr<host::StructApp>&,
                                      std::shared_ptr<host::CadApp>&) noexcept {
    auto& s = State();
    try {
        // A visible dialog is refreshed before the command acts on it.
        if (s.bFrmHelkoLoaded && ui::FrmHelko().Visible()) ui::FrmHelko().Refresh();
        if (cmdIdx == 1) {
            auto helko = s.objHelko;
            Use(helko).OnApply();
        } else if (cmdIdx == 2) {
            auto helko = s.objHelko;
            // The dialog is unloaded only when OnOK reports true.
            if (Use(helko).OnOK()) ui::UnloadFrmHelko();
        } else {
            MsgBox("Wrong macro command index!");
        }
    } catch (...) {
        RecordCurrentException();
        ReportError("QuorAMacro_RunCmd");
    }
    return true;
}

bool DialogCommand::QuorAMacro_Activate() noexcept {
    auto& s = State();
    try {
        if (s.bFrmRailingLoaded && ui::FrmRailing().Visible()) {
            // The railing dialog is activated by its window handle and takes priority over the
            // main one.
            Use(Use(s.objStructApp).MainFrame()).ActivateDialog(ui::FrmRailing().hWnd());
            return true;
        }
        if (s.bFrmHelkoLoaded && ui::FrmHelko().Visible())
            Use(Use(s.objStructApp).MainFrame()).ActivateDialog(ui::FrmHelko().hWnd());
        else
            Use(Use(s.objStructApp).MainFrame()).Activate();
    } catch (...) {
        RecordCurrentException();
        ReportError("QuorAMacro_Activate");
    }
    return true;
}

// These callbacks only acknowledge the event.
bool DialogCommand::QuorAMacro_CmdEnded(std::int32_t&) noexcept { return true; }
bool DialogCommand::QuorAMacro_CmdWillStart(std::int32_t&) noexcept { return true; }
bool DialogCommand::QuorAMacro_CmdCancelled(std::int32_t&) noexcept { return true; }
bool DialogCommand::QuorAMacro_CmdFailed(std::int32_t&) noexcept { return true; }

// An ignored command is the only callback here that shows a message.
bool DialogCommand::QuorAMacro_CmdIgnored(std::int32_t&) noexcept {
    MsgBox("Macro command ignored!!!", MsgBoxStyle::Critical);
    return true;
}

} // namespace helko
