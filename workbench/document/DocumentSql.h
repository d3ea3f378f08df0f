// The document's SQLite connection, for the few that work below its operations: the generation's transaction
// (IdList), the undo log, the document's own tables kept in files of their own, and tests and fuzzers that set
// up or damage a file. Everyone else reads and writes through Document's operations.
#pragma once

#include "workbench/document/Document.h"

namespace wb {

struct DocumentSql {
    static sql::Connection& Of(Document& document) { return document.Db(); }
};

} // namespace wb
