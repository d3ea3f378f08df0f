// Small helpers every host object of the workbench shares: reaching the session's document and catalogs,
// catalogue look-ups, and the errors they raise.
#pragma once

#include "component/host/HostError.h"
#include "workbench/catalogs/Catalogs.h"
#include "workbench/document/Document.h"
#include "workbench/modelserver/Session.h"

#include <memory>
#include <string>

namespace wb {

[[noreturn]] inline void ThrowNotFound(const std::string& what) { throw host::HostError(host::errNotFound, what); }
[[noreturn]] inline void ThrowInvalid(const std::string& what) {
    throw host::HostError(host::errInvalidArgument, what);
}

inline Document& SessionDocument(const std::shared_ptr<Session>& session) {
    if (!session || !session->document) throw host::HostError(host::errHostFailure, "no document is open");
    return *session->document;
}

inline const Catalogs& SessionCatalogs(const std::shared_ptr<Session>& session) {
    if (!session || !session->catalogs) throw host::HostError(host::errHostFailure, "no catalogs are loaded");
    return *session->catalogs;
}

inline const Profile* FindCatalogProfile(const Catalogs& catalogs, const std::string& name) {
    for (const auto& p : catalogs.profiles)
        if (p.name == name) return &p;
    return nullptr;
}

inline const StepDatabase* FindStepDatabase(const Catalogs& catalogs, const std::string& name) {
    for (const auto& db : catalogs.stepDatabases)
        if (db.name == name) return &db;
    return nullptr;
}

// Runs a document change and turns a DocumentError into the host's failure.
template <class F>
auto DocumentCall(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const DocumentError& e) {
        throw host::HostError(host::errHostFailure, e.what());
    }
}

} // namespace wb
