// Creation of the model-side host objects for one session; CommonUtils hands them to the component.
#pragma once

#include "component/host/Host.h"
#include "workbench/modelserver/Session.h"

#include <memory>

namespace wb {

std::shared_ptr<host::ModelServer> MakeModelServer(std::shared_ptr<Session> session);
std::shared_ptr<host::IdList> MakeIdList(std::shared_ptr<Session> session);
std::shared_ptr<host::ObjectUtils> MakeObjectUtils(std::shared_ptr<Session> session);
std::shared_ptr<host::LocalCS> MakeLocalCS();
std::shared_ptr<host::GeomUtils> MakeGeomUtils(std::shared_ptr<Session> session);
std::shared_ptr<host::ObjectServer> MakeObjectServer(std::shared_ptr<Session> session);

} // namespace wb
