// Wires the session's profile and family manager hooks to their dialogs.
#include "workbench/dialogs/ManagerDialogs.h"

#include "workbench/common/SessionLists.h"
#include "workbench/faults/FaultPlan.h"

#include <QApplication>

namespace wb {

void InstallManagerDialogs(std::shared_ptr<Session> session) {
    if (!session) return;
    // The hooks live in the session, so they hold it weakly: a captured shared_ptr would keep the
    // session alive through its own member. Once the session is gone, a hook does nothing.
    std::weak_ptr<Session> weak = session;
    session->manageProfiles = [weak] {
        Fault("ProfileManager.Show");
        auto s = weak.lock();
        if (!s) return;
        ProfileManagerDialog dialog(CatalogueProfiles(s), LoadedProfiles(s), QApplication::activeWindow());
        // Only OK writes the result back; Cancel leaves the session's lists as they were.
        if (dialog.exec() == QDialog::Accepted) SetLoadedProfiles(s, dialog.Loaded());
    };
    session->manageFamilies = [weak] {
        Fault("FamilyManager.Show");
        auto s = weak.lock();
        if (!s) return;
        FamilyManagerDialog dialog(SessionFamilies(s), QApplication::activeWindow());
        if (dialog.exec() == QDialog::Accepted) SetFamilies(s, dialog.Families());
    };
}

} // namespace wb
