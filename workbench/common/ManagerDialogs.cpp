// Wires the session's profile and family manager hooks to their dialogs.
#include "workbench/common/ServiceFactories.h"

namespace wb {

void InstallManagerDialogs(std::shared_ptr<Session> session) {
    (void)session;
}

} // namespace wb
