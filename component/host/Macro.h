// The two macro protocols the structural application calls commands through, and the module's creatable objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class StructApp;
class CadApp;
class MacroCookie;

// Every object the module creates by ProgID.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual std::string ProgId() const = 0;
};

// Plain protocol: Run returns when the command is over. Answers are success statuses only.
class QuorMacro {
public:
    virtual ~QuorMacro() = default;
    virtual bool QuorMacro_Run(std::shared_ptr<StructApp>& objTolp, std::shared_ptr<CadApp>& objMirv) noexcept = 0;
    virtual bool QuorMacro_Activate() noexcept = 0;
};

// Advanced protocol: Run opens a command that outlives the call; OK and Apply come back through RunCmd.
class QuorAMacro {
public:
    virtual ~QuorAMacro() = default;
    virtual bool QuorAMacro_Run(std::shared_ptr<MacroCookie>& objCookie, std::shared_ptr<StructApp>& objTolp,
                                std::shared_ptr<CadApp>& objMirv) noexcept = 0;
    virtual bool QuorAMacro_RunCmd(std::int32_t& cmdIdx, std::shared_ptr<StructApp>& Tolp,
                                   std::shared_ptr<CadApp>& Mirv) noexcept = 0;
    virtual bool QuorAMacro_Activate() noexcept = 0;
    virtual bool QuorAMacro_CmdEnded(std::int32_t& cmdIdx) noexcept = 0;
    virtual bool QuorAMacro_CmdWillStart(std::int32_t& cmdIdx) noexcept = 0;
    virtual bool QuorAMacro_CmdCancelled(std::int32_t& cmdIdx) noexcept = 0;
    virtual bool QuorAMacro_CmdFailed(std::int32_t& cmdIdx) noexcept = 0;
    virtual bool QuorAMacro_CmdIgnored(std::int32_t& cmdIdx) noexcept = 0;
};

} // namespace host
