// One set of managed lists per live session.
#include "workbench/common/SessionLists.h"

#include "workbench/common/DocumentUnits.h"

#include <map>

namespace wb {

std::vector<std::string> CatalogueProfiles(const std::shared_ptr<Session>& session) {
    std::vector<std::string> out;
    if (!session || !session->catalogs) return out;
    const UnitSystem units = DocumentUnits(session);
    for (const auto& p : session->catalogs->profiles)
        if (p.units == units) out.push_back(p.name);
    return out;
}

SessionLists& ListsOf(const std::shared_ptr<Session>& session) {
    struct Entry {
        std::weak_ptr<Session> session;
        SessionLists lists;
    };
    static std::map<const Session*, Entry> all;
    std::erase_if(all, [](const auto& e) { return e.second.session.expired(); });
    static SessionLists none;
    if (!session) return none = SessionLists{};
    auto it = all.find(session.get());
    if (it == all.end()) {
        Entry e{session, {}};
        e.lists.loadedProfiles = CatalogueProfiles(session);
        if (session->catalogs) e.lists.families = session->catalogs->families;
        it = all.emplace(session.get(), std::move(e)).first;
    }
    return it->second.lists;
}

} // namespace wb
