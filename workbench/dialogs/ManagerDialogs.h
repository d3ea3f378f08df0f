// The host's profile and family managers: small modal dialogs over the lists a document offers.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/modelserver/Session.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QListWidget;

namespace wb {

// Sets the session's manageProfiles and manageFamilies hooks to the profile and family manager dialogs.
void InstallManagerDialogs(std::shared_ptr<Session> session);

// Catalogue profiles of the document's unit system on the left, the loaded ones on the right.
class ProfileManagerDialog : public QDialog {
    Q_OBJECT
public:
    ProfileManagerDialog(const std::vector<std::string>& catalogue, const std::vector<std::string>& loaded,
                         QWidget* parent = nullptr);
    std::vector<std::string> Loaded() const;
    void Load(const QString& name);
    void Unload(const QString& name);

private:
    QListWidget* available_;
    QListWidget* loaded_;
};

// Families with their category; names are unique.
class FamilyManagerDialog : public QDialog {
    Q_OBJECT
public:
    explicit FamilyManagerDialog(std::vector<Family> families, QWidget* parent = nullptr);
    const std::vector<Family>& Families() const { return families_; }
    bool Add(const std::string& name, const std::string& category);
    bool Rename(const std::string& from, const std::string& to);
    bool Remove(const std::string& name);

private:
    void Refill();
    std::vector<Family> families_;
    QListWidget* list_;
};

} // namespace wb
