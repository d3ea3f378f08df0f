// The host's rule for every generation of its commands: kept whole or not at all, and a dropped one says why.
#pragma once

#include "workbench/modelserver/Session.h"

#include <cstdint>
#include <string>

namespace wb::commands {

// From now on a generation with a call the model server refused is rolled back instead of kept.
void KeepOnlyWholeGenerations(Session& session);

// "the model server refused 15 calls: CreateUserObject: no step 'X' in step database 'Y' (15 times)"; empty
// when no generation was dropped since `droppedBefore` (the session's count of dropped generations then).
std::string DroppedGenerationText(const Session& session, std::int64_t droppedBefore);

} // namespace wb::commands
