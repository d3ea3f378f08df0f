// The module Start: the command state of the thread, the three command drivers and CloseCommand.
#pragma once

#include "component/host/Host.h"

#include <memory>

namespace helko {

class ClHelko_Access;
class ClHelko;
class ClConstrTube;
class ClBasePlate;
class ClRailing;
class ClRailingConnection;

// Everything an open command shares. Exists once per thread and is empty before the first command.
struct CommandState {
    bool bAMacro = false;
    std::shared_ptr<host::StructApp> objStructApp;
    std::shared_ptr<host::CadDocument> objCadDoc;
    std::shared_ptr<host::MacroCookie> objMacroCookie;
    std::shared_ptr<host::CommonUtils> objUtils;
    std::shared_ptr<host::ObjectServer> objObjServer;

    std::shared_ptr<host::ModelServer> objModelServer;
    std::shared_ptr<host::FormServices> objFormServices;
    std::shared_ptr<host::GeomUtils> objGeomUtils;

    std::shared_ptr<ClHelko_Access> objAccess;
    std::shared_ptr<ClHelko> objHelko;
    std::shared_ptr<ClConstrTube> objTube;
    std::shared_ptr<ClBasePlate> objBasePlate;
    std::shared_ptr<ClRailing> objRailing;
    std::shared_ptr<ClRailingConnection> objRailingConn;

    bool bModify = false;
    host::Variant vMeasurement;
    std::int16_t iLenDec = 0;
    std::int16_t iThickDec = 0;
    double dTol = 0.0;
    double dPI = 0.0;

    bool bFrmHelkoLoaded = false;
    bool bFrmRailingLoaded = false;
    bool bFrmStringLoaded = false;
    bool bFrmErrorsLoaded = false;
    bool bInUpdate = false;
    bool bWithWelds = false;
};

CommandState& State();  // the calling thread's command state

// The host's objects a command works with, taken as a plain Run takes them; ReleaseHost lets them go again.
void TakeHost(std::shared_ptr<host::StructApp> objTolp, std::shared_ptr<host::CadApp> objMirv) noexcept;
void ReleaseHost() noexcept;

// A command opened as a Run and its driver open one, without its flow: the host taken, the unit system read, the
// services and working objects made. Tests and benchmarks generate through it without a dialog; CloseCommand
// and ReleaseHost end it.
void OpenCommand(std::shared_ptr<host::StructApp> objTolp, std::shared_ptr<host::CadApp> objMirv,
                 bool advanced = false) noexcept;

void StartCreate() noexcept;
void StartModify() noexcept;
void StartUpdate() noexcept;
void CloseCommand() noexcept;

// The host's factory for new CommonUtils objects, registered when the module is loaded.
std::shared_ptr<host::CommonUtils> NewCommonUtils();
void SetHostFactory(std::shared_ptr<host::HostFactory> factory);

} // namespace helko
