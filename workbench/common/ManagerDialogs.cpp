// Wires the session's profile and family manager hooks to their dialogs.
#include "workbench/common/ManagerDialogs.h"

#include "workbench/common/ServiceFactories.h"
#include "workbench/common/SessionLists.h"
#include "workbench/document/FaultPlan.h"

#include <QApplication>

namespace wb {

void InstallManagerDialogs(std::shared_ptr<Session> session) {
    if (!session) return;
    std::weak_ptr<Session> weak = session;
    session->manageProfiles = [weak] {
        Fault("ProfileManager.Show");
        auto s = weak.lock();
        if (!s) return;
        SessionLists& lists = ListsOf(s);
        ProfileManagerDialog dialog(CatalogueProfiles(s), lists.loadedProfiles, QApplication::activeWindow());
        if (dialog.exec() == QDialog::Accepted) lists.loadedProfiles = dialog.Loaded();
    };
    session->manageFamilies = [weak] {
        Fault("FamilyManager.Show");
        auto s = weak.lock();
        if (!s) return;
        SessionLists& lists = ListsOf(s);
        FamilyManagerDialog dialog(lists.families, QApplication::activeWindow());
        if (dialog.exec() == QDialog::Accepted) lists.families = dialog.Families();
    };
}

} // namespace wb
