// The unit system of the session's open document, read the way the component reads it ("MEASUREMENT").
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/modelserver/Session.h"

#include <memory>

namespace wb {

// No document or no value counts as imperial, as the variable's own convention has it.
UnitSystem DocumentUnits(const std::shared_ptr<Session>& session);

} // namespace wb
