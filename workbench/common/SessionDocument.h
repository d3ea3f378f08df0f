// What the common utilities ask of the session's open document.
#pragma once

#include "component/host/Geometry.h"
#include "workbench/modelserver/Session.h"

namespace wb {

// Closes the command the document has open; nothing happens when none is open.
void EndDocumentCommand(Session& session);
// True when a macro object or element with that id exists in the open document.
bool ModelObjectExists(Session& session, host::ElementId id);

} // namespace wb
