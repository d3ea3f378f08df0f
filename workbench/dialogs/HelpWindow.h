// The help window the staircase dialog's help buttons open.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/modelserver/Session.h"

#include <cstdint>
#include <memory>

namespace wb {

// Opens help topic 111 to 114 in the help window, beside the owner window the first time.
void ShowHelpTopic(std::shared_ptr<Session> session, host::WindowHandle owner, std::int32_t topic);

} // namespace wb
