// StrHelkoUpdate hands its command to the driver StartUpdate.
#include "component/command/StrHelkoUpdate.h"

#include "component/command/Start.h"

namespace helko {

bool StrHelkoUpdate::QuorMacro_Run(std::shared_ptr<host::StructApp>& objTolp,
                                   std::shared_ptr<host::CadApp>& objMirv) noexcept {
    PlainRun(objTolp, objMirv, &StartUpdate);
    return true;
}

bool StrHelkoUpdate::QuorMacro_Activate() noexcept { return true; }

} // namespace helko
