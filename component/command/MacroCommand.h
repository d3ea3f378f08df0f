// What the three command classes share: the plain Run, and the advanced protocol of Create and Modify.
#pragma once

#include "component/host/Host.h"

namespace helko {

using Driver = void (*)() noexcept;

// Plain Run: fill the command state, run the driver, release the host objects. Reports nothing.
void PlainRun(std::shared_ptr<host::StructApp>& objTolp, std::shared_ptr<host::CadApp>& objMirv,
              Driver driver) noexcept;

// The command classes that answer both protocols differ only in their driver.
class DialogCommand : public host::Dispatch, public host::QuorMacro, public host::QuorAMacro {
public:
    bool QuorMacro_Run(std::shared_ptr<host::StructApp>& objTolp, std::shared_ptr<host::CadApp>& objMirv) noexcept override;
    bool QuorMacro_Activate() noexcept override;

    bool QuorAMacro_Run(std::shared_ptr<host::MacroCookie>& objCookie, std::shared_ptr<host::StructApp>& objTolp,
                        std::shared_ptr<host::CadApp>& objMirv) noexcept override;
    bool QuorAMacro_RunCmd(std::int32_t& cmdIdx, std::shared_ptr<host::StructApp>& Tolp,
                           std::shared_ptr<host::CadApp>& Mirv) noexcept override;
    bool QuorAMacro_Activate() noexcept override;
    bool QuorAMacro_CmdEnded(std::int32_t& cmdIdx) noexcept override;
    bool QuorAMacro_CmdWillStart(std::int32_t& cmdIdx) noexcept override;
    bool QuorAMacro_CmdCancelled(std::int32_t& cmdIdx) noexcept override;
    bool QuorAMacro_CmdFailed(std::int32_t& cmdIdx) noexcept override;
    bool QuorAMacro_CmdIgnored(std::int32_t& cmdIdx) noexcept override;

protected:
    virtual Driver driver() const noexcept = 0;
};

} // namespace helko
