// A staircase needs a circular hollow section for its tube, posts and rails, and a step to repeat: without
// them the component would build a fragment and call it done.
#include "workbench/common/StaircaseSupplies.h"

#include "workbench/document/Document.h"

#include <algorithm>

namespace wb {

namespace {
constexpr std::int32_t kCircularHollowSection = 36;
}

std::optional<std::string> MissingStaircaseSupplies(Session& session) {
    if (!session.document) return std::nullopt;
    const auto data = Catalogs::DefaultDataDir();
    const auto profiles = session.document->LoadedProfiles();
    if (std::none_of(profiles.begin(), profiles.end(), [](const ProfileEntry& p) { return p.kind == kCircularHollowSection; }))
        return (data / "profiles.json").string() + ": no circular hollow section (kind 36) for the document's units; "
               "the central tube, posts and rails need one, so no staircase can be made";
    if (session.catalogs) {
        const auto& dbs = session.catalogs->stepDatabases;
        if (std::none_of(dbs.begin(), dbs.end(), [](const StepDatabase& db) { return db.category == "Helko" && !db.objects.empty(); }))
            return (data / "steps").string() + ": no step database of category Helko with a step; no staircase can be made";
    }
    return std::nullopt;
}

} // namespace wb
