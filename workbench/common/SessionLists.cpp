// The managed lists live in the document, so what the managers change is saved with the model.
#include "workbench/common/SessionLists.h"

#include "workbench/common/DocumentUnits.h"
#include "workbench/document/Document.h"

#include <algorithm>

namespace wb {

std::vector<std::string> CatalogueProfiles(const std::shared_ptr<Session>& session) {
    std::vector<std::string> out;
    if (!session || !session->catalogs) return out;
    const UnitSystem units = DocumentUnits(session);
    for (const auto& p : session->catalogs->profiles)
        if (p.units == units) out.push_back(p.name);
    return out;
}

std::vector<std::string> LoadedProfiles(const std::shared_ptr<Session>& session) {
    if (!session || !session->document) return CatalogueProfiles(session);
    std::vector<std::string> out;
    for (const auto& p : session->document->LoadedProfiles()) out.push_back(p.name);
    return out;
}

void SetLoadedProfiles(const std::shared_ptr<Session>& session, const std::vector<std::string>& names) {
    if (!session || !session->document || !session->catalogs) return;
    auto& doc = *session->document;
    const auto wanted = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    for (const auto& name : LoadedProfiles(session))
        if (!wanted(name)) doc.UnloadProfile(name);
    for (const auto& name : names)
        if (const Profile* p = session->catalogs->FindProfile(name)) doc.LoadProfile(*p);
}

std::vector<Family> SessionFamilies(const std::shared_ptr<Session>& session) {
    if (!session) return {};
    if (!session->document) return session->catalogs ? session->catalogs->families : std::vector<Family>{};
    std::vector<Family> out;
    for (const auto& f : session->document->Families()) out.push_back({f.name, f.category});
    return out;
}

void SetFamilies(const std::shared_ptr<Session>& session, const std::vector<Family>& families) {
    if (!session || !session->document) return;
    auto& doc = *session->document;
    for (const auto& f : doc.Families()) {
        const bool kept = std::any_of(families.begin(), families.end(),
                                      [&](const Family& g) { return g.name == f.name && g.category == f.category; });
        if (!kept) doc.RemoveFamily(f.name);
    }
    for (const auto& f : families) doc.AddFamily({f.name, f.category});
}

} // namespace wb
