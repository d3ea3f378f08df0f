// The profile and family lists a session's managers edit and its family combos show.
#pragma once

#include "workbench/catalogs/Catalogs.h"
#include "workbench/modelserver/Session.h"

#include <memory>
#include <string>
#include <vector>

namespace wb {

struct SessionLists {
    std::vector<std::string> loadedProfiles;
    std::vector<Family> families;
};

// Started from the catalogue (profiles of the document's unit system, every family) the first time it is asked.
SessionLists& ListsOf(const std::shared_ptr<Session>& session);
std::vector<std::string> CatalogueProfiles(const std::shared_ptr<Session>& session);

} // namespace wb
