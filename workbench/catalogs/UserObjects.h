// The step database service: user object databases of the host answered from the shipped step databases.
#pragma once

#include "component/host/UserObjects.h"
#include "workbench/catalogs/Catalogs.h"

#include <memory>

namespace wb {

std::shared_ptr<host::UserObjectServices> MakeUserObjectServices(std::shared_ptr<const Catalogs> catalogs);

} // namespace wb
