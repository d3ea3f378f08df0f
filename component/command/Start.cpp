// The module Start: the command state of the thread, the three command drivers and CloseCommand.
#include "component/command/Start.h"

#include "component/access/ClHelko_Access.h"
#include "component/command/Helpers.h"
#include "component/command/OnError.h"
#include "component/model/ClBasePlate.h"
#include "component/model/ClConstrTube.h"
#include "component/model/ClHelko.h"
#include "component/railing/ClRailing.h"
#include "component/railing/ClRailingConnection.h"
#include "component/ui/Forms.h"

#include <mutex>
#include <utility>

using host::Use;

namespace helko {
namespace {

// The host registers its factory once per process, from whichever thread loads the module.
std::mutex g_factoryMutex;
// Guarded by g_factoryMutex and shared by all threads, unlike the thread-local command state.
std::shared_ptr<host::HostFactory> g_factory;

// Imperial units give 2 length decimals, 4 thickness decimals and a 0.25 tolerance, otherwise 0, 0
// and 0.01. The branch runs even when the read failed, so it follows whichever value vMeasurement
// holds.
void ReadUnitSystem(CommandState& s) {
    // A variable that cannot be read keeps the value of the thread's previous command.
    Try([&] { s.vMeasurement = Use(s.objCadDoc).GetVariable("MEASUREMENT"); });
    if (IsImperial(s.vMeasurement)) {
        s.iLenDec = 2;
        s.iThickDec = 4;
        s.dTol = 0.25;
    } else {
        s.iLenDec = 0;
        s.iThickDec = 0;
        s.dTol = 0.01;
    }
}

// The services are read from objUtils, so TakeHost must have run first. Each one that fails stays
// at its previous value.
void TakeServices(CommandState& s) {
    Try([&] { s.objModelServer = Use(s.objUtils).ModelServer(); });
    Try([&] { s.objFormServices = Use(s.objUtils).FormServices(); });
    Try([&] { s.objGeomUtils = Use(s.objUtils).GeomUtils(); });
}

void CreateWorkingObjects(CommandState& s) {
    // The constructors read the state filled so far, so the order matters.
    Try([&] { s.objAccess = std::make_shared<ClHelko_Access>(); });
    Try([&] { s.objHelko = std::make_shared<ClHelko>(); });
    Try([&] { s.objTube = std::make_shared<ClConstrTube>(); });
    Try([&] { s.objBasePlate = std::make_shared<ClBasePlate>(); });
    Try([&] { s.objRailing = std::make_shared<ClRailing>(); });
    Try([&] { s.objRailingConn = std::make_shared<ClRailingConnection>(); });
}

void StartDialogCommand(bool modify) noexcept {
    auto& s = State();
    // TryCondition answers true when IsReady throws, so a failed readiness check closes the
    // command just as a false answer does.
    if (TryCondition([&] { return !Use(s.objUtils).IsReady(); })) {
        CloseCommand();
        return;
    }
    Try([&] { Use(s.objCadDoc).BeginCommand(); });
    s.bModify = modify;
    ReadUnitSystem(s);
    TakeServices(s);
    CreateWorkingObjects(s);

    // The flow may end the command itself; keep the object alive until its call returns.
    auto access = s.objAccess;
    // bModify and this branch choose the flow: Modify for an existing staircase, Create for a new
    // one.
    if (modify)
        Try([&] { Use(access).Modify(); });
    else
        Try([&] { Use(access).Create(); });
    access.reset();

    // An advanced command with its dialog loaded stays open for the host's later callbacks and
    // skips CloseCommand. The dialog is unloaded here only when a cookie exists and the dialog is
    // not visible, or when its visibility cannot be read.
    if (s.bAMacro && s.bFrmHelkoLoaded) {
        if (s.objMacroCookie && TryCondition([&] { return !ui::FrmHelko().Visible(); }))
            Try([&] { ui::UnloadFrmHelko(); });
        return;
    }
    CloseCommand();
}

} // namespace

void TakeHost(std::shared_ptr<host::StructApp> objTolp, std::shared_ptr<host::CadApp> objMirv) noexcept {
    auto& s = State();
    Try([&] { s.objCadDoc = Use(objMirv).ActiveDocument(); });
    s.objStructApp = objTolp;
    Try([&] { s.objObjServer = Use(s.objStructApp).ObjectServer(); });
    Try([&] {
        s.objUtils = NewCommonUtils();
        bool ok = false;
        Use(s.objUtils).Init(objTolp, objMirv, ok);
    });
}

// Only the host objects are released. Working objects, services and forms are left to
// CloseCommand.
void ReleaseHost() noexcept {
    auto& s = State();
    s.objUtils.reset();
    s.objObjServer.reset();
    s.objStructApp.reset();
    s.objCadDoc.reset();
}

void OpenCommand(std::shared_ptr<host::StructApp> objTolp, std::shared_ptr<host::CadApp> objMirv,
                 bool advanced) noexcept {
    // Any command still open on this thread is closed first. That closing runs under the previous
    // bAMacro, before the new value is set.
    CloseCommand();
    auto& s = State();
    s.bAMacro = advanced;
    TakeHost(std::move(objTolp), std::move(objMirv));
    ReadUnitSystem(s);
    TakeServices(s);
    CreateWorkingObjects(s);
}

// thread_local gives each thread its own state, created empty on first use.
CommandState& State() {
    thread_local CommandState state;
    return state;
}

void StartCreate() noexcept { StartDialogCommand(false); }

void StartModify() noexcept { StartDialogCommand(true); }

// Unlike the dialog drivers, this driver neither checks IsReady nor reads the unit system. It
// works with the host objects and unit settings already in the state.
void StartUpdate() noexcept {
    auto& s = State();
    Try([&] { Use(s.objCadDoc).BeginCommand(); });
    TakeServices(s);
    CreateWorkingObjects(s);
    // The flag is raised only for the duration of the Update call; Try guarantees that the reset
    // below always runs.
    s.bInUpdate = true;
    auto access = s.objAccess;
    Try([&] { Use(access).Update(); });
    access.reset();
    s.bInUpdate = false;
    Try([&] { Use(s.objCadDoc).EndCommand(); });
    Try([&] { Use(s.objUtils).EndCommand(); });
    CloseCommand();
}

// Working objects are released in the reverse order of their creation, then the services, then any
// loaded forms. Host objects are dropped here only for an advanced command; a plain Run releases
// them through ReleaseHost.
void CloseCommand() noexcept {
    auto& s = State();
    Try([&] { s.objRailingConn.reset(); });
    Try([&] { s.objRailing.reset(); });
    Try([&] { s.objBasePlate.reset(); });
    Try([&] { s.objTube.reset(); });
    Try([&] { s.objHelko.reset(); });
    Try([&] { s.objAccess.reset(); });

    s.objGeomUtils.reset();
    s.objFormServices.reset();
    s.objModelServer.reset();

    if (s.bFrmHelkoLoaded) Try([] { ui::UnloadFrmHelko(); });
    if (s.bFrmRailingLoaded) Try([] { ui::UnloadFrmRailing(); });
    if (s.bFrmStringLoaded) Try([] { ui::UnloadFrmString(); });
    if (s.bFrmErrorsLoaded) Try([] { ui::UnloadFrmErrors(); });

    if (s.bAMacro) {
        if (s.objCadDoc) Try([&] { s.objCadDoc->EndCommand(); });
        if (s.objUtils) Try([&] { s.objUtils->EndCommand(); });
        // The cookie is deactivated before the host objects are dropped and finished after them,
        // and only then released.
        if (s.objMacroCookie) Try([&] { s.objMacroCookie->SetActive(0); });
        s.objUtils.reset();
        s.objObjServer.reset();
        s.objStructApp.reset();
        s.objCadDoc.reset();
        if (s.objMacroCookie) Try([&] { s.objMacroCookie->Finish(); });
        s.objMacroCookie.reset();
    }
}

// The factory is copied under the lock and called outside it. The copy keeps the factory alive
// even if SetHostFactory replaces it meanwhile.
std::shared_ptr<host::CommonUtils> NewCommonUtils() {
    std::shared_ptr<host::HostFactory> factory;
    {
        std::lock_guard lock(g_factoryMutex);
        factory = g_factory;
    }
    return Use(factory).NewCommonUtils();
}

// A null factory empties the registration.
void SetHostFactory(std::shared_ptr<host::HostFactory> factory) {
    std::lock_guard lock(g_factoryMutex);
    g_factory = std::move(factory);
}

} // namespace helko
