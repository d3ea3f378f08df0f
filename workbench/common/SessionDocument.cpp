// The common utilities' questions to the open document, with its failures turned into host errors.
#include "workbench/common/SessionDocument.h"

#include "component/host/HostError.h"
#include "workbench/document/Document.h"

namespace wb {

namespace {

Document& OpenDocument(Session& session) {
    if (!session.document) throw host::HostError(host::errHostFailure, "no document is open");
    return *session.document;
}

template <class F>
auto Ask(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const DocumentError& e) {
        throw host::HostError(host::errHostFailure, e.what());
    }
}

} // namespace

void EndDocumentCommand(Session& session) {
    Document& doc = OpenDocument(session);
    Ask([&] { doc.EndCommand(); });  // ending a command already ended changes nothing
}

bool ModelObjectExists(Session& session, host::ElementId id) {
    if (id == 0) return false;
    Document& doc = OpenDocument(session);
    return Ask([&] { return doc.Exists(id); });
}

} // namespace wb
