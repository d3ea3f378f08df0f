// The common utilities of one command and its update request, bound to the session of the running host.
#pragma once

#include "component/host/CommonUtils.h"
#include "workbench/modelserver/Session.h"

#include <memory>

namespace wb {

std::shared_ptr<host::CommonUtils> MakeCommonUtils(std::shared_ptr<Session> session);
// A snapshot of the session's update request; none gives object id 0.
std::shared_ptr<host::UpdateRequest> MakeUpdateRequest(const std::shared_ptr<Session>& session);

} // namespace wb
