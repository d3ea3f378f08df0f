// The profile and family lists the managers edit and the family combos show: kept in the session's document.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/modelserver/Session.h"

#include <memory>
#include <string>
#include <vector>

namespace wb {

// Catalogue profiles of the document's unit system, in catalogue order.
std::vector<std::string> CatalogueProfiles(const std::shared_ptr<Session>& session);
// Profiles loaded in the document; without a document, the catalogue's.
std::vector<std::string> LoadedProfiles(const std::shared_ptr<Session>& session);
// Loads and unloads so that exactly these catalogue profiles are loaded in the document.
void SetLoadedProfiles(const std::shared_ptr<Session>& session, const std::vector<std::string>& names);

// Families of the document; without a document, the catalogue's.
std::vector<Family> SessionFamilies(const std::shared_ptr<Session>& session);
void SetFamilies(const std::shared_ptr<Session>& session, const std::vector<Family>& families);

} // namespace wb
