// Deleting a macro object together with everything it owns.
#include "workbench/document/Document.h"
#include "workbench/document/Sqlite.h"

namespace wb {

void Document::DeleteMacro(host::ElementId id) {
    if (staging_) throw DocumentError("a staircase cannot be deleted while it is being generated");
    if (!IsMacro(id)) throw DocumentError("the document holds no object " + std::to_string(id));
    sql::Transaction tx(*db_);
    // Elements point at their macro object with ON DELETE SET NULL: remove them first, by name.
    db_->Prepare("DELETE FROM objects WHERE kind = 'element' AND id IN (SELECT id FROM elements WHERE macro = ?)")
        .Bind(1, id)
        .Run();
    db_->Prepare("DELETE FROM selection WHERE object = ?").Bind(1, id).Run();
    // Parameters, stored sections and fields go with the object row (ON DELETE CASCADE).
    db_->Prepare("DELETE FROM objects WHERE id = ? AND kind = 'macro'").Bind(1, id).Run();
    tx.Commit();
}

} // namespace wb
