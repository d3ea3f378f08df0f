// Opening a command's document.
#include "workbench/commands/CommandSupport.h"

#include "workbench/document/Document.h"

namespace wb::commands {

std::shared_ptr<Document> OpenDocument(const DocumentRef& ref) {
    if (ref.open) return ref.open;
    return Document::Open(ref.file);
}

std::shared_ptr<Document> OpenDocumentForReading(const DocumentRef& ref) {
    if (ref.open) return ref.open;
    return Document::Open(ref.file, Document::Access::Read);
}

} // namespace wb::commands
